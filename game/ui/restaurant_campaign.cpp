#include "game/ui/restaurant_campaign.h"

#include "game/common/win_targets.h"
#include "game/screens_common/play_settings.h"

#include <fstream>

namespace {

constexpr const char* kHouseLevel = "res/levels/restaurant.txt";

}  // namespace

std::vector<std::string> level_rows(const std::string& path) {
    std::vector<std::string> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) rows.push_back(line);
    }
    return rows;
}

CampaignCards campaign_cards() {
    CampaignCards out;
    RestaurantCard house;
    house.id = "tavolune";
    house.name = "Tavolune";
    house.line = "The house restaurant: eight tables, a long bar and a busy door.";
    house.rows = level_rows(kHouseLevel);
    out.cards.push_back(house);
    out.target_in_force = win_targets::index_of_score(PlaySettings::current().win_score);
    return out;
}

std::string play_restaurant(const std::string&) { return ""; }
