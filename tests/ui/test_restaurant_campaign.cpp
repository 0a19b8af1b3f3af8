#include "game/ui/restaurant_campaign.h"

#include "engine/level_system.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<const RestaurantDef> def(const std::string& id, const std::string& name,
                                         bool players_own = false) {
    auto d = std::make_shared<RestaurantDef>();
    d->id = id;
    d->name = name;
    d->line = name + "'s line";
    d->players_own = players_own;
    d->targets = {1000, 2000, 3000};
    d->level = LevelSystem::parse("####\nD.a#\n####\n");
    return d;
}

// The campaign's cards: open, won and locked as the standing says, the locked one naming the
// restaurant whose win opens it, the player's after the shipped ones and the refused last.
TEST(RestaurantCampaign, CardsFollowTheCatalogueAndTheStanding) {
    RestaurantCatalogue catalogue;
    catalogue.restaurants = {def("first", "First Table"), def("tavolune", "Tavolune"),
                             def("cafe", "Little Cafe"), def("mine", "My Diner", true)};
    catalogue.refused = {{"broken", "save/restaurants/broken", true, "broken: bad"}};
    std::map<std::string, RestaurantStanding> standings;
    standings["first"] = {true, {true, true, false}, 3100};
    standings["tavolune"] = {true, {}, 1200};
    standings["mine"] = {true, {}, -1};
    const StandingOf standing = [&](const RestaurantDef& d) { return standings[d.id]; };
    const CampaignCards out = cards_of(catalogue, standing, "tavolune", 2);
    ASSERT_EQ(out.cards.size(), 5u);
    EXPECT_EQ(out.focus, 1);
    EXPECT_EQ(out.target_in_force, 2);
    using State = RestaurantCard::State;
    const struct {
        const char* name;
        State state;
        const char* note;
        int best;
    } expected[] = {
        {"First Table", State::Open, "", 3100},
        {"Tavolune", State::Open, "", 1200},
        {"Little Cafe", State::Locked, "Win Tavolune at Relaxed", -1},
        {"My Diner", State::Open, "", -1},
        {"broken", State::Refused, "broken: bad", -1},
    };
    for (std::size_t i = 0; i < out.cards.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(out.cards[i].name, expected[i].name);
        EXPECT_EQ(out.cards[i].state, expected[i].state);
        EXPECT_EQ(out.cards[i].note, expected[i].note);
        EXPECT_EQ(out.cards[i].best, expected[i].best);
    }
    EXPECT_EQ(out.cards[0].stars, (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(out.cards[0].targets, (win_targets::Scores{1000, 2000, 3000}));
    EXPECT_EQ(out.cards[0].rows, (std::vector<std::string>{"####", "D.a#", "####"}));
    EXPECT_TRUE(out.cards[3].players_own);
    EXPECT_TRUE(out.cards[4].players_own);
    EXPECT_TRUE(out.cards[4].rows.empty());
    // A restaurant in force that is not there leaves the focus on the first.
    EXPECT_EQ(cards_of(catalogue, standing, "gone", 0).focus, 0);
}

}  // namespace
