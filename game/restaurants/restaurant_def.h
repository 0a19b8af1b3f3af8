#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/level_system.h"
#include "game/common/restaurant_id.h"
#include "game/restaurants/arrival_profile.h"
#include "game/restaurants/restaurant_plan.h"

// Where the shipped restaurants and the campaign's order live, under the resources folder.
constexpr const char* kShippedRestaurantsRoot = "res/restaurants";

// One restaurant as its folder describes it: restaurant.json and level.txt, checked whole.
struct RestaurantDef {
    std::string id;
    std::string name;
    std::string line;
    // The folder holding restaurant.json and level.txt.
    std::string folder;
    bool players_own = false;
    // Relaxed, standard and expert, rising.
    std::array<int, 3> targets{{2250, 3250, 5000}};
    RestaurantPlan plan;
    ArrivalProfile arrivals;
    // The level's cells as they were read and checked.
    ParsedLevel level;

    std::string level_path() const;
    // FNV-1a over the level's cells and every value above but the folder and who owns it, so
    // the same restaurant moved or copied keeps its digest and any change to what plays does
    // not.
    std::uint64_t digest() const;
};

// A restaurant that loaded, or why it did not.
struct RestaurantLoad {
    std::shared_ptr<const RestaurantDef> def;
    // Empty when `def` is set; otherwise names the file, the key or the line and column.
    std::string message;

    explicit operator bool() const { return def != nullptr; }
};

// Reads and checks folder/restaurant.json and folder/level.txt. Touches no engine state.
RestaurantLoad load_restaurant(const std::string& folder, const std::string& id, bool players_own);

// Tavolune from the resources folder, read once; what a service with no restaurant plays.
// Throws the refusal's message as a std::string, as a level that cannot load does.
std::shared_ptr<const RestaurantDef> home_restaurant();
