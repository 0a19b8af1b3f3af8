#pragma once

#include "game/rules/actions.h"

#include <functional>
#include <string>
#include <vector>

// The fixed catalogue of the 25 conditions a rule can pair with an action, and the queries the
// editor, the rules file and the validator make of it. What a condition checks on the floor is the
// floor's to say (game/floor/condition_tests.h): the rule language knows only the words.

enum class ConditionGroup : int { MainJob = 0, General = 1, IdleHelp = 2 };

using ConditionText = std::function<std::string(float)>;

struct Condition {
    std::string id;
    ConditionGroup group;
    ConditionText text;
    std::vector<TaskType> actions;
    bool has_value;
    float default_value;
    const char* unit;
    std::vector<Role> roles;
    // The words a player reads, when they are not `text`'s: `text` names a rule in the counts
    // of rules fired and in a service's digest, so recordings made before a change of wording
    // still verify. Empty: `text` is shown.
    ConditionText shown = {};

    bool pairs_with(TaskType type) const;
};

struct ValueRange {
    float min;
    float max;
    float step;
};

const std::vector<Condition>& conditions();
const Condition* find_condition(const std::string& id);
bool condition_allowed(const Condition& c, Role role);
std::vector<TaskType> allowed_actions(const Condition& c, Role role);
// Grouped as the editor lists them: main job, the role's idle help, then general filters.
std::vector<const Condition*> allowed_conditions(Role role);
ValueRange value_range(const Condition& c);
float clamp_value(const Condition& c, float v);
std::string condition_group_label(ConditionGroup group, Role role);

// Text makers for `Condition::text`.
ConditionText fixed(const std::string& s);
ConditionText around(const std::string& prefix, const std::string& suffix);
ConditionText if_positive(const std::string& prefix, const std::string& suffix,
                          const std::string& plain);

// A value as the player reads it: whole numbers without decimals, others with one.
std::string num(float v);
