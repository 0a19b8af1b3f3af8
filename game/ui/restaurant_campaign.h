#pragma once

#include "game/restaurants/restaurant_catalogue.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/restaurant_card.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The restaurant screen's way into the campaign: the cards of every restaurant as the player's
// progress stands, and the choice of one to play.
struct CampaignCards {
    std::vector<RestaurantCard> cards;
    // What each card plays, null for a refused one.
    std::vector<std::shared_ptr<const RestaurantDef>> restaurants;
    int focus = 0;             // the restaurant in force
    int target_in_force = -1;  // the target the next service plays to, -1 for none
};

// Where the player stands in one restaurant.
struct RestaurantStanding {
    bool open = false;
    std::array<bool, win_targets::kCount> stars{};
    int best = -1;  // negative before the first service there
};
using StandingOf = std::function<RestaurantStanding(const RestaurantDef&)>;

// The cards of `catalogue` in its order, then its refused restaurants; a locked card names the
// restaurant before it, whose win opens it. The focus is on `in_force` (by id) when it is there
// and open, else on the first open one.
CampaignCards cards_of(const RestaurantCatalogue& catalogue, const StandingOf& standing,
                       const std::string& in_force, int target_in_force);

// The campaign as the resources and the save folder hold it now.
CampaignCards campaign_cards(const PlaySettings& play);

// Puts `restaurant` in force for the next service, on the target chosen, with its own rules: on
// a first visit, a copy of those of the restaurant left (a --rules preset stays in force
// everywhere). Returns what the service should say on arrival ("" for nothing).
std::string play_restaurant(PlaySettings& play,
                            const std::shared_ptr<const RestaurantDef>& restaurant);

// A level's rows, one character a cell, for drawing it.
std::vector<std::string> level_rows(const ParsedLevel& level);
