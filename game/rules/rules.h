#pragma once

#include "game/rules/actions.h"

#include <array>
#include <string>
#include <vector>

// A rule pairs a condition with an action; a role's rule set is an ordered list of at most six.

constexpr int kMaxRules = 6;
// Enabled rules a staff member may have before deciding starts to cost time.
constexpr int kFreeRules = 2;

struct Rule {
    std::string condition;
    TaskType action = TaskType::GREET;
    float value = 0.f;
    bool enabled = true;

    // The value starts at the condition's default; an unknown id still makes a rule (value 0)
    // so a damaged list can be shown and fixed.
    static Rule make(const std::string& condition, TaskType action, bool enabled);
    // The rule's name, which keys the counts of rules fired and a service's digest.
    std::string condition_text() const;
    std::string label() const;
    // The rule as the screens write it (a unit the name lacks).
    std::string shown_condition() const;
    std::string shown_label() const;
};

struct RuleSet {
    Role role = Role::Host;
    std::vector<Rule> rules;

    static RuleSet defaults(Role role);
    int enabled_count() const;
    bool validate() const;
};

// The four staff roles' sets, indexed by staff_role_index.
using RuleSets = std::array<RuleSet, 4>;

// What is wrong with one rule for one role; empty when nothing is.
std::string rule_problem(const Rule& rule, Role role);
float decision_time(int enabled_rules);
std::string fmt_decision(float seconds);
RuleSets default_rule_sets();
bool is_default_rules(const RuleSets& sets);
