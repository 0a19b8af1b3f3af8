// A service plays the restaurant its configuration names: that level, that plan, those seats.
#include <gtest/gtest.h>

#include "engine/ecm.h"
#include "engine/level_system.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/restaurants/restaurant_catalogue.h"
#include "game/restaurants/restaurant_def.h"
#include "game/rules/test_rule_sets.h"
#include "game/service/cmp_manager.h"
#include "game/service/service.h"
#include "tests/support/restaurant_folders.h"
#include "tests/support/service_test_seam.h"

namespace {

// Builds a variant of the base fixture's restaurant by editing its JSON and level texts, so a test
// can tell the configured restaurant from the shipped one.
class ServiceRestaurantTest : public RestaurantFolders {
protected:
    // Tavolune with table 'h' taken out, 'b' seating 3, three queue spots, and the Manager and
    // the Waiter starting elsewhere.
    std::shared_ptr<const RestaurantDef> changed_tavolune() {
        // Each edit works on the result of the one before, and all must be done before the text is
        // written and loaded.
        std::string json =
            replaced(json_, "\"manager_start\": [15, 11]", "\"manager_start\": [10, 11]");
        json = replaced(json, "\"waiter\": [15, 6]", "\"waiter\": [12, 5]");
        json = replaced(json, "\"b\": 4", "\"b\": 3");
        json = replaced(json,
                        "[[3, 5], [3, 7], [3, 9], [3, 11], [3, 13], [3, 15], [5, 6], [5, 10], "
                        "[5, 14], [1, 12]]",
                        "[[3, 7], [3, 5], [5, 10]]");
        // The table covers two cells, (16, 13) and (17, 13), and both become floor.
        const std::string level = with_cell(with_cell(level_, 16, 13, '.'), 17, 13, '.');
        const RestaurantLoad load = load_restaurant(write("changed", json, level), "changed", true);
        // ASSERT_TRUE returns void and cannot be used in a function that returns a value, so a
        // failed load is reported and def is still returned.
        EXPECT_TRUE(load) << load.message;
        return load.def;
    }
};

TEST_F(ServiceRestaurantTest, PlaysTheLevelAndPlanOfTheRestaurantItIsGiven) {
    ServiceConfig config;
    config.restaurant = changed_tavolune();
    config.win_score = 300;
    Service service(config);
    service.start();
    // Addresses are compared: the service plays the very object it was given, not a copy.
    EXPECT_EQ(&service.restaurant_def(), config.restaurant.get());
    EXPECT_EQ(LevelSystem::get_char({16, 13}), '.');
    // One fewer than the 8 tables of the shipped map.
    ASSERT_EQ(service.floor().restaurant.tables.size(), 7u);
    EXPECT_EQ(service.floor().restaurant.tables[1].capacity, 3);
    EXPECT_EQ(service.manager()->body()->get_position(), LevelSystem::get_tile_centre({10, 11}));
    EXPECT_EQ(service.staff()[1]->role(), Role::Waiter);
    EXPECT_EQ(service.staff()[1]->home, sf::Vector2i(12, 5));

    // Groups queue on the restaurant's spots, in its order, and a fourth waits without one.
    for (int id = 1; id <= 4; ++id)
        ServiceTestSeam{service}.spawn_group(id, 2, GuestType::Normal, 1.f);
    // The shipped list begins with (3, 5) and then (3, 7), so a service using that order would
    // fail on the first group.
    const sf::Vector2i spots[] = {{3, 7}, {3, 5}, {5, 10}};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(service.floor().groups[i].group->spot, spots[i]);
    EXPECT_FALSE(service.floor().groups[3].group->has_spot);
    // A spot is only reserved at spawning. No step has run, so the group given (3, 7) still stands
    // where it came in.
    EXPECT_EQ(LevelSystem::get_grid_position(service.floor().groups[0].entity->get_position()),
              sf::Vector2i(0, 9));

    // An upper bound on play, so a service that never ends fails the check below instead of
    // running on.
    constexpr float kLongest = 1200.f;
    service.play_to_end(kLongest);
    EXPECT_TRUE(service.has_ended());
    EXPECT_FALSE(service.visits().empty());
}

TEST_F(ServiceRestaurantTest, NoRestaurantPlaysTavolune) {
    Service service{ServiceConfig{}};
    // The restaurant is chosen at construction, so no start is needed.
    EXPECT_EQ(&service.restaurant_def(), home_restaurant().get());
    EXPECT_EQ(home_restaurant()->id, kHomeRestaurantId);
    // Called without its last argument, headless_config leaves the restaurant null, and the choice
    // of the home restaurant falls to Service.
    const ServiceConfig headless =
        headless_config(3, 5000, default_rule_sets(), ServiceConfig::kDefaultStep);
    EXPECT_EQ(headless.restaurant, nullptr);
}

// Every restaurant the game ships can be played to an end by rules that work, with no one at
// the window.
TEST(ShippedRestaurantServices, EachPlaysAServiceToItsEndHeadless) {
    // Begins as the defaults, and the loop then handles the set of each staff role in turn. The
    // assertion ends the test before any service is played if one role fails.
    RuleSets good = default_rule_sets();
    for (Role role : staff_roles) {
        ASSERT_TRUE(
            test_rule_set("good", role, good[static_cast<std::size_t>(staff_role_index(role))]));
    }
    constexpr float kLongest = 3600.f;
    const RestaurantCatalogue catalogue = load_catalogue(kShippedRestaurantsRoot, "");
    for (const auto& def : catalogue.restaurants) {
        // Each service lives for one pass, so it is gone before the next starts and loads its
        // level into the shared LevelSystem. The restaurant's own first target is the score to
        // reach.
        Service service(
            headless_config(1, def->targets[0], good, ServiceConfig::kDefaultStep, def));
        service.start();
        service.play_to_end(kLongest);
        // EXPECT lets the loop go on after a failure, and the id tells which restaurant it was.
        EXPECT_TRUE(service.has_ended()) << def->id;
        EXPECT_FALSE(service.visits().empty()) << def->id;
    }
}

}  // namespace
