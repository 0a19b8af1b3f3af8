/*
 * Turns rules into words, judges them for a role, supplies the house defaults and prices a
 * decision by the number of enabled rules. A rule holds only its condition's id, so texts and
 * checks look the condition up again, and an unknown id gives a fallback instead of a failure.
 * rule_problem is the one judge of a rule, and validate runs it over a whole set.
 */
#include "game/rules/rules.h"

#include "game/rules/conditions.h"

#include <algorithm>
#include <cstdio>

namespace {

// The id is not checked when compiling: a misspelt one makes a rule with value 0 that rule_problem
// calls an unknown condition.
struct DefaultRow {
    Role role;
    const char* condition;
    TaskType action;
};

// Row order within a role becomes rule order, which is_default_rules compares too. Three rows, as
// for the Waiter, already cost 0.2 s a decision.
constexpr DefaultRow kHouseDefaults[] = {
    {Role::Host, "door_wait", TaskType::GREET},
    {Role::Host, "seat_fit", TaskType::SEAT},
    {Role::Waiter, "no_order", TaskType::ORDER},
    {Role::Waiter, "food_checked", TaskType::CHECK},
    {Role::Waiter, "finished", TaskType::BILL},
    {Role::Bartender, "drink_order", TaskType::DRINKS},
    {Role::Runner, "dish_at_pass", TaskType::SERVE_FOOD},
    {Role::Runner, "drinks_at_bar", TaskType::SERVE_DRINKS},
    {Role::Runner, "dirty", TaskType::RESET},
};

constexpr float kStepGrowth = 0.05f;
constexpr float kPerRule = 0.2f;

bool same_rule(const Rule& a, const Rule& b) {
    return a.condition == b.condition && a.action == b.action && a.value == b.value &&
           a.enabled == b.enabled;
}

}  // namespace

Rule Rule::make(const std::string& condition, TaskType action, bool enabled) {
    const Condition* c = find_condition(condition);
    return {condition, action, c ? c->default_value : 0.f, enabled};
}

std::string Rule::condition_text() const {
    const Condition* c = find_condition(condition);
    return c ? c->text(value) : condition;
}

std::string Rule::label() const { return condition_text() + " -> " + action_info(action).label; }

std::string Rule::shown_condition() const {
    const Condition* c = find_condition(condition);
    return c && c->shown ? c->shown(value) : condition_text();
}

std::string Rule::shown_label() const {
    return shown_condition() + " -> " + action_info(action).label;
}

RuleSet RuleSet::defaults(Role role) {
    RuleSet set;
    set.role = role;
    for (const DefaultRow& row : kHouseDefaults) {
        if (row.role == role) set.rules.push_back(Rule::make(row.condition, row.action, true));
    }
    return set;
}

int RuleSet::enabled_count() const {
    return static_cast<int>(
        std::count_if(rules.begin(), rules.end(), [](const Rule& r) { return r.enabled; }));
}

// Disabled rules are checked too: switching a rule on must never make a set invalid.
bool RuleSet::validate() const {
    if (rules.size() > static_cast<std::size_t>(kMaxRules)) return false;
    // An empty set passes, as all_of is true for no elements.
    return std::all_of(rules.begin(), rules.end(),
                       [this](const Rule& r) { return rule_problem(r, role).empty(); });
}

// The order of the checks picks the message: a Host's rule on runner_idle is "only for another
// role" even when its action could not pair either.
std::string rule_problem(const Rule& rule, Role role) {
    const Condition* c = find_condition(rule.condition);
    if (!c) return "unknown condition";
    if (!c->roles.empty() && std::find(c->roles.begin(), c->roles.end(), role) == c->roles.end())
        return "only for another role";
    if (c->pairs_with(rule.action)) {
        if (!action_usable_by(rule.action, role)) return "only the Bartender makes drinks";
        return "";
    }
    return std::string("cannot pair with ") + action_info(rule.action).label;
}

// The first two enabled rules are free; each further one costs 0.2 s plus a growing 0.05 s step.
float decision_time(int enabled_rules) {
    // Six enabled rules give m = 4: 0.05 * 4 * 3 / 2 + 0.2 * 4 = 1.1 s.
    const float m = static_cast<float>(std::max(enabled_rules - kFreeRules, 0));
    return kStepGrowth * m * (m - 1.f) * 0.5f + kPerRule * m;
}

// Cuts at most one trailing zero: 0.2 gives "+0.2 s", 0.45 gives "+0.45 s" and 1 gives "+1.0 s".
std::string fmt_decision(float seconds) {
    if (seconds <= 0.f) return "none";
    char buf[64];
    std::snprintf(buf, sizeof buf, "+%.2f", seconds);
    std::string s = buf;
    if (s.back() == '0') s.pop_back();
    return s + " s";
}

RuleSets default_rule_sets() {
    RuleSets sets;
    for (Role r : staff_roles) sets[staff_role_index(r)] = RuleSet::defaults(r);
    return sets;
}

// Roles are not compared: a set is identified by its slot.
bool is_default_rules(const RuleSets& sets) {
    const RuleSets defaults = default_rule_sets();
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const auto& have = sets[i].rules;
        const auto& want = defaults[i].rules;
        // Must come before std::equal, which reads as many defaults as there are rules in the set.
        if (have.size() != want.size()) return false;
        if (!std::equal(have.begin(), have.end(), want.begin(), same_rule)) return false;
    }
    return true;
}
