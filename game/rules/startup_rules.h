#pragma once

#include <string>

// The rules in force when the game starts from the command line.

// Puts the named preset into the rule book for every staff role and marks the rule book as
// overridden, so nothing the player commits this run is saved. An unknown name falls back to the
// house defaults with one warning; an invalid set, with an error line per role.
void install_rule_preset(const std::string& name);

// Appends a rule that is invalid on purpose (wrong role, wrong action) to the Host's set, so the
// editor's refusal to leave can be seen and tested.
void add_test_invalid_rule();
