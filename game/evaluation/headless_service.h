#pragma once

#include <cstdint>

#include "game/rules/rules.h"
#include "game/service/service_outcome.h"

// Plays one whole service with `rules` and no window, at a fixed step, until the director
// decides it or `max_time` seconds of service have passed. The seed names both the arrivals and
// the staff's stagger, so a windowed run with the same --seed plays the same service.
ServiceOutcome play_headless_service(std::uint32_t seed, float step, float max_time, int win_score,
                                     const RuleSets& rules);
