/*
 * Checks place_replay, which decides whether a recording may play and in which restaurant. A table
 * pairs each recording and the id asked for with the expected problem text and the restaurant it
 * should end up placed in. The catalogue is built in memory, with two restaurants on offer and one
 * refused, so each kind of answer can be reached without loading a folder.
 */
#include "game/replay/replay_restaurant.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/replay/replay_file.h"
#include "game/restaurants/restaurant_catalogue.h"

namespace {

std::shared_ptr<const RestaurantDef> restaurant(const std::string& id, const std::string& name) {
    auto r = std::make_shared<RestaurantDef>();
    r->id = id;
    r->name = name;
    return r;
}

RestaurantCatalogue installed() {
    RestaurantCatalogue c;
    c.restaurants = {restaurant("tavolune", "Tavolune"), restaurant("cafe", "Cafe")};
    // A recording from attic must be answered with this message, not as one whose restaurant is
    // not installed.
    c.refused = {{"attic", "/save/restaurants/attic", true, "level.txt: line 2, column 1: ..."}};
    return c;
}

Replay recorded_in(const std::string& id, std::uint64_t digest) {
    Replay r;
    r.restaurant = id;
    r.restaurant_digest = digest;
    return r;
}

// A recording plays only in the restaurant it was recorded in, as it was then; one from before
// there were restaurants is the home restaurant's.
TEST(ReplayRestaurant, ARecordingIsPlayedOnlyInItsRestaurantAsItWas) {
    const RestaurantCatalogue c = installed();
    // Taken from the catalogue's own definitions, so the cases hold whatever the digests work out
    // to; cafe ^ 1 flips one bit and so can never equal cafe.
    const std::uint64_t cafe = c.find("cafe")->digest();
    const std::uint64_t home = c.find("tavolune")->digest();
    const struct {
        const char* name;
        Replay replay;
        const char* expected;  // --restaurant
        const char* problem;
        const char* played_in;  // "" for none
    } cases[] = {
        {"before restaurants", Replay{}, "", "", ""},
        {"before restaurants, home asked", Replay{}, "tavolune", "", ""},
        {"as recorded", recorded_in("cafe", cafe), "", "", "cafe"},
        {"home, as recorded", recorded_in("tavolune", home), "", "", "tavolune"},
        {"as recorded and asked", recorded_in("cafe", cafe), "cafe", "", "cafe"},
        {"not installed", recorded_in("banquet", 7), "",
         "r.json was recorded in restaurant 'banquet', which is not installed", ""},
        {"changed", recorded_in("cafe", cafe ^ 1), "",
         "r.json: restaurant 'cafe' has changed since it was recorded", ""},
        {"refused now", recorded_in("attic", 7), "",
         "r.json was recorded in restaurant 'attic', which cannot be played now: level.txt: "
         "line 2, column 1: ...",
         ""},
        {"another asked", recorded_in("cafe", cafe), "tavolune",
         "r.json was recorded in restaurant 'cafe', not 'tavolune' (--restaurant)", ""},
        {"before restaurants, another asked", Replay{}, "cafe",
         "r.json was recorded in restaurant 'tavolune', not 'cafe' (--restaurant)", ""},
    };
    for (const auto& k : cases) {
        // place_replay sets played_in on the replay it is given and the cases are const, so each
        // runs on a copy.
        Replay replay = k.replay;
        EXPECT_EQ(place_replay(replay, c, "r.json", k.expected), k.problem) << k.name;
        EXPECT_EQ(replay.played_in ? replay.played_in->id : "", k.played_in) << k.name;
    }
}

}  // namespace
