#include "game/floor/condition_tests.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/floor/cmp_guest.h"
#include "game/floor/restaurant.h"
#include "game/floor/task_board.h"
#include "game/floor/worker.h"
#include "game/rules/rules.h"

// A test that lacks the data it reads answers false: a rule that cannot be checked must never
// make a task eligible.

namespace condition_tests {

namespace {

float task_age(const ConditionContext& c) { return c.floor->time - c.task->posted_at; }

bool aged(const ConditionContext& c, float value) {
    if (!c.task || !c.floor) return false;
    return task_age(c) >= value;
}

}  // namespace

// Snapshot first: a predicate must not see the list change under it.
int count_groups(const FloorView& floor,
                 const std::function<bool(const GuestGroupComponent&)>& pred) {
    std::vector<const GuestGroupComponent*> snapshot;
    snapshot.reserve(floor.groups.size());
    for (const GroupRef& ref : floor.groups) snapshot.push_back(ref.group);
    int count = 0;
    for (const GuestGroupComponent* g : snapshot) {
        if (g && g->is_active() && pred(*g)) ++count;
    }
    return count;
}

bool waiting_unseated(const GuestGroupComponent& group) {
    return group.table == nullptr && group.escort == nullptr;
}

bool door_wait(const ConditionContext& c, float value) {
    return c.group && c.group->state_time() >= value;
}

bool seat_fit(const ConditionContext& c, float) {
    return c.group && c.floor && c.floor->restaurant.has_free_table_for(c.group->size);
}

bool no_order(const ConditionContext& c, float value) {
    return c.group && c.group->state_time() >= value;
}

// A DRINKS task exists only while a drink order waits, so the task itself is the evidence.
bool drink_order(const ConditionContext&, float) { return true; }

bool drinks_at_bar(const ConditionContext& c, float value) { return aged(c, value); }

bool dish_at_pass(const ConditionContext& c, float value) { return aged(c, value); }

bool food_checked(const ConditionContext& c, float value) {
    return c.group && c.group->food_state == ItemState::Served && c.group->food_served_for >= value;
}

bool complainer(const ConditionContext& c, float) {
    return c.group && c.group->type == GuestType::Complainer;
}

// A BILL task exists only while a table has finished eating.
bool finished(const ConditionContext&, float) { return true; }

// A RESET task exists only while a table is empty and dirty.
bool dirty(const ConditionContext&, float) { return true; }

bool low_patience(const ConditionContext& c, float value) {
    return c.group && value > c.group->patience;
}

bool any_task(const ConditionContext&, float) { return true; }

bool task_waiting(const ConditionContext& c, float value) { return aged(c, value); }

// Asked on nobody's behalf (the board listing tasks), distance cannot rule a task out.
bool near_me(const ConditionContext& c, float value) {
    if (!c.worker) return true;
    if (!c.task || !c.floor) return false;
    sf::Vector2<int> target;
    if (!c.floor->board.first_leg_tile(*c.task, target)) return false;
    const sf::Vector2<int> here = c.worker->tile();
    const int distance = std::max(std::abs(target.x - here.x), std::abs(target.y - here.y));
    return static_cast<float>(distance) <= value;
}

bool door_queue(const ConditionContext& c, float value) {
    if (!c.floor) return false;
    return static_cast<float>(count_groups(*c.floor, waiting_unseated)) >= value;
}

bool big_group(const ConditionContext& c, float value) {
    return c.group && static_cast<float>(c.group->size) >= value;
}

bool impatient(const ConditionContext& c, float) {
    return c.group && c.group->type == GuestType::Impatient;
}

bool eating_no_drinks(const ConditionContext& c, float) {
    return c.group && c.group->phase() == GuestPhase::Eating;
}

bool drinks_backlog(const ConditionContext& c, float value) {
    if (!c.floor) return false;
    const int waiting = count_groups(
        *c.floor, [](const GuestGroupComponent& g) { return g.drink_state == ItemState::Ordered; });
    return static_cast<float>(waiting) >= value;
}

bool tables_dirty(const ConditionContext& c, float value) {
    if (!c.floor) return false;
    const auto& tables = c.floor->restaurant.tables;
    const auto n =
        std::count_if(tables.begin(), tables.end(), [](const Table& t) { return t.dirty; });
    return static_cast<float>(n) >= value;
}

bool table_needed(const ConditionContext& c, float) {
    if (!c.floor) return false;
    const Restaurant& restaurant = c.floor->restaurant;
    return count_groups(*c.floor, [&restaurant](const GuestGroupComponent& g) {
               return waiting_unseated(g) && !restaurant.has_free_table_for(g.size);
           }) > 0;
}

bool idle(const ConditionContext& c, float) { return is_idle(c.worker, c.floor); }

// Idle rules are skipped when the rule set is walked, so this test never calls itself.
bool is_idle(const Worker* worker, const FloorView* floor) {
    if (!worker || !floor) return false;
    const RuleSet* set = worker->rule_set();
    if (!set) return false;
    for (const Rule& rule : set->rules) {
        const Condition* condition = find_condition(rule.condition);
        if (!condition || !rule.enabled || condition->group == ConditionGroup::IdleHelp) continue;
        if (!floor->board.find_eligible(rule, *worker).empty()) return false;
    }
    return true;
}

namespace {

struct Entry {
    const char* id;
    ConditionTest test;
};

// Paired by id so the catalogue keeps the language and the floor keeps what the words mean.
constexpr Entry kTests[] = {
    {"door_wait", door_wait},
    {"seat_fit", seat_fit},
    {"no_order", no_order},
    {"drink_order", drink_order},
    {"drinks_at_bar", drinks_at_bar},
    {"dish_at_pass", dish_at_pass},
    {"food_checked", food_checked},
    {"complainer", complainer},
    {"finished", finished},
    {"dirty", dirty},
    {"low_patience", low_patience},
    {"any_task", any_task},
    {"task_waiting", task_waiting},
    {"near_me", near_me},
    {"door_queue", door_queue},
    {"big_group", big_group},
    {"impatient", impatient},
    {"eating_no_drinks", eating_no_drinks},
    {"drinks_backlog", drinks_backlog},
    {"tables_dirty", tables_dirty},
    {"table_needed", table_needed},
    {"host_idle", idle},
    {"waiter_idle", idle},
    {"runner_idle", idle},
    {"bartender_idle", idle},
};

ConditionTest test_by_id(const std::string& id) {
    for (const Entry& e : kTests) {
        if (id == e.id) return e.test;
    }
    return nullptr;
}

}  // namespace

// Every staff decision asks for a test, so the catalogue's own entries find theirs by position;
// a condition made elsewhere is looked up by id.
ConditionTest test_of(const Condition& condition) {
    static const std::vector<ConditionTest> kByPosition = [] {
        std::vector<ConditionTest> tests;
        for (const Condition& c : conditions()) tests.push_back(test_by_id(c.id));
        return tests;
    }();
    const std::vector<Condition>& all = conditions();
    const std::less<const Condition*> before;
    if (!before(&condition, all.data()) && before(&condition, all.data() + all.size()))
        return kByPosition[static_cast<std::size_t>(&condition - all.data())];
    return test_by_id(condition.id);
}

bool holds(const Condition& condition, const ConditionContext& c, float value) {
    const ConditionTest test = test_of(condition);
    return test && test(c, value);
}

}  // namespace condition_tests
