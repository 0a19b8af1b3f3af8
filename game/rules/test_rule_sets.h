#pragma once

#include "game/rules/rules.h"

#include <string>
#include <vector>

// Named rule sets for automated runs (--rules NAME): they replace the saved rules for one run.

const std::vector<std::string>& test_rule_set_names();
// Fills `out` with the preset's rules for `role`; false for an unknown name, `out` then holding
// the house defaults.
bool test_rule_set(const std::string& name, Role role, RuleSet& out);
