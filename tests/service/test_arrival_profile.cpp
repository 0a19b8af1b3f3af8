// The director sends each restaurant's guests by its arrival profile; Tavolune's profile sends
// them exactly as the fixed rushes always did.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/level_system.h"
#include "engine/physics.h"
#include "game/restaurants/restaurant_def.h"
#include "game/service/endless_director.h"
#include "game/service/service.h"
#include "tests/support/service_test_seam.h"

namespace {

// Both pointers stay null until a test calls play_with(), so that call has to come before anything
// reads the director or the tables. Calling it again in the same test replaces both.
class ArrivalProfileTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The director was built from a reference to the service, so it goes first.
        director.reset();
        service.reset();
        Physics::shutdown();
    }

    // Tavolune with its profile changed, and a director over its tables.
    void play_with(const std::function<void(ArrivalProfile&)>& change) {
        // Copies the definition, so that change() edits this copy and not the restaurant that
        // home_restaurant() hands to others.
        auto def = std::make_shared<RestaurantDef>(*home_restaurant());
        change(def->arrivals);
        ServiceConfig config;
        config.restaurant = def;
        service = std::make_unique<Service>(config);
        LevelSystem::load_level(def->level_path(), RestaurantPlan::kTilePixels);
        ServiceTestSeam{*service}.floor().restaurant.build();
        Physics::initialise(b2Vec2(0.f, 0.f));
        // Made last, once the tables exist. The first rush is expected to be in force as soon as
        // this returns: with open_tables {3, 5, 8}, three tables are open before any set_rush().
        director = std::make_unique<EndlessDirector>(*service);
    }

    int open_tables() const {
        int open = 0;
        for (const Table& t : service->floor().restaurant.tables) open += t.open ? 1 : 0;
        return open;
    }

    std::unique_ptr<Service> service;
    std::unique_ptr<EndlessDirector> director;
};

struct SizeCase {
    float u;
    int size;
};

// For a positive x, the largest float below it: the last draw that still belongs to the size
// before a boundary.
float just_below(float x) { return std::nextafter(x, 0.f); }

// The shares are summed in floats; a sum one float off would move a group of 4 to 5 on some
// seed, and every recording after it.
TEST_F(ArrivalProfileTest, TodaysSharesSplitTheDrawWhereTheyAlwaysHave) {
    play_with([](ArrivalProfile&) {});
    // Each boundary is a running sum of the shares and belongs to the size above it: 0.4 is the
    // first draw for 3, 0.6 for 4, 0.85 for 5 and 0.93 for 6.
    const SizeCase cases[] = {
        {0.f, 2},   {just_below(0.4f), 2},  {0.4f, 3},  {just_below(0.6f), 3},
        {0.6f, 4},  {just_below(0.85f), 4}, {0.85f, 5}, {just_below(0.93f), 5},
        {0.93f, 6}, {just_below(1.f), 6},
    };
    for (const SizeCase& c : cases) EXPECT_EQ(director->ordinary_size(c.u), c.size) << c.u;
}

TEST_F(ArrivalProfileTest, SizesWithNoShareAreNeverSent) {
    play_with([](ArrivalProfile& a) { a.group_sizes = {0.5f, 0.f, 0.5f, 0.f, 0.f}; });
    // The five shares stand for sizes 2 to 6, so only 2 and 4 are sent here. A draw of exactly 0.5
    // must step over size 3, whose range is empty.
    const SizeCase halves[] = {{0.f, 2}, {just_below(0.5f), 2}, {0.5f, 4}, {just_below(1.f), 4}};
    for (const SizeCase& c : halves) EXPECT_EQ(director->ordinary_size(c.u), c.size) << c.u;
    // Thirds add up to a little under 1 in floats: the top draws still go to the last size sent.
    play_with([](ArrivalProfile& a) { a.group_sizes = {0.f, 1 / 3.f, 1 / 3.f, 1 / 3.f, 0.f}; });
    // The lowest draw must skip size 2, which has no share.
    EXPECT_EQ(director->ordinary_size(0.f), 3);
    EXPECT_EQ(director->ordinary_size(just_below(1.f)), 5);
}

TEST_F(ArrivalProfileTest, TablesOpenByTheListAndTheLastEntryHolds) {
    play_with([](ArrivalProfile& a) { a.open_tables = {3, 5, 8}; });
    const int expected[] = {3, 5, 8, 8, 8};
    EXPECT_EQ(open_tables(), 3);
    for (int rush = 1; rush <= 5; ++rush) {
        director->set_rush(rush);
        EXPECT_EQ(director->open_table_limit, expected[rush - 1]) << rush;
        EXPECT_EQ(open_tables(), expected[rush - 1]) << rush;
    }
}

TEST_F(ArrivalProfileTest, RushesRiseToTheProfilesPeakAndCaps) {
    // Rush 1 keeps the starting values. One step to the peak then passes every limit: the interval
    // 10 - 3 = 7 is held at 8, the drain 1.5 + 0.5 = 2 at 1.6, complainers 0.1 + 0.3 = 0.4 at
    // 0.25, and bursts 0.3 + 0.2 = 0.5 at 0.35.
    play_with([](ArrivalProfile& a) {
        a.peak_rush = 2;
        a.start_interval = 10.f;
        a.interval_step = 3.f;
        a.patience_drain = 1.5f;
        a.drain_step = 0.5f;
        a.complainers_from_rush = 1;
        a.complainer_share = 0.1f;
        a.complainer_step = 0.3f;
        a.burst_share = 0.3f;
        a.burst_step = 0.2f;
    });
    EXPECT_EQ(director->base_interval, 10.f);
    EXPECT_EQ(director->patience_drain, 1.5f);
    EXPECT_EQ(director->complainer_chance, 0.1f);
    EXPECT_EQ(director->burst_chance, 0.3f);
    for (int rush : {2, 3, 7}) {
        director->set_rush(rush);
        EXPECT_EQ(director->base_interval, 8.f) << "no shorter than shortest_interval";
        EXPECT_EQ(director->patience_drain, 1.6f) << "no faster than most_drain";
        EXPECT_EQ(director->complainer_chance, 0.25f) << "no more than most_share";
        EXPECT_EQ(director->burst_chance, 0.35f) << "no more than most_burst";
    }
}

TEST_F(ArrivalProfileTest, ComplainersWaitForTheirRush) {
    play_with([](ArrivalProfile& a) { a.complainers_from_rush = 3; });
    director->set_rush(2);
    EXPECT_EQ(director->complainer_chance, 0.f);
    // Complainers start in the named rush itself, not in the one after it.
    director->set_rush(3);
    EXPECT_FLOAT_EQ(director->complainer_chance, 0.12f);
}

}  // namespace
