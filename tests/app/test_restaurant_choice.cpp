#include "game/restaurant_choice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/restaurants/restaurant_catalogue.h"

namespace {

std::shared_ptr<const RestaurantDef> restaurant(const std::string& id, const std::string& name,
                                                std::array<int, 3> targets, bool own = false) {
    auto r = std::make_shared<RestaurantDef>();
    r->id = id;
    r->name = name;
    r->targets = targets;
    r->players_own = own;
    return r;
}

// Two shipped restaurants, the home one second as the campaign may order it, one of the
// player's, and one of the player's that was refused.
RestaurantCatalogue installed() {
    RestaurantCatalogue c;
    c.restaurants = {restaurant("first-steps", "First Steps", {900, 1500, 2500}),
                     restaurant("tavolune", "Tavolune", {2250, 3250, 5000}),
                     restaurant("nonnas", "Nonna's Café", {12000, 15000, 20000}, true)};
    c.refused = {{"broken", "/save/restaurants/broken", true,
                  "/save/restaurants/broken/restaurant.json: \"name\" is missing"}};
    return c;
}

TEST(RestaurantChoice, NoIdIsTheHomeRestaurantAndAnIdIsThatOne) {
    const RestaurantCatalogue c = installed();
    std::shared_ptr<const RestaurantDef> chosen;
    EXPECT_EQ(choose_restaurant(c, "", chosen), "");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, "tavolune");
    EXPECT_EQ(choose_restaurant(c, "nonnas", chosen), "");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, "nonnas");
    // Without the home restaurant installed the service loads it by itself: no error.
    EXPECT_EQ(choose_restaurant(RestaurantCatalogue{}, "", chosen), "");
    EXPECT_FALSE(chosen);
}

// One line, naming the id and the ids that would have done; ids compare exactly.
TEST(RestaurantChoice, AnIdThatNamesNoPlayableRestaurantIsRefusedWithTheKnownIds) {
    const struct {
        const char* id;
        const char* error;
    } cases[] = {
        {"cafe", "--restaurant: no restaurant 'cafe' (known: first-steps, tavolune, nonnas)"},
        {"Tavolune",
         "--restaurant: no restaurant 'Tavolune' (known: first-steps, tavolune, nonnas)"},
        {"broken",
         "--restaurant: restaurant 'broken' cannot be played: /save/restaurants/broken/"
         "restaurant.json: \"name\" is missing (known: first-steps, tavolune, nonnas)"},
    };
    for (const auto& c : cases) {
        std::shared_ptr<const RestaurantDef> chosen = restaurant("x", "X", {1, 2, 3});
        EXPECT_EQ(choose_restaurant(installed(), c.id, chosen), c.error) << c.id;
        EXPECT_FALSE(chosen) << c.id;
    }
    std::shared_ptr<const RestaurantDef> chosen;
    EXPECT_EQ(choose_restaurant(RestaurantCatalogue{}, "tavolune", chosen),
              "--restaurant: no restaurant 'tavolune' (known: none)");
}

// Ids, names and targets each line up whatever their length, a name's accent counting as one
// character; the player's own is marked.
TEST(RestaurantChoice, TheListingIsAlignedInCampaignOrderWithThePlayersOwnMarked) {
    EXPECT_EQ(restaurants_listing(installed()),
              "first-steps  First Steps      900  1,500  2,500\n"
              "tavolune     Tavolune       2,250  3,250  5,000\n"
              "nonnas       Nonna's Café  12,000 15,000 20,000  (yours)\n");
    EXPECT_EQ(restaurants_listing(RestaurantCatalogue{}), "");
    EXPECT_EQ(refused_restaurants(installed()),
              std::vector<std::string>{"Restaurant 'broken' cannot be played: "
                                       "/save/restaurants/broken/restaurant.json: \"name\" is "
                                       "missing"});
}

// The menu carries on where the save says the player was, the newest run first; a restaurant no
// longer installed is passed over; a new save begins with the campaign's first.
TEST(RestaurantChoice, TheMenuCarriesOnWhereThePlayerWasElseAtTheCampaignsStart) {
    const struct {
        std::vector<std::string> played;
        const char* continues;
    } cases[] = {
        {{}, "first-steps"},        {{"nonnas", "tavolune"}, "nonnas"},
        {{"tavolune"}, "tavolune"}, {{"gone", "broken", "tavolune"}, "tavolune"},
        {{"gone"}, "first-steps"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(restaurant_to_continue(installed(), c.played), c.continues)
            << testing::PrintToString(c.played);
    EXPECT_EQ(restaurant_to_continue(RestaurantCatalogue{}, {}), "");
}

}  // namespace
