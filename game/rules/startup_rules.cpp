/*
 * Changes the shared rule book for a command-line run, either filling every staff slot from a
 * preset or adding one bad rule to the Host. A preset assigns whole sets, so the bad rule survives
 * only if it is added afterwards.
 */
#include "game/rules/startup_rules.h"

#include "engine/log.h"
#include "game/rules/rule_book.h"
#include "game/rules/test_rule_sets.h"

#include <algorithm>

void install_rule_preset(const std::string& name) {
    RuleBook::override_active() = true;
    const auto& names = test_rule_set_names();
    // Said once for the name, not once for every role it would have filled.
    if (std::find(names.begin(), names.end(), name) == names.end())
        Log::warn("Unknown rule set '" + name + "', using the defaults");
    for (Role role : staff_roles) {
        RuleSet set;
        // The result can be ignored: for an unknown name the set already holds this role's
        // defaults, which then go through the same validation.
        test_rule_set(name, role, set);
        if (!set.validate()) {
            Log::error(std::string("Invalid ") + role_name(role) + " rules in set '" + name +
                       "', using the defaults");
            set = RuleSet::defaults(role);
        }
        RuleBook::current()[staff_role_index(role)] = set;
    }
    Log::info("Rules: --rules " + name + " overrides the saved rules for this run (not saved)");
}

void add_test_invalid_rule() {
    RuleBook::current()[staff_role_index(Role::Host)].rules.push_back(
        Rule::make("drink_order", TaskType::GREET, true));
    Log::info("--test-invalid-rule: added 'drink_order -> Greet' to the Host (invalid on purpose)");
}
