// The restaurants the game ships all load, and Tavolune's files say exactly what the game
// played before restaurants were data.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/evaluation/headless_service.h"
#include "game/restaurants/restaurant_def.h"
#include "game/rules/test_rule_sets.h"
#include "game/save/json.h"

namespace {

void expect_same_plan(const RestaurantPlan& a, const RestaurantPlan& b) {
    EXPECT_EQ(a.door, b.door);
    EXPECT_EQ(a.podium, b.podium);
    EXPECT_EQ(a.bar_work, b.bar_work);
    EXPECT_EQ(a.bar_pickup, b.bar_pickup);
    EXPECT_EQ(a.pass_pickup, b.pass_pickup);
    EXPECT_EQ(a.reset_drop, b.reset_drop);
    EXPECT_EQ(a.manager_start, b.manager_start);
    EXPECT_EQ(a.homes, b.homes);
    EXPECT_EQ(a.queue_spots, b.queue_spots);
    ASSERT_EQ(a.zones.size(), b.zones.size());
    for (std::size_t i = 0; i < a.zones.size(); ++i) {
        EXPECT_EQ(a.zones[i].name, b.zones[i].name);
        EXPECT_EQ(a.zones[i].rect, b.zones[i].rect);
        EXPECT_EQ(a.zones[i].color, b.zones[i].color);
    }
    EXPECT_EQ(a.seats, b.seats);
}

// Compared as floats, so a value read as 0.08 must be the very float the director's 0.08f was.
void expect_same_arrivals(const ArrivalProfile& a, const ArrivalProfile& b) {
    EXPECT_EQ(a.peak_rush, b.peak_rush);
    const float ArrivalProfile::*floats[] = {
        &ArrivalProfile::start_interval,    &ArrivalProfile::interval_step,
        &ArrivalProfile::shortest_interval, &ArrivalProfile::patience_drain,
        &ArrivalProfile::drain_step,        &ArrivalProfile::most_drain,
        &ArrivalProfile::impatient_share,   &ArrivalProfile::impatient_step,
        &ArrivalProfile::complainer_share,  &ArrivalProfile::complainer_step,
        &ArrivalProfile::most_share,        &ArrivalProfile::burst_share,
        &ArrivalProfile::burst_step,        &ArrivalProfile::most_burst};
    for (std::size_t i = 0; i < sizeof floats / sizeof floats[0]; ++i)
        EXPECT_EQ(a.*floats[i], b.*floats[i]) << "value " << i;
    EXPECT_EQ(a.complainers_from_rush, b.complainers_from_rush);
    EXPECT_EQ(a.open_tables, b.open_tables);
    EXPECT_EQ(a.group_sizes, b.group_sizes);
}

TEST(ShippedRestaurants, TavoluneIsTodaysRestaurant) {
    const RestaurantLoad load =
        load_restaurant("res/restaurants/tavolune", kHomeRestaurantId, false);
    ASSERT_TRUE(load) << load.message;
    const RestaurantDef& def = *load.def;
    EXPECT_EQ(def.name, "Tavolune");
    EXPECT_EQ(def.targets, (std::array<int, 3>{2250, 3250, 5000}));
    EXPECT_EQ(def.level_path(), "res/restaurants/tavolune/level.txt");
    EXPECT_EQ(def.level.width, 32);
    EXPECT_EQ(def.level.height, 18);
    expect_same_plan(def.plan, RestaurantPlan());
    expect_same_arrivals(def.arrivals, ArrivalProfile());
    EXPECT_EQ(home_restaurant()->digest(), def.digest());
}

// Printed so that whoever pins a recording to Tavolune can copy it; checked so that a change
// to Tavolune's files cannot pass unnoticed.
TEST(ShippedRestaurants, TavolunesDigestIsPinned) {
    const std::uint64_t digest = home_restaurant()->digest();
    std::printf("Tavolune's digest: %016llx\n", static_cast<unsigned long long>(digest));
    EXPECT_EQ(digest, 0x16985f8b678fcf99ull);
}

// The campaign's order, as res/restaurants/campaign.json gives it.
std::vector<std::string> campaign_order() {
    std::ifstream in(std::string(kShippedRestaurantsRoot) + "/campaign.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> ids;
    const json::Json doc = json::parse_document(text);
    const json::Json* order = doc.member("order");
    if (order == nullptr) return ids;
    for (const json::Json& item : order->items) ids.push_back(item.text);
    return ids;
}

std::shared_ptr<const RestaurantDef> shipped(const std::string& id) {
    const RestaurantLoad load =
        load_restaurant(std::string(kShippedRestaurantsRoot) + "/" + id, id, false);
    EXPECT_TRUE(load) << load.message;
    return load.def;
}

// A folder the campaign does not name is never offered, and a teaching restaurant that is not
// first is not where a new save starts.
TEST(ShippedRestaurants, TheCampaignNamesEveryFolderOnceTeachingFirst) {
    const std::vector<std::string> order = campaign_order();
    ASSERT_GE(order.size(), 7u) << "a teaching restaurant, Tavolune and at least five more";
    EXPECT_NE(order.front(), kHomeRestaurantId) << "the first restaurant teaches";
    std::set<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(kShippedRestaurantsRoot))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()), folders);
    EXPECT_EQ(folders.size(), order.size()) << "an id named twice";
}

// Every floor fills the view like Tavolune's, and no two restaurants share a name.
TEST(ShippedRestaurants, EachLoadsWithItsOwnNameOnAFullFloor) {
    std::set<std::string> names;
    for (const std::string& id : campaign_order()) {
        SCOPED_TRACE(id);
        const auto def = shipped(id);
        if (!def) continue;
        EXPECT_EQ(def->level.width, 32);
        EXPECT_EQ(def->level.height, 18);
        EXPECT_FALSE(def->line.empty());
        EXPECT_TRUE(names.insert(def->name).second) << "name used twice: " << def->name;
    }
}

// One service a restaurant with the house rules and one with the good rules, each to the
// director's decision: a floor where a group can never be seated or a station never reached
// stalls here rather than in a player's first service. Aimed at the expert target so that the
// service runs long enough to open every table.
TEST(ShippedRestaurants, EachPlaysAServiceToItsEnd) {
    constexpr float kStep = 1.f / 60.f;
    constexpr float kLongest = 3600.f;
    constexpr std::uint32_t kSeed = 3;
    RuleSets good;
    for (Role role : staff_roles) test_rule_set("good", role, good[staff_role_index(role)]);
    for (const std::string& id : campaign_order()) {
        SCOPED_TRACE(id);
        const auto def = shipped(id);
        if (!def) continue;
        for (const RuleSets& rules : {default_rule_sets(), good}) {
            const ServiceOutcome o =
                play_headless_service(kSeed, kStep, kLongest, def->targets[2], rules, def);
            EXPECT_TRUE(o.decided) << "still undecided after " << o.time << " s";
            EXPECT_GT(o.served, 0);
            EXPECT_GT(o.peak_score, 0);
        }
    }
}

}  // namespace
