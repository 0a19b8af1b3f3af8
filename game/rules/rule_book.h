#pragma once

#include "game/rules/rules.h"

// The four rule sets in force for the process: the command line or the saved rules put them in,
// the editor changes them in place, and each service copies them into its staff.
class RuleBook {
public:
    static RuleSets& current();
    // Set when a --rules preset replaced the saved rules; the editor then never saves.
    static bool& override_active();
};
