#pragma once

#include <string>
#include <vector>

#include "game/rules/rules.h"

// One change a player could make in the rule editor, to one role's list.
struct RuleEdit {
    enum class Kind { Add, Remove, MoveUp, MoveDown, Step, Toggle };

    Kind kind = Kind::Add;
    Role role = Role::Host;
    int index = 0;   // the rule changed, or where an added rule goes
    Rule rule;       // Add: the new rule
    float step = 0;  // Step: how much the rule's number changes
};

// The sets after the edit, or false (sets untouched) when the edit does not fit them or would
// leave a set the editor refuses.
bool apply_edit(RuleSets& sets, const RuleEdit& edit);

// The edit in the editor's words, read against the sets before it:
// "Runner: add 'Table empty and dirty' -> Reset table, as rule 2".
std::string describe_edit(const RuleSets& before, const RuleEdit& edit);

// Rule `from` of `role`'s list moved to place `to`, read against the sets before it, as one
// edit: "Runner: move 'Table empty and dirty' -> Reset table up, to rule 1".
std::string describe_move(const RuleSets& before, Role role, int from, int to);

// Which rules of `after` a player would see as changed from `before`: new or altered ones, and
// ones whose order among the rules both lists share has changed. A rule added above the others
// marks only itself, not the ones it pushed down.
std::vector<bool> rules_changed(const RuleSet& before, const RuleSet& after);

// The rule sets as one line of text, for comparing and remembering them.
std::string rule_sets_key(const RuleSets& sets);
