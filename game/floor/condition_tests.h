#pragma once

#include <functional>

#include "game/floor/floor_view.h"
#include "game/rules/conditions.h"

struct Task;
class GuestGroupComponent;
class Worker;

// What a condition test may look at for one posted task. The group and the worker may be absent
// (a task without a group; the board asking on nobody's behalf), and so may the floor.
struct ConditionContext {
    const Task* task = nullptr;
    const GuestGroupComponent* group = nullptr;
    const FloorView* floor = nullptr;
    const Worker* worker = nullptr;
};

using ConditionTest = bool (*)(const ConditionContext&, float value);

// One predicate per condition: does a rule with this condition apply to the task in `c`?
// `value` is the rule's number; conditions without a number ignore it.
namespace condition_tests {

// The predicate of a condition, found by its id; null for an id the floor has no test for.
ConditionTest test_of(const Condition& condition);
// False for a condition without a test: a rule that cannot be checked takes nothing.
bool holds(const Condition& condition, const ConditionContext& c, float value);

bool door_wait(const ConditionContext& c, float value);
bool seat_fit(const ConditionContext& c, float value);
bool no_order(const ConditionContext& c, float value);
bool drink_order(const ConditionContext& c, float value);
bool drinks_at_bar(const ConditionContext& c, float value);
bool dish_at_pass(const ConditionContext& c, float value);
bool food_checked(const ConditionContext& c, float value);
bool complainer(const ConditionContext& c, float value);
bool finished(const ConditionContext& c, float value);
bool dirty(const ConditionContext& c, float value);
bool low_patience(const ConditionContext& c, float value);
bool any_task(const ConditionContext& c, float value);
bool task_waiting(const ConditionContext& c, float value);
bool near_me(const ConditionContext& c, float value);
bool door_queue(const ConditionContext& c, float value);
bool big_group(const ConditionContext& c, float value);
bool impatient(const ConditionContext& c, float value);
bool eating_no_drinks(const ConditionContext& c, float value);
bool drinks_backlog(const ConditionContext& c, float value);
bool tables_dirty(const ConditionContext& c, float value);
bool table_needed(const ConditionContext& c, float value);
// Shared by the four idle conditions.
bool idle(const ConditionContext& c, float value);

// How many active groups on the floor satisfy the predicate.
int count_groups(const FloorView& floor,
                 const std::function<bool(const GuestGroupComponent&)>& pred);
// Neither seated nor being led to a table: at the door, or greeted and not yet fetched.
bool waiting_unseated(const GuestGroupComponent& group);

// A worker is idle when none of its non-idle rules finds an eligible task. The Manager (no rule
// set) and no worker at all are never idle.
bool is_idle(const Worker* worker, const FloorView* floor);

}  // namespace condition_tests
