#pragma once

#include <cstdint>
#include <memory>

#include "game/restaurants/restaurant_def.h"
#include "game/rules/rules.h"

// Everything a service starts from. Two services made from equal configurations and fed the
// same frame times and commands play the same, on any build.
struct ServiceConfig {
    static constexpr std::uint32_t kSeedBase = 4242u;
    static constexpr int kDefaultWinScore = 5000;
    static constexpr float kDefaultStep = 1.f / 60.f;

    // Added to kSeedBase to seed the arrivals' and the kitchen's random source (`--seed`).
    std::uint32_t seed_offset = 0;
    // The C library's seed, with which the staff stagger their first decisions.
    std::uint32_t c_seed = 0;
    int win_score = kDefaultWinScore;
    RuleSets rules = default_rule_sets();
    // The frame time of a service played with nobody at the window.
    float step = kDefaultStep;
    // The restaurant played; none plays Tavolune from the resources folder.
    std::shared_ptr<const RestaurantDef> restaurant;
};

// A service with nobody at the window: the seed names the arrivals and the staff's stagger both,
// so one number reproduces it.
inline ServiceConfig headless_config(std::uint32_t seed, int win_score, const RuleSets& rules,
                                     float step,
                                     std::shared_ptr<const RestaurantDef> restaurant = nullptr) {
    ServiceConfig config;
    config.restaurant = std::move(restaurant);
    config.seed_offset = seed;
    config.c_seed = seed;
    config.win_score = win_score;
    config.rules = rules;
    config.step = step;
    return config;
}
