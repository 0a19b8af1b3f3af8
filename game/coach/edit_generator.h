#pragma once

#include <array>
#include <vector>

#include "game/coach/rule_edit.h"
#include "game/service/lost_points.h"

// What the services already say about a rule set, to point the search at its weak spots: the
// tasks that waited with nobody's rule covering them (idle alerts, by action) and where the
// points went.
struct CoachHints {
    std::array<int, 9> idle_alerts{};
    LostPoints lost;
};

// How much the hints care about each action (by `TaskType`): an idle alert far more than any
// lost points, then the points lost to the three costliest causes, shared by the actions behind
// each.
std::array<double, 9> action_weights(const CoachHints& hints);

struct RankedEdit {
    RuleEdit edit;
    // How strongly the hints point at this edit; 0 when they do not.
    double priority = 0.0;
};

// Every edit a player could make to `sets` in the editor that leaves valid, different sets, the
// ones the hints point at first (most strongly first), the rest in a fixed order. No two lead
// to the same rule sets.
std::vector<RankedEdit> generate_edits(const RuleSets& sets, const CoachHints& hints);
