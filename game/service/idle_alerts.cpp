/*
 * Pairs each waiting task with an idle worker of the owning role whose rules leave it uncovered,
 * and turns the pair into a live alert, a log sentence and running totals. An update first
 * refreshes the idle clocks, then walks the task board and rebuilds active_, which marks() and
 * alert_for() read until the next update. said_ outlives the frame, so a pair is logged and
 * tallied only on its first appearance. waits_uncovered asks a broader question directly of the
 * board and uses none of that state.
 */
#include "game/service/idle_alerts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log.h"
#include "game/common/text_format.h"
#include "game/floor/cmp_staff.h"
#include "game/floor/condition_tests.h"
#include "game/floor/rule_account.h"
#include "game/rules/conditions.h"
#include "game/service/service.h"

bool some_rule_covers(const StaffBrainComponent& worker, const Task& task, const Service& service) {
    const FloorView floor = service.floor().floor_view();
    for (const Rule& rule : worker.rules.rules) {
        if (!rule.enabled || rule.action != task.type) continue;
        // A rule can sit in the list for an action this role may not do; it covers nothing, and
        // neither does one whose condition is unknown.
        if (!action_usable_by(rule.action, worker.role())) continue;
        const Condition* condition = find_condition(rule.condition);
        if (!condition) continue;
        const ConditionContext context{&task, task.group, &floor, &worker};
        // Waiting conditions pass without a look at their value, because time alone will satisfy
        // them; testing them now would report a gap that closes by itself.
        if (condition_only_waits(condition->id) ||
            condition_tests::holds(*condition, context, rule.value))
            return true;
    }
    return false;
}

bool waits_uncovered(const Task& task, const Service& service) {
    if (task.worker || service.floor().time - task.posted_at < IdleAlerts::kTaskWait) return false;
    if (!service.floor().board.is_valid(task)) return false;
    // With no staff at all this is true, as none_of holds for an empty range.
    return std::none_of(
        service.staff().begin(), service.staff().end(),
        [&](const StaffBrainComponent* brain) { return some_rule_covers(*brain, task, service); });
}

namespace {

// Rounds down, so 12.9 seconds reads "12 s" and a wait is never overstated.
std::string whole_seconds(float seconds) {
    return std::to_string(static_cast<int>(std::floor(seconds))) + " s";
}

}  // namespace

std::string IdleAlerts::sentence(Role role, TaskType action, float waited,
                                 const std::string& where) {
    return std::string(role_name(role)) + " idle while " + action_info(action).label + " waits " +
           whole_seconds(waited) + " at " + where + ": no rule covers it";
}

std::string IdleAlerts::panel_sentence(Role role, TaskType action, float waited,
                                       const std::string& where) {
    return std::string("Idle: ") + action_info(action).label + " at " + where + " has waited " +
           whole_seconds(waited) + " and no rule of yours lets a " + role_name(role) + " take it";
}

std::string IdleAlerts::trace_entry(TaskType action, const std::string& where) {
    return std::string("idle: no rule takes ") + action_info(action).label + " at " + where;
}

void IdleAlerts::track_idle(const Service& service) {
    for (const StaffBrainComponent* brain : service.staff()) {
        const int i = staff_role_index(brain->role());
        if (i < 0) continue;
        // The slot belongs to the role, and a negative value means busy. The start is written only
        // on the change from busy to idle, so later frames leave it alone and the idle time can
        // grow.
        float& since = idle_since_[static_cast<std::size_t>(i)];
        if (brain->task) {
            since = -1.f;
        } else if (since < 0.f) {
            since = service.floor().time;
        }
    }
}

// Only the part of [from, to] not counted yet: the intervals of one action all end now, so what was
// counted is always a stretch up to `counted_until_`.
void IdleAlerts::count_time(TaskType action, float from, float to) {
    const auto i = static_cast<std::size_t>(action);
    const float start = std::max(from, counted_until_[i]);
    if (to > start) seconds_[i] += to - start;
    counted_until_[i] = std::max(counted_until_[i], to);
}

bool IdleAlerts::seen(int task_id, Role role) const {
    return std::find(said_.begin(), said_.end(), std::make_pair(task_id, role)) != said_.end();
}

// track_idle must run first, since the loop reads the idle starts it sets. Alerts are rebuilt from
// nothing each time, so one disappears as soon as its task is taken, invalid or covered.
void IdleAlerts::update(Service& service) {
    track_idle(service);
    const float step = std::max(0.f, service.floor().time - last_update_);
    last_update_ = service.floor().time;
    active_.clear();
    for (const TaskPtr& t : service.floor().board.tasks) {
        const float waited = service.floor().time - t->posted_at;
        if (t->worker || waited < kTaskWait || !service.floor().board.is_valid(*t)) continue;
        const Role owner = action_info(t->type).role;
        for (const StaffBrainComponent* brain : service.staff()) {
            if (brain->role() != owner) continue;
            const float since = idle_since_[static_cast<std::size_t>(staff_role_index(owner))];
            if (since < 0.f || service.floor().time - since < kWorkerIdle) continue;
            if (some_rule_covers(*brain, *t, service)) continue;
            // The situation begins when both halves hold. A task posted at 100 with its worker
            // idle since 103 raises an alert at 110, once the task has waited 10 seconds, and its
            // start is 103.
            const float start = std::max(since, t->posted_at);
            active_.push_back({t->id, t->type, owner, brain, start, t->posted_at});
            const bool said = seen(t->id, owner);
            // The first sighting books the whole stretch from the start, 7 seconds in that
            // example; later ones add only the latest step, so a spell in which the alert had
            // lapsed is not counted afterwards.
            count_time(t->type, said ? service.floor().time - step : start, service.floor().time);
            if (said) continue;
            said_.emplace_back(t->id, owner);
            counts_[static_cast<std::size_t>(t->type)] += 1;
            const std::string where = t->where();
            const std::string text = sentence(owner, t->type, waited, where);
            Log::info(clock_stamp(service.floor().time) + text);
            service.last_rule_[owner] = trace_entry(t->type, where);
            service.last_trace_ = text;
        }
    }
}

// Everything tied to the clock or to task ids goes together. A counted_until_ left at 300 would
// swallow the first 300 seconds of a run whose clock starts again at zero.
void IdleAlerts::clear() {
    idle_since_.fill(-1.f);
    active_.clear();
    said_.clear();
    counts_.fill(0);
    seconds_.fill(0.f);
    counted_until_.fill(0.f);
    last_update_ = 0.f;
}

// The pointer leads into active_, so it must not be kept past the next update() or clear().
const IdleAlerts::Alert* IdleAlerts::alert_for(const StaffBrainComponent& worker) const {
    const auto it = std::find_if(active_.begin(), active_.end(),
                                 [&worker](const Alert& a) { return a.worker == &worker; });
    return it == active_.end() ? nullptr : &*it;
}

bool IdleAlerts::marks(const Task& task) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&task](const Alert& a) { return a.task_id == task.id; });
}

bool IdleAlerts::marks(const StaffBrainComponent& worker) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&worker](const Alert& a) { return a.worker == &worker; });
}
