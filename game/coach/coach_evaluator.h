#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/rules/rules.h"
#include "game/service/service_outcome.h"

// A rule set to play on a run of seeds.
struct CoachTrial {
    RuleSets rules;
    std::uint32_t first_seed = 0;
    int services = 0;
};

// Plays what the coach asks for. The search only ever sees the outcomes in the order it asked
// for them, so how they are played (workers, order of completion) cannot change its choices.
class CoachEvaluator {
public:
    virtual ~CoachEvaluator() = default;
    // Fills out[i][k] with the outcome of trial i on seed first_seed + k; returns "" or what went
    // wrong (then `out` is not to be used).
    virtual std::string play(const std::vector<CoachTrial>& trials, int win_score,
                             std::vector<std::vector<ServiceOutcome>>& out) = 0;

    // Asked while playing: true ends the play, which fails as "cancelled".
    std::function<bool()> should_stop;
    // Told after every finished service.
    std::function<void()> on_service;
};
