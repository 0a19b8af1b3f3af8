#include "game/rules/condition_tests.h"

// The floor simulation (task board, guest groups, service scene, workers) fills in the tests that
// read it. Until a test can read its data it answers false: a rule that cannot be checked must
// never make a task eligible.

namespace condition_tests {

bool door_wait(const ConditionContext& c, float /*value*/) {
    if (!c.group) return false;
    return false;  // floor: the group's state_time() >= value
}

bool seat_fit(const ConditionContext& c, float /*value*/) {
    if (!c.group || !c.scene) return false;
    return false;  // floor: the restaurant has_free_table_for(group size)
}

bool no_order(const ConditionContext& c, float /*value*/) {
    if (!c.group) return false;
    return false;  // floor: the group's state_time() >= value
}

// A DRINKS task exists only while a drink order waits, so the task itself is the evidence.
bool drink_order(const ConditionContext&, float) { return true; }

bool drinks_at_bar(const ConditionContext& c, float /*value*/) {
    if (!c.task || !c.scene) return false;
    return false;  // floor: scene time - task posted_at >= value
}

bool dish_at_pass(const ConditionContext& c, float /*value*/) {
    if (!c.task || !c.scene) return false;
    return false;  // floor: scene time - task posted_at >= value
}

bool food_checked(const ConditionContext& c, float /*value*/) {
    if (!c.group) return false;
    return false;  // floor: food_state is Served and food_served_for >= value
}

bool complainer(const ConditionContext& c, float) {
    if (!c.group) return false;
    return false;  // floor: the group's type is Complainer
}

// A BILL task exists only while a table has finished eating.
bool finished(const ConditionContext&, float) { return true; }

// A RESET task exists only while a table is empty and dirty.
bool dirty(const ConditionContext&, float) { return true; }

bool low_patience(const ConditionContext& c, float /*value*/) {
    if (!c.group) return false;
    return false;  // floor: value > the group's patience (strictly)
}

bool any_task(const ConditionContext&, float) { return true; }

bool task_waiting(const ConditionContext& c, float /*value*/) {
    if (!c.task || !c.scene) return false;
    return false;  // floor: scene time - task posted_at >= value
}

// Asked on nobody's behalf (the board listing tasks), distance cannot rule a task out.
bool near_me(const ConditionContext& c, float /*value*/) {
    if (!c.worker) return true;
    if (!c.task || !c.scene) return false;
    return false;  // floor: Chebyshev distance from first_leg_tile to the worker's tile <= value
}

bool door_queue(const ConditionContext& c, float /*value*/) {
    if (!c.scene) return false;
    return false;  // floor: count of active waiting_unseated groups >= value
}

bool big_group(const ConditionContext& c, float /*value*/) {
    if (!c.group) return false;
    return false;  // floor: the group's size >= value
}

bool impatient(const ConditionContext& c, float) {
    if (!c.group) return false;
    return false;  // floor: the group's type is Impatient
}

bool eating_no_drinks(const ConditionContext& c, float) {
    if (!c.group) return false;
    return false;  // floor: the group's state name is "eating"
}

bool drinks_backlog(const ConditionContext& c, float /*value*/) {
    if (!c.scene) return false;
    return false;  // floor: count of active groups whose drink_state is Ordered >= value
}

bool tables_dirty(const ConditionContext& c, float /*value*/) {
    if (!c.scene) return false;
    return false;  // floor: count of the restaurant's dirty tables >= value
}

bool table_needed(const ConditionContext& c, float) {
    if (!c.scene) return false;
    return false;  // floor: an active waiting_unseated group has no free table for its size
}

bool idle(const ConditionContext& c, float) { return is_idle(c.worker, c.scene); }

// Idle rules are skipped when the rule set is walked, so this test never calls itself.
bool is_idle(const Worker* worker, const ServiceScene* scene) {
    if (!worker || !scene) return false;
    return false;  // floor: no enabled non-idle rule of worker->rule_set() finds an eligible task
}

}  // namespace condition_tests
