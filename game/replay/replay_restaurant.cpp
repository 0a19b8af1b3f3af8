#include "game/replay/replay_restaurant.h"

#include <algorithm>

#include "game/restaurants/restaurant_catalogue.h"
#include "game/restaurants/restaurant_def.h"
#include "game/save/save_system.h"

namespace {

constexpr const char* kShippedRestaurants = "res/restaurants";
constexpr const char* kPlayersRestaurants = "restaurants";

std::string quoted(const std::string& id) { return "'" + id + "'"; }

}  // namespace

RestaurantCatalogue installed_restaurants() {
    const std::filesystem::path& save = SaveSystem::dir();
    return load_catalogue(kShippedRestaurants,
                          save.empty() ? std::string() : (save / kPlayersRestaurants).u8string());
}

std::string place_replay(Replay& replay, const RestaurantCatalogue& installed,
                         const std::string& file, const std::string& expected) {
    const std::string id = replay.restaurant.empty() ? kHomeRestaurantId : replay.restaurant;
    if (!expected.empty() && expected != id)
        return file + " was recorded in restaurant " + quoted(id) + ", not " + quoted(expected) +
               " (--restaurant)";
    if (replay.restaurant.empty()) return "";
    const auto& all = installed.restaurants;
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&](const auto& r) { return r && r->id == replay.restaurant; });
    if (found == all.end())
        return file + " was recorded in restaurant " + quoted(id) + ", which is not installed";
    // The digest covers the floor's cells and every arrival value: any change could make the
    // recorded inputs play another service.
    if ((*found)->digest() != replay.restaurant_digest)
        return file + ": restaurant " + quoted(id) + " has changed since it was recorded";
    replay.played_in = *found;
    return "";
}
