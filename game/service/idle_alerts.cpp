#include "game/service/idle_alerts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log.h"
#include "game/common/text_format.h"
#include "game/floor/cmp_staff.h"
#include "game/floor/rule_account.h"
#include "game/rules/conditions.h"
#include "game/service/service.h"

namespace {}  // namespace

bool some_rule_covers(const StaffBrainComponent& worker, const Task& task, const Service& service) {
    for (const Rule& rule : worker.rules.rules) {
        if (!rule.enabled || rule.action != task.type) continue;
        if (!action_usable_by(rule.action, worker.role())) continue;
        const Condition* condition = find_condition(rule.condition);
        if (!condition) continue;
        const ConditionContext context{&task, task.group, &service, &worker};
        if (condition_only_waits(condition->id) || condition->test(context, rule.value))
            return true;
    }
    return false;
}

std::string IdleAlerts::sentence(Role role, TaskType action, float waited, int task_id) {
    return std::string(role_name(role)) + " idle while " + action_info(action).label + " waits " +
           std::to_string(static_cast<int>(std::floor(waited))) + " s at T" +
           std::to_string(task_id) + ": no rule covers it";
}

void IdleAlerts::track_idle(const Service& service) {
    for (const StaffBrainComponent* brain : service.staff) {
        const int i = staff_role_index(brain->role());
        if (i < 0) continue;
        float& since = idle_since_[static_cast<std::size_t>(i)];
        if (brain->task) {
            since = -1.f;
        } else if (since < 0.f) {
            since = service.time;
        }
    }
}

bool IdleAlerts::seen(int task_id, Role role) const {
    return std::find(said_.begin(), said_.end(), std::make_pair(task_id, role)) != said_.end();
}

void IdleAlerts::update(Service& service) {
    track_idle(service);
    active_.clear();
    for (const TaskPtr& t : service.board.tasks) {
        const float waited = service.time - t->posted_at;
        if (t->worker || waited < kTaskWait || !service.board.is_valid(*t)) continue;
        const Role owner = action_info(t->type).role;
        for (const StaffBrainComponent* brain : service.staff) {
            if (brain->role() != owner) continue;
            const float since = idle_since_[static_cast<std::size_t>(staff_role_index(owner))];
            if (since < 0.f || service.time - since < kWorkerIdle) continue;
            if (some_rule_covers(*brain, *t, service)) continue;
            active_.push_back({t->id, t->type, owner, brain, std::max(since, t->posted_at)});
            if (seen(t->id, owner)) continue;
            said_.emplace_back(t->id, owner);
            counts_[static_cast<std::size_t>(t->type)] += 1;
            const std::string text = sentence(owner, t->type, waited, t->id);
            Log::info(clock_stamp(service.time) + text);
            service.last_rule[owner] = text.substr(std::string(role_name(owner)).size() + 1);
            service.last_trace = text;
        }
    }
}

void IdleAlerts::clear() {
    idle_since_.fill(-1.f);
    active_.clear();
    said_.clear();
    counts_.fill(0);
}

bool IdleAlerts::marks(const Task& task) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&task](const Alert& a) { return a.task_id == task.id; });
}

bool IdleAlerts::marks(const StaffBrainComponent& worker) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&worker](const Alert& a) { return a.worker == &worker; });
}
