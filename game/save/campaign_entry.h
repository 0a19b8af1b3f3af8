#pragma once

#include "game/common/restaurant_id.h"
#include "game/common/win_targets.h"

#include <array>
#include <cstddef>
#include <string>

// A restaurant as the save files know it: the id that names its files and tables, the name the
// screens show, and the three target scores (easiest first) whose stars the progress keeps.
struct CampaignEntry {
    std::string id;
    std::string name;
    std::array<int, win_targets::kCount> targets{};
    // The player's own restaurant, open from the start.
    bool players_own = false;
};

namespace restaurant_ids {

// The restaurant of every save made before there were others: its rules are "rules.json" and
// its high-score entries name no restaurant.
constexpr const char* kHome = kHomeRestaurantId;

// The home restaurant with its targets of today.
CampaignEntry home();

}  // namespace restaurant_ids
