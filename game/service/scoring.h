/*
 * Judges single visits by their stage times, patience and bill, and sums up the finished ones as
 * star ratings.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/floor/visit.h"

const char* stage_name(Stage stage);
float stage_target(Stage stage);

struct StageStats {
    int samples = 0;
    float total_seconds = 0.f;
    int on_target = 0;
};

// The end-of-service summary with its star ratings.
struct ScoreSummary {
    int visits = 0;
    int served = 0;
    int walkouts = 0;
    float total_tips = 0.f;
    float mood_stars = 0.f;
    float speed_stars = 0.f;
    float tip_stars = 0.f;
    // Weighted 0.5 mood, 0.3 speed, 0.2 tips: 4, 5 and 2 stars give 3.9.
    float overall_stars = 0.f;
    std::array<StageStats, kStageCount> stages{};
};

namespace Scoring {
// Untimed stages don't count: 2 of 3 timed gives 2/3.
float on_target_fraction(const StageTimes& stage_times);
float mood_for(const VisitRecord& record);
float max_tip_rate(GuestType type);
float tip_for(const VisitRecord& record);
ScoreSummary compute(const std::vector<VisitRecord>& records);
}  // namespace Scoring
