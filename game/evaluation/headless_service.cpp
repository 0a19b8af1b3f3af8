/*
 * Builds a service from the seed, rules and restaurant, plays it to its end in one blocking call
 * and returns the outcome.
 */
#include "game/evaluation/headless_service.h"

#include <algorithm>
#include <utility>

#include "engine/game_system.h"
#include "game/service/service.h"

ServiceOutcome play_headless_service(std::uint32_t seed, float step, float max_time, int win_score,
                                     const RuleSets& rules,
                                     std::shared_ptr<const RestaurantDef> restaurant) {
    // A longer step is cut to kMaxFrameTime, and the config receives the cut value.
    const float dt = std::min(step, GameSystem::kMaxFrameTime);
    Service service(headless_config(seed, win_score, rules, dt, std::move(restaurant)));
    service.start();
    service.play_to_end(max_time);
    ServiceOutcome outcome = outcome_of(service);
    service.log_summary();
    return outcome;
}
