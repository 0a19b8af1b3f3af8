#pragma once

#include "game/ui/restaurant_card.h"

#include <string>
#include <vector>

// The restaurant screen's way into the campaign: the cards of every restaurant as the player's
// progress stands, and the choice of one to play.
struct CampaignCards {
    std::vector<RestaurantCard> cards;
    int focus = 0;             // the restaurant in force
    int target_in_force = -1;  // the target the next service plays to, -1 for none
};

CampaignCards campaign_cards();

// Puts restaurant `id` in force for the next service; what the service should say on arrival
// ("" for nothing).
std::string play_restaurant(const std::string& id);

// The rows of a level file, one character a cell; empty when it cannot be read.
std::vector<std::string> level_rows(const std::string& path);
