// The service's side of a guest group's visit: arrival, queue spots, departure and the rule trace.

#include <cstdio>

#include "engine/ecm.h"
#include "engine/level_system.h"
#include "engine/log.h"
#include "game/common/text_format.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/rules/rules.h"
#include "game/service/scoring.h"
#include "game/service/service.h"

// Follows a guest group from the door to the log. A new group gets an entity, a place in `groups`
// and, if one is free, a queue spot; a spot given up is offered to those still waiting. `spots_`
// is the shared record of who holds which spot, and a group missing from it holds none. The mood
// and tip must be in the visit record before on_group_left runs, because it stores a copy and
// passes the record on to the points and the log.
void Service::spawn_group(int id, int size, GuestType type, float drain) {
    auto entity = make_entity();
    const sf::Vector2f arrival(RestaurantPlan::kArrivalOffsetX, RestaurantPlan::kArrivalOffsetY);
    entity->set_position(LevelSystem::get_tile_centre(restaurant.plan.door) + arrival);
    GuestGroupComponent* group = make_guest_group(*entity, *this, id, size, type, drain);
    groups.push_back({entity, group});
    assign_spot(group);
}

// Takes the first spot, in the plan's order, that no entry of `spots_` holds: with the first and
// third of three taken, the group gets the second. When all are taken nothing changes, and the
// group waits for release_spot to try it again.
void Service::assign_spot(GuestGroupComponent* group) {
    for (const auto& candidate : restaurant.plan.queue_spots) {
        bool taken = false;
        for (const auto& held : spots_) taken = taken || held.second == candidate;
        if (taken) continue;
        spots_[group] = candidate;
        group->set_spot(candidate);
        return;
    }
}

// A freed spot goes to the earliest group still standing without one, so the queue moves up in
// arrival order.
void Service::release_spot(GuestGroupComponent* group) {
    // Erased before the loop, or assign_spot would still count the spot as held.
    spots_.erase(group);
    group->clear_spot();
    for (const auto& ref : groups) {
        GuestGroupComponent* g = ref.group;
        // The group giving up the spot is skipped, or it could take it straight back.
        if (g == group || !g->is_active() || g->has_spot || g->table || g->escort) continue;
        // The loop runs on after a success; once no spot is free, the later calls change nothing.
        assign_spot(g);
    }
}

void Service::judge_visit(VisitRecord& record) {
    // The tip may read the mood, so the mood comes first.
    record.mood = Scoring::mood_for(record);
    record.tip = Scoring::tip_for(record);
}

void Service::on_group_left(GuestGroupComponent& group, const std::string& reason) {
    const VisitRecord& record = group.record;
    visits_.push_back(record);
    points_.on_group_left(record, *this, group.position());
    log_departure(group, reason);
}

// The departure line names the state the group left from: by now the group already stands in
// its leaving state.
void Service::log_departure(const GuestGroupComponent& group, const std::string& reason) const {
    const VisitRecord& record = group.record;
    const std::string prefix = "[group] " + clock_stamp(time) + "Group " + std::to_string(group.id);
    if (record.result == VisitResult::Paid) {
        play_sound_varied("paid");
        char buf[64];
        std::snprintf(buf, sizeof buf, " (tip GBP %.2f, mood %.0f)", record.tip, record.mood);
        Log::info(prefix + " paid and left" + buf);
        return;
    }
    play_sound(record.complained ? "complaint" : "walkout");
    std::string line = prefix + (record.complained ? " complained and left (" : " walked out (") +
                       group.last_state + "): " + reason + " |";
    // Adds what each staff member was doing when the guests were lost; an empty status is written
    // as "idle".
    for (const StaffBrainComponent* brain : staff_) {
        const std::string& decision = brain->status;
        line += std::string(" ") + role_name(brain->role()) + "=" +
                (decision.empty() ? "idle" : decision);
    }
    Log::info(line);
}

void Service::rule_fired(Worker& worker, int index, const Rule& rule, const Task& task) {
    const Role role = worker.role();
    const bool by_hand = role == Role::Manager;
    const std::string task_id = "(T" + std::to_string(task.id) + ")";
    // Rules are indexed from 0 but shown from 1, so index 0 reads "P1". By hand there is no rule
    // to name, so the label comes from the task.
    const std::string entry =
        by_hand ? std::string("by hand: ") + action_info(task.type).label + " " + task_id
                : "P" + std::to_string(index + 1) + " " + action_info(rule.action).label + " " +
                      task_id;
    last_rule_[role] = entry;
    // Marks staff taking a task that belongs to another role; the Manager's tasks are never
    // marked.
    const bool cross = !by_hand && action_info(task.type).role != role;
    Log::info(clock_stamp(time) + role_name(role) + " " + entry + " " + task.where() +
              (cross ? " [cross-role]" : ""));
    // A negative index leaves the rule number out: index 2 with task 17 gives "P3 took T17", index
    // -1 just "took T17".
    last_trace_ = std::string(role_name(role)) +
                  (index >= 0 ? " P" + std::to_string(index + 1) : "") + " took T" +
                  std::to_string(task.id) + " " + action_info(task.type).label;
}
