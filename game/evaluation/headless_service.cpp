#include "game/evaluation/headless_service.h"

#include <algorithm>

#include "engine/game_system.h"
#include "game/service/service.h"

ServiceOutcome play_headless_service(std::uint32_t seed, float step, float max_time, int win_score,
                                     const RuleSets& rules,
                                     std::shared_ptr<const RestaurantDef> restaurant) {
    const float dt = std::min(step, GameSystem::kMaxFrameTime);
    ServiceConfig config = headless_config(seed, win_score, rules, dt);
    config.restaurant = std::move(restaurant);
    Service service(config);
    service.start();
    service.play_to_end(max_time);
    ServiceOutcome outcome = outcome_of(service);
    service.log_summary();
    return outcome;
}
