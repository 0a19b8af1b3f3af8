// The result handed to the results screen names the restaurant the service played, so the
// run goes to that restaurant's tables and progress.
#include <gtest/gtest.h>

#include "game/play/run_result.h"
#include "game/restaurants/restaurant_def.h"
#include "game/service/service.h"
#include "tests/support/restaurant_folders.h"

namespace {

using ServiceEndTest = RestaurantFolders;

// The fixture's shipped JSON is copied with only the name and the three targets changed, and the
// id comes from the "my-diner" passed to the loader. A result that fell back to the home
// restaurant would therefore fail on all three.
TEST_F(ServiceEndTest, TheResultNamesTheRestaurantPlayedWithItsTargets) {
    std::string json = replaced(json_, "\"name\": \"Tavolune\"", "\"name\": \"My Diner\"");
    json = replaced(json, "\"relaxed\": 2250, \"standard\": 3250, \"expert\": 5000",
                    "\"relaxed\": 1000, \"standard\": 2000, \"expert\": 3000");
    const RestaurantLoad load = load_restaurant(write("my-diner", json, level_), "my-diner", true);
    ASSERT_TRUE(load) << load.message;
    ServiceConfig config;
    config.restaurant = load.def;
    Service played(config);
    played.start();
    // The service has only been started, so the result names its restaurant without a frame
    // played.
    const RunResult mine = run_result_of(played);
    EXPECT_EQ(mine.restaurant.id, "my-diner");
    EXPECT_EQ(mine.restaurant.name, "My Diner");
    EXPECT_EQ(mine.restaurant.targets, (std::array<int, 3>{1000, 2000, 3000}));
    EXPECT_TRUE(mine.restaurant.players_own);
    // A config with no restaurant set plays the home one, whose targets are those the edit above
    // replaced.
    Service at_home{ServiceConfig{}};
    at_home.start();
    const RunResult home = run_result_of(at_home);
    EXPECT_EQ(home.restaurant.id, "tavolune");
    EXPECT_EQ(home.restaurant.targets, (std::array<int, 3>{2250, 3250, 5000}));
}

}  // namespace
