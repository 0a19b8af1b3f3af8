#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "game/coach/coach_evaluator.h"

struct RestaurantDef;

// Plays the coach's trials on the evaluation workers, at the rule lab's lower priority: several
// trials at once while there are more trials than workers, so no core waits on a short one.
class WorkerEvaluator : public CoachEvaluator {
public:
    WorkerEvaluator(std::filesystem::path exe, int jobs) : exe_(std::move(exe)), jobs_(jobs) {}

    std::string play(const std::vector<CoachTrial>& trials, int win_score,
                     std::vector<std::vector<ServiceOutcome>>& out) override;

    // should_stop is asked between polls: true ends every worker.
    float step = 1.f / 60.f;  // the services' fixed step
    // Test hooks, see EvaluationJob.
    long long abort_at_seed = -1;
    long long stop_at_seed = -1;
    // The restaurant played; null: the home restaurant as the service loads it.
    std::shared_ptr<const RestaurantDef> restaurant;

private:
    std::filesystem::path exe_;
    int jobs_;
};

constexpr const char* kCoachCancelled = "cancelled";
