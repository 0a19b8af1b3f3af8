/*
 * Builds a constant table of conditions on first use and answers questions about it: lookup by id,
 * what a role may use, the range of a value and the words to print. Lookups return pointers into
 * that one table. A condition's text is a stored function that takes the rule's value when it is
 * printed; the makers near the end produce these functions, and num writes the number inside them.
 * Role checks combine the condition's own role list with action_usable_by.
 */
#include "game/rules/conditions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

using T = TaskType;

// A value this close to a whole number reads as that number.
constexpr float kWholeTolerance = 0.001f;
// Below this size a rounded float fits a long even where long has 32 bits and ends at 2147483647.
constexpr float kLongSafe = 1e9f;

// The fields are filled by position, so this and valued must follow the member order of Condition.
Condition plain(const char* id, ConditionGroup g, const char* text, std::vector<TaskType> acts,
                std::vector<Role> roles = {}) {
    return {id, g, fixed(text), std::move(acts), false, 0.f, "", std::move(roles)};
}

Condition valued(const char* id, ConditionGroup g, ConditionText text, const char* unit, float def,
                 std::vector<TaskType> acts) {
    return {id, g, std::move(text), std::move(acts), true, def, unit, {}};
}

Condition shown_as(Condition c, ConditionText shown) {
    c.shown = std::move(shown);
    return c;
}

// allowed_conditions keeps this order within a group. Rules refer to a condition by its id, so an
// id renamed here must be renamed in kHouseDefaults too.
std::vector<Condition> build_catalogue() {
    const auto M = ConditionGroup::MainJob;
    const auto G = ConditionGroup::General;
    const auto I = ConditionGroup::IdleHelp;
    // Built here, not at namespace scope: the catalogue may be first asked for while other
    // translation units are still being initialised.
    const std::vector<TaskType> all_nine(all_actions().begin(), all_actions().end());
    const std::vector<TaskType> serve_seven = {T::GREET,        T::SEAT,       T::ORDER, T::CHECK,
                                               T::SERVE_DRINKS, T::SERVE_FOOD, T::BILL};
    return {
        valued("door_wait", M,
               if_positive("Group waiting at door >= ", " s", "Group waiting at door"), "s", 0,
               {T::GREET}),
        plain("seat_fit", M, "Greeted group and a free table that fits", {T::SEAT}),
        valued("no_order", M,
               if_positive("Seated table has no order >= ", " s", "Seated table has no order"), "s",
               0, {T::ORDER}),
        plain("drink_order", M, "Drink order waiting", {T::DRINKS}),
        valued("drinks_at_bar", M,
               if_positive("Drinks waiting at bar >= ", " s", "Drinks waiting at the bar"), "s", 0,
               {T::SERVE_DRINKS}),
        valued("dish_at_pass", M,
               if_positive("Dish waiting at the pass >= ", " s", "Dish waiting at the pass"), "s",
               0, {T::SERVE_FOOD}),
        valued("food_checked", M, around("Food served at least ", " s ago, not checked"), "s", 15,
               {T::CHECK}),
        plain("complainer", M, "Group is a Complainer",
              {T::CHECK, T::GREET, T::SEAT, T::ORDER, T::SERVE_DRINKS, T::SERVE_FOOD, T::BILL}),
        plain("finished", M, "Table finished eating", {T::BILL}),
        plain("dirty", M, "Table empty and dirty", {T::RESET}),
        // Patience runs from 100 down to 0, where the group walks out: a share of a full one.
        shown_as(valued("low_patience", M, around("Group patience below ", ""), "%", 30,
                        {T::GREET, T::SEAT, T::ORDER, T::SERVE_DRINKS, T::SERVE_FOOD, T::BILL,
                         T::CHECK}),
                 around("Group patience below ", "%")),
        plain("any_task", G, "Any task of this kind", all_nine),
        valued("task_waiting", G, around("Task waiting >= ", " s"), "s", 15, all_nine),
        valued("near_me", G, around("Task within ", " tiles of me"), "tiles", 6, all_nine),
        valued("door_queue", G, around("", " or more groups waiting at the door"), "groups", 2,
               {T::GREET, T::SEAT}),
        valued("big_group", G, around("Group of ", " or more"), "guests", 4, serve_seven),
        plain("impatient", G, "Group is an Impatient solo", serve_seven),
        plain("eating_no_drinks", G, "Group already eating, drinks not served", {T::SERVE_DRINKS}),
        valued("drinks_backlog", G, around("", " or more drink orders waiting"), "orders", 2,
               {T::DRINKS}),
        valued("tables_dirty", G, around("", " or more tables dirty"), "tables", 2, {T::RESET}),
        plain("table_needed", G, "A waiting group has no free table that fits", {T::RESET}),
        plain("host_idle", I, "Host idle: nobody to greet or seat",
              {T::RESET, T::CHECK, T::BILL, T::ORDER}, {Role::Host}),
        plain("waiter_idle", I, "Waiter idle: no orders, check-backs or bills",
              {T::SERVE_FOOD, T::SERVE_DRINKS, T::RESET, T::GREET, T::SEAT}, {Role::Waiter}),
        plain("runner_idle", I, "Runner idle: no food, drinks or tables to clear",
              {T::BILL, T::ORDER, T::CHECK, T::GREET, T::SEAT}, {Role::Runner}),
        plain("bartender_idle", I, "Bartender idle: no drinks to make",
              {T::SERVE_DRINKS, T::RESET, T::BILL}, {Role::Bartender}),
    };
}

bool role_listed(const Condition& c, Role role) {
    return c.roles.empty() || std::find(c.roles.begin(), c.roles.end(), role) != c.roles.end();
}

}  // namespace

bool Condition::pairs_with(TaskType type) const {
    return std::find(actions.begin(), actions.end(), type) != actions.end();
}

const std::vector<Condition>& conditions() {
    // A local static is built on the first call, once even with several threads. Being const, its
    // elements do not move, which the pointers given out by find_condition and allowed_conditions
    // depend on.
    static const std::vector<Condition> kCatalogue = build_catalogue();
    return kCatalogue;
}

// Every staff decision looks its rules' conditions up, so the catalogue is indexed once by id
// (the first of a doubled id wins, as a walk down the list would find it).
const Condition* find_condition(const std::string& id) {
    // Calling conditions() in here finishes the catalogue before this map, so at exit the map,
    // which points into it, is destroyed first.
    static const std::unordered_map<std::string, const Condition*> kById = [] {
        std::unordered_map<std::string, const Condition*> by_id;
        // The loop variable must be a reference, since the address of a copy would dangle after
        // its turn. emplace leaves an existing key alone.
        for (const Condition& c : conditions()) by_id.emplace(c.id, &c);
        return by_id;
    }();
    const auto it = kById.find(id);
    return it == kById.end() ? nullptr : it->second;
}

// Being listed is not enough: at least one paired action must be usable too. drink_order lists no
// roles but pairs only with DRINKS, so a role that may not make drinks is refused it.
bool condition_allowed(const Condition& c, Role role) {
    if (!role_listed(c, role)) return false;
    return std::any_of(c.actions.begin(), c.actions.end(),
                       [role](TaskType t) { return action_usable_by(t, role); });
}

// Does not look at the condition's role list, so ask condition_allowed first. The result keeps the
// order of the condition's actions and is empty when the role can use none of them.
std::vector<TaskType> allowed_actions(const Condition& c, Role role) {
    std::vector<TaskType> out;
    for (TaskType t : c.actions) {
        if (action_usable_by(t, role)) out.push_back(t);
    }
    return out;
}

std::vector<const Condition*> allowed_conditions(Role role) {
    // Differs from the enum's numbers, where General comes before IdleHelp, so sorting by group
    // would not give this order.
    static constexpr ConditionGroup kEditorOrder[] = {
        ConditionGroup::MainJob, ConditionGroup::IdleHelp, ConditionGroup::General};
    std::vector<const Condition*> out;
    for (ConditionGroup g : kEditorOrder) {
        for (const Condition& c : conditions()) {
            if (c.group == g && condition_allowed(c, role)) out.push_back(&c);
        }
    }
    return out;
}

ValueRange value_range(const Condition& c) {
    const std::string unit = c.unit ? c.unit : "";
    if (unit == "s") return {0.f, 120.f, 5.f};
    if (unit == "tiles") return {1.f, 30.f, 1.f};
    if (unit == "guests" || unit == "tables") return {1.f, 8.f, 1.f};
    if (unit == "groups" || unit == "orders") return {1.f, 10.f, 1.f};
    return {0.f, 100.f, 5.f};
}

// Limits the value but does not snap it to the step: 130 s becomes 120, while 7 s stays 7 although
// the step is 5.
float clamp_value(const Condition& c, float v) {
    const ValueRange r = value_range(c);
    if (v < r.min) return r.min;
    if (v > r.max) return r.max;
    return v;
}

std::string condition_group_label(ConditionGroup group, Role role) {
    switch (group) {
        case ConditionGroup::MainJob:
            return "Main job (GDD)";
        case ConditionGroup::General:
            return "General filters";
        case ConditionGroup::IdleHelp:
            return std::string(role_name(role)) + " idle: help out";
    }
    return "";
}

ConditionText fixed(const std::string& s) {
    return [s](float) { return s; };
}

ConditionText around(const std::string& prefix, const std::string& suffix) {
    return [prefix, suffix](float v) { return prefix + num(v) + suffix; };
}

// At zero a bound would say nothing, so the plain words are used: door_wait reads "Group waiting
// at door" at 0 and "Group waiting at door >= 10 s" at 10.
ConditionText if_positive(const std::string& prefix, const std::string& suffix,
                          const std::string& plain) {
    return [prefix, suffix, plain](float v) { return v > 0 ? prefix + num(v) + suffix : plain; };
}

std::string num(float v) {
    const float whole = std::round(v);
    // The largest float has 39 digits before the point, which fits here with a sign, a decimal and
    // the ending null.
    char buf[64];
    // 14.9996 lies within 0.001 of 15 and prints "15"; 2.46 does not and prints "2.5". Going
    // through a long also drops the minus of a tiny negative, giving "0" and not "-0".
    if (std::fabs(v - whole) < kWholeTolerance) {
        // lroundf has no defined result past the range of long; such values print whole anyway.
        if (std::fabs(whole) < kLongSafe) return std::to_string(std::lroundf(v));
        std::snprintf(buf, sizeof buf, "%.0f", whole);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}
