#pragma once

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
constexpr const char* kHome = "tavolune";
constexpr std::size_t kMaxLength = 32;

// 1 to 32 characters of a-z, 0-9 and '-', starting with a letter. Ids become parts of file
// names ("rules-" + id + ".json"), so nothing that could climb out of the save folder, hide a
// file or clash in a case-blind file system passes.
bool is_valid(const std::string& id);

// The home restaurant with its targets of today.
CampaignEntry home();

}  // namespace restaurant_ids
