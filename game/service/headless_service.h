#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/rules/actions.h"
#include "game/service/lost_points.h"
#include "game/service/scoring.h"

// How one service played without a window ended.
struct ServiceOutcome {
    std::uint32_t seed = 0;
    bool decided = false;
    bool won = false;
    std::string reason;
    int score = 0;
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

// Plays one whole service with the rules in force, stepping physics and the scene exactly as the
// game's frame loop does at a fixed step, until the director decides it or `max_time` seconds of
// service have passed.
ServiceOutcome play_headless_service(std::uint32_t seed, float step, float max_time);
