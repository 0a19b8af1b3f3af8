#include "game/rules/rules.h"
#include "game/save/restaurant_rules.h"
#include "game/save/save_system.h"
#include "tests/support/save_fixture.h"

#include <string>

namespace {

namespace fs = std::filesystem;

// A rules file as an older save holds it: written by hand, no "enabled", and a Host that
// waits ten seconds before greeting.
const char* const kOlderRules = R"({"version": 1, "roles": [
  {"role": "Host", "rules": [{"condition": "door_wait", "action": "GREET", "value": 10},
                             {"condition": "seat_fit", "action": "SEAT"}]},
  {"role": "Waiter", "rules": [{"condition": "no_order", "action": "ORDER", "value": 0},
                               {"condition": "finished", "action": "BILL"}]},
  {"role": "Runner", "rules": [{"condition": "dish_at_pass", "action": "SERVE_FOOD", "value": 0},
                               {"condition": "dirty", "action": "RESET"}]},
  {"role": "Bartender", "rules": [{"condition": "drink_order", "action": "DRINKS"}]}]})";

float host_wait(const RuleSets& sets) { return sets[0].rules.at(0).value; }

class RestaurantRules : public SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        write(SaveSystem::rules_path(), kOlderRules);
    }
};

TEST_F(RestaurantRules, TheHomeRestaurantKeepsRulesJsonReadAsBefore) {
    EXPECT_EQ(restaurant_rules::path("tavolune"), SaveSystem::rules_path());
    EXPECT_EQ(restaurant_rules::path("harbour"), SaveSystem::dir() / "rules-harbour.json");
    const restaurant_rules::Loaded home = restaurant_rules::load("tavolune", "harbour");
    EXPECT_TRUE(home.copied_from.empty());
    EXPECT_EQ(host_wait(home.sets), 10.f);
    EXPECT_EQ(home.sets[1].rules.size(), 2u);
    EXPECT_EQ(read(SaveSystem::rules_path()), kOlderRules) << "a clean file is never rewritten";
    EXPECT_FALSE(fs::exists(restaurant_rules::path("harbour")));
}

// The first visit copies the rules of the restaurant just left, says so, and makes them the new
// restaurant's own; the next visit reads them back and says nothing; changing them there leaves
// every other restaurant's rules alone.
TEST_F(RestaurantRules, ARestaurantOpenedForTheFirstTimeStartsFromTheOneJustLeft) {
    const restaurant_rules::Loaded first = restaurant_rules::load("harbour", "tavolune");
    EXPECT_EQ(first.copied_from, "tavolune");
    EXPECT_EQ(host_wait(first.sets), 10.f);
    ASSERT_TRUE(fs::is_regular_file(restaurant_rules::path("harbour")));
    EXPECT_EQ(read(SaveSystem::rules_path()), kOlderRules);

    RuleSets changed = first.sets;
    changed[0].rules[0].value = 25.f;
    ASSERT_TRUE(restaurant_rules::save("harbour", changed));
    const restaurant_rules::Loaded again = restaurant_rules::load("harbour", "tavolune");
    EXPECT_TRUE(again.copied_from.empty());
    EXPECT_EQ(host_wait(again.sets), 25.f);
    EXPECT_EQ(host_wait(SaveSystem::load_rules()), 10.f);
    EXPECT_EQ(read(SaveSystem::rules_path()), kOlderRules);

    const restaurant_rules::Loaded third = restaurant_rules::load("night-bar", "harbour");
    EXPECT_EQ(third.copied_from, "harbour");
    EXPECT_EQ(host_wait(third.sets), 25.f);
    EXPECT_TRUE(warnings().empty());
}

// With nowhere just left (the first restaurant of a new save), or a place left that has no
// rules either, a restaurant starts from the house defaults.
TEST_F(RestaurantRules, WithNoRulesToCopyARestaurantStartsFromTheHouseDefaults) {
    fs::remove(SaveSystem::rules_path());
    const restaurant_rules::Loaded fresh = restaurant_rules::load("school", "");
    EXPECT_TRUE(fresh.copied_from.empty());
    EXPECT_TRUE(is_default_rules(fresh.sets));
    EXPECT_FALSE(fs::exists(restaurant_rules::path("school")));
    const restaurant_rules::Loaded copied = restaurant_rules::load("school", "tavolune");
    EXPECT_EQ(copied.copied_from, "tavolune");
    EXPECT_TRUE(is_default_rules(copied.sets));
    EXPECT_FALSE(fs::exists(SaveSystem::rules_path())) << "the place left gets no file";
}

// Another restaurant's file is loaded with the same care as rules.json: a damaged one is kept
// as ".bad" and never replaced by a copy from elsewhere.
TEST_F(RestaurantRules, ADamagedFileOfAnotherRestaurantIsRepairedNotReplacedByACopy) {
    const fs::path harbour = restaurant_rules::path("harbour");
    write(harbour, "{\"roles\": [");
    const restaurant_rules::Loaded loaded = restaurant_rules::load("harbour", "tavolune");
    EXPECT_TRUE(loaded.copied_from.empty());
    EXPECT_TRUE(is_default_rules(loaded.sets));
    EXPECT_EQ(read(harbour.u8string() + ".bad"), "{\"roles\": [");
    EXPECT_EQ(read(harbour), SaveSystem::rules_to_text(default_rule_sets()));
}

TEST_F(RestaurantRules, AStringThatIsNoRestaurantIdNamesNoFile) {
    for (const char* id : {"", "../rules", "Harbour", "9lives", "a/b", "rules.json",
                           "a-name-that-is-longer-than-32-chars"}) {
        EXPECT_TRUE(restaurant_rules::path(id).empty()) << id;
        EXPECT_FALSE(restaurant_rules::save(id, default_rule_sets())) << id;
        EXPECT_TRUE(restaurant_rules::load(id, "tavolune").copied_from.empty()) << id;
    }
    EXPECT_TRUE(restaurant_rules::load("harbour", "../rules").copied_from.empty());
    EXPECT_FALSE(restaurant_rules::path("a-name-that-is-exactly-32-chars-").empty());
    EXPECT_EQ(read(SaveSystem::rules_path()), kOlderRules);
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(SaveSystem::dir())) files += e.exists();
    EXPECT_EQ(files, 1u) << "rules.json alone";
}

}  // namespace
