#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/restaurants/restaurant_def.h"

// A restaurant folder that did not load, with the reason; it is never offered.
struct RefusedRestaurant {
    std::string id;
    std::string folder;
    bool players_own = false;
    std::string message;
};

// Every restaurant there is to play: the shipped ones in the campaign's order, then the player's
// own sorted by id.
struct RestaurantCatalogue {
    std::vector<std::shared_ptr<const RestaurantDef>> restaurants;
    std::vector<RefusedRestaurant> refused;

    // The restaurant with this id, or null.
    std::shared_ptr<const RestaurantDef> find(const std::string& id) const;
};

// shipped_root holds campaign.json and one folder per shipped id; player_root (may be empty or
// missing) holds the player's own folders. A player's folder named like a shipped restaurant is
// refused, as is a shipped id the campaign names but no folder holds.
RestaurantCatalogue load_catalogue(const std::string& shipped_root, const std::string& player_root);
