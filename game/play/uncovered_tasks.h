#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/rules/actions.h"
#include "game/rules/rules.h"

// The tasks a run left waiting while the staff member whose job they were stood idle with no
// rule to take them: what the results screen tells the player to change.
struct UncoveredTask {
    Role role = Role::Host;
    TaskType action = TaskType::GREET;
    int count = 0;
    float seconds = 0.f;
};

// One entry per action that was ever left uncovered, the longest in all first (then the most
// often, then the earlier action).
std::vector<UncoveredTask> uncovered_tasks(const std::array<int, 9>& counts,
                                           const std::array<float, 9>& seconds);

// "Runner: Reset table left uncovered 8 times, 3 min in all"
std::string uncovered_text(const UncoveredTask& task);

// The rule of the role's own job that takes every task of this kind, the one a player adds to
// cover it.
Rule covering_rule(TaskType action);

// "45 s", "3 min": how long, to the nearest minute past the first.
std::string span_text(float seconds);
