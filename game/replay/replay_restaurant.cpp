/*
 * Ties a recording to the restaurant it was played in. Recording stores the restaurant's id and
 * digest in the Replay; playing looks the id up in a catalogue loaded afresh and accepts the
 * restaurant only when the digest is still the same. The definition found is kept in `played_in`,
 * from which the player configures its service. Refusals travel as text, with an empty one meaning
 * success.
 */
#include "game/replay/replay_restaurant.h"

#include <utility>

#include "engine/log.h"

#include "game/restaurants/restaurant_catalogue.h"
#include "game/restaurants/restaurant_def.h"
#include "game/save/save_system.h"

namespace {

constexpr const char* kPlayersRestaurants = "restaurants";

std::string quoted(const std::string& id) { return "'" + id + "'"; }

}  // namespace

RestaurantCatalogue installed_restaurants() {
    // With no save folder the player's root is passed empty, since joining would give a bare
    // "restaurants" relative to the working directory.
    const std::filesystem::path& save = SaveSystem::dir();
    return load_catalogue(kShippedRestaurantsRoot,
                          save.empty() ? std::string() : (save / kPlayersRestaurants).u8string());
}

std::string place_replay(Replay& replay, const RestaurantCatalogue& installed,
                         const std::string& file, const std::string& expected) {
    // The home id stands in only for the comparison with `expected`; a recording that names no
    // restaurant returns before the lookup, with `played_in` untouched.
    const std::string id = replay.restaurant.empty() ? kHomeRestaurantId : replay.restaurant;
    if (!expected.empty() && expected != id)
        return file + " was recorded in restaurant " + quoted(id) + ", not " + quoted(expected) +
               " (--restaurant)";
    if (replay.restaurant.empty()) return "";
    const std::shared_ptr<const RestaurantDef> found = installed.find(id);
    if (!found) {
        for (const RefusedRestaurant& refused : installed.refused)
            if (refused.id == id)
                return file + " was recorded in restaurant " + quoted(id) +
                       ", which cannot be played now: " + refused.message;
        return file + " was recorded in restaurant " + quoted(id) + ", which is not installed";
    }
    // The digest covers the floor's cells and every arrival value: any change could make the
    // recorded inputs play another service.
    if (found->digest() != replay.restaurant_digest)
        return file + ": restaurant " + quoted(id) + " has changed since it was recorded";
    replay.played_in = found;
    return "";
}

std::string replay_restaurant_problem(const std::filesystem::path& file, Replay& replay,
                                      const std::string& expected_restaurant) {
    if (replay.restaurant.empty() && expected_restaurant.empty()) return "";
    const std::string problem = place_replay(replay, installed_restaurants(),
                                             file.filename().u8string(), expected_restaurant);
    if (!problem.empty()) Log::error("Replay: cannot be played: " + problem);
    return problem;
}

void name_restaurant(Replay& replay, std::shared_ptr<const RestaurantDef> restaurant) {
    if (!restaurant) return;
    replay.restaurant = restaurant->id;
    replay.restaurant_digest = restaurant->digest();
    // Moved last, because the id and digest are read through the same pointer.
    replay.played_in = std::move(restaurant);
}
