#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/rules/actions.h"
#include "game/service/lost_points.h"
#include "game/service/scoring.h"

class Service;

// How a service stands or ended: the one summary that the evaluation, the recordings and the
// results screen all build on.
struct ServiceOutcome {
    std::uint32_t seed = 0;
    // The director has decided: won or lost, for `reason`.
    bool decided = false;
    bool won = false;
    std::string reason;
    int score = 0;
    // The highest score judged before the service ended: it would have been won at any win
    // score up to this one.
    int peak_score = 0;
    int reputation = 0;
    int served = 0;
    int lost = 0;
    float time = 0.f;
    ScoreSummary summary;
    std::map<Role, int> fired;         // tasks each staff role's rules chose
    std::array<int, 9> idle_alerts{};  // per action, by the role that owns it
    LostPoints lost_points;
    // Tasks each rule chose, by staff role (Host to Bartender) and place in the role's list.
    std::array<std::vector<int>, 4> fired_rules{};
};

ServiceOutcome outcome_of(const Service& service);
