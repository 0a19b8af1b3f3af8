// The restaurants the game ships all load, and Tavolune's files say exactly what the game
// played before restaurants were data.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/restaurants/restaurant_def.h"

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

}  // namespace
