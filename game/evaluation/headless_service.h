#pragma once

#include <cstdint>
#include <memory>

#include "game/rules/rules.h"
#include "game/service/service_outcome.h"

struct RestaurantDef;

// Plays one whole service with `rules` and no window, at a fixed step, until the director
// decides it or `max_time` seconds of service have passed. The seed names both the arrivals and
// the staff's stagger, so a windowed run with the same --seed plays the same service. A null
// restaurant is the home restaurant as the service loads it by itself.
ServiceOutcome play_headless_service(std::uint32_t seed, float step, float max_time, int win_score,
                                     const RuleSets& rules,
                                     std::shared_ptr<const RestaurantDef> restaurant = nullptr);
