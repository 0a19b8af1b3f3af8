#include "game/ui/restaurant_campaign.h"

#include "engine/level_system.h"
#include "game/rules/rule_book.h"
#include "game/save/restaurant_rules.h"
#include "game/save/save_system.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/rule_editor_panel.h"
#include "tests/support/font_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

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
    // A restaurant in force that is not there, or not open, gives the focus to the first open
    // one: a new save in the house restaurant starts where the campaign starts.
    EXPECT_EQ(cards_of(catalogue, standing, "gone", 0).focus, 0);
    EXPECT_EQ(cards_of(catalogue, standing, "cafe", 0).focus, 0);
    standings["first"].open = false;
    EXPECT_EQ(cards_of(catalogue, standing, "cafe", 0).focus, 1);
}

}  // namespace

namespace {

// What play_restaurant does to the rules: a first visit copies those of the restaurant left and
// says so once, in the service's notice and in the first editor opened; staying keeps the rules
// in force; a rule preset stays in force everywhere and nothing is copied.
// The rule sets told apart by the length of each role's list, which these tests change.
std::array<std::size_t, 4> lengths(const RuleSets& sets) {
    std::array<std::size_t, 4> n{};
    for (std::size_t i = 0; i < n.size(); ++i) n[i] = sets[i].rules.size();
    return n;
}

class PlayRestaurant : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        if (!ready()) return;
        // ctest runs each test in a process of its own, side by side: a folder each.
        save_dir = std::filesystem::path(::testing::TempDir()) /
                   ("play_restaurant_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(save_dir);
        SaveSystem::init(save_dir, save_dir);
        RuleBook::current() = default_rule_sets();
        RuleBook::override_active() = false;
        PlaySettings::current() = PlaySettings{};
    }
    void TearDown() override {
        PlaySettings::current() = PlaySettings{};
        RuleBook::current() = default_rule_sets();
        RuleBook::override_active() = false;
        if (!save_dir.empty()) std::filesystem::remove_all(save_dir);
    }
    std::filesystem::path save_dir;
};

TEST_F(PlayRestaurant, AFirstVisitStartsFromTheRulesOfTheRestaurantLeft) {
    if (!ready()) GTEST_SKIP() << "no display";
    RuleBook::current()[0].rules.resize(1);
    ASSERT_TRUE(restaurant_rules::save("tavolune", RuleBook::current()));
    const RuleSets house = RuleBook::current();
    PlaySettings::current().use_target(1);
    const std::string notice = play_restaurant(PlaySettings::current(), def("cafe", "Little Cafe"));
    EXPECT_EQ(notice, "First visit: your Tavolune rules came along.");
    EXPECT_EQ(PlaySettings::current().restaurant_id(), "cafe");
    EXPECT_EQ(lengths(RuleBook::current()), lengths(house));
    EXPECT_TRUE(std::filesystem::exists(save_dir / "rules-cafe.json"));
    // The editor says so once, and saves there as the restaurant's own.
    RuleEditorPanel editor;
    editor.load(font, RuleEditorPanel::BeforeService, PlaySettings::current());
    editor.tell_rules_copied(PlaySettings::current());
    EXPECT_EQ(editor.message,
              "First visit to Little Cafe: these rules are a copy of your Tavolune rules. "
              "Changes here stay with Little Cafe.");
    RuleEditorPanel again;
    again.load(font, RuleEditorPanel::BeforeService, PlaySettings::current());
    again.tell_rules_copied(PlaySettings::current());
    EXPECT_EQ(again.message, "");
    // Its notes name the restaurant and its own target.
    std::string notes;
    for (const sf::Text& t : again.texts) notes += t.getString().toAnsiString() + " ";
    EXPECT_NE(notes.find("rules for Little Cafe."), std::string::npos) << notes;
    EXPECT_NE(notes.find("Win at 2,000 points (Standard)."), std::string::npos) << notes;
    RuleBook::current()[1].rules.clear();
    ASSERT_TRUE(editor.commit());
    EXPECT_EQ(lengths(SaveSystem::load_rules(save_dir / "rules-cafe.json")),
              lengths(RuleBook::current()));
    EXPECT_EQ(lengths(SaveSystem::load_rules()), lengths(house))
        << "the house rules stay the house's";
    // Back to Tavolune: its own rules, no copy, nothing to say.
    auto tavolune = def("tavolune", "Tavolune");
    EXPECT_EQ(play_restaurant(PlaySettings::current(), tavolune), "");
    EXPECT_EQ(lengths(RuleBook::current()), lengths(house));
    // Staying keeps the rules in force as they are, saved or not.
    RuleBook::current()[2].rules.clear();
    const RuleSets unsaved = RuleBook::current();
    EXPECT_EQ(play_restaurant(PlaySettings::current(), tavolune), "");
    EXPECT_EQ(lengths(RuleBook::current()), lengths(unsaved));
}

TEST_F(PlayRestaurant, ARulePresetStaysInForceEverywhere) {
    if (!ready()) GTEST_SKIP() << "no display";
    RuleBook::override_active() = true;
    RuleBook::current()[0].rules.clear();
    const RuleSets preset = RuleBook::current();
    EXPECT_EQ(play_restaurant(PlaySettings::current(), def("cafe", "Little Cafe")), "");
    EXPECT_EQ(lengths(RuleBook::current()), lengths(preset));
    EXPECT_EQ(PlaySettings::current().restaurant_id(), "cafe");
    EXPECT_FALSE(std::filesystem::exists(save_dir / "rules-cafe.json"));
}

}  // namespace

namespace {

using CampaignCardsTest = PlayRestaurant;

// The installed campaign as the save folder stands: a run won at Relaxed in Tavolune gives its
// star and best score, a restaurant of the player's own is open and marked, and the player's
// folder that does not load is listed as refused with the loader's message.
TEST_F(CampaignCardsTest, TheCardsReadTheSaveFolder) {
    if (!ready()) GTEST_SKIP() << "no display";
    namespace fs = std::filesystem;
    const fs::path mine = save_dir / "restaurants" / "mine";
    fs::create_directories(mine);
    fs::copy_file("res/restaurants/tavolune/level.txt", mine / "level.txt");
    fs::copy_file("res/restaurants/tavolune/restaurant.json", mine / "restaurant.json");
    fs::create_directories(save_dir / "restaurants" / "broken");
    SaveSystem::HighScore run;
    run.score = 2400;
    run.won = true;
    run.target = win_targets::at(0).score;
    SaveSystem::record_high_score(run, nullptr);
    const CampaignCards campaign = campaign_cards(PlaySettings::current());
    ASSERT_GE(campaign.cards.size(), 3u);
    // Other shipped restaurants may come before it: the campaign's first is not the house.
    const auto at = std::find_if(campaign.cards.begin(), campaign.cards.end(),
                                 [](const RestaurantCard& c) { return c.id == "tavolune"; });
    ASSERT_NE(at, campaign.cards.end());
    const RestaurantCard& house = *at;
    EXPECT_EQ(house.stars, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(house.best, 2400);
    EXPECT_EQ(house.rows.size(), 18u);
    const RestaurantCard& own = campaign.cards[campaign.cards.size() - 2];
    EXPECT_EQ(own.id, "mine");
    EXPECT_TRUE(own.players_own);
    EXPECT_TRUE(own.playable());
    EXPECT_EQ(own.best, -1);
    const RestaurantCard& refused = campaign.cards.back();
    EXPECT_EQ(refused.id, "broken");
    EXPECT_EQ(refused.state, RestaurantCard::State::Refused);
    EXPECT_NE(refused.note.find("broken"), std::string::npos) << refused.note;
    EXPECT_EQ(campaign.restaurants.back(), nullptr);
    EXPECT_EQ(campaign.restaurants[static_cast<std::size_t>(at - campaign.cards.begin())]->id,
              "tavolune");
}

// A restaurant asked for by name on the command line opens for that run, wherever a new save's
// campaign stands; asked for in the menu, it keeps its lock.
TEST_F(CampaignCardsTest, ARestaurantNamedOnTheCommandLineIsOpenForTheRun) {
    if (!ready()) GTEST_SKIP() << "no display";
    const CampaignCards before = campaign_cards(PlaySettings::current());
    ASSERT_FALSE(before.restaurants.empty());
    const std::size_t last = before.restaurants.size() - 1;
    if (last == 0) GTEST_SKIP() << "one restaurant ships: none is locked";
    EXPECT_FALSE(before.cards[last].playable()) << "a new save opens the first restaurant only";
    PlaySettings& play = PlaySettings::current();
    play.use_restaurant(before.restaurants[last]);
    EXPECT_FALSE(campaign_cards(play).cards[last].playable());
    play.restaurant_named = true;
    const CampaignCards named = campaign_cards(play);
    EXPECT_TRUE(named.cards[last].playable());
    EXPECT_FALSE(named.cards[1].playable() && last > 1) << "only the named one opens";
}

}  // namespace
