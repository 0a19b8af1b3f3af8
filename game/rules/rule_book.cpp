/*
 * Keeps one process-wide copy of the rules, starting from the house defaults.
 */
#include "game/rules/rule_book.h"

RuleSets& RuleBook::current() {
    static RuleSets sets = default_rule_sets();
    return sets;
}

bool& RuleBook::override_active() {
    static bool active = false;
    return active;
}
