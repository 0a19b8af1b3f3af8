// Checks the restaurant map the game ships: the floor simulation assumes these places exist and
// are connected, and the display draws its bar and pass markers on fixed pixels of this map.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/astar.h"
#include "engine/flow_field.h"
#include "engine/level_system.h"
#include "game/floor/restaurant.h"
#include "tests/support/todays_plan.h"

namespace {

const char* const kMapPath = "res/restaurants/tavolune/level.txt";
constexpr float kTile = 60.f;

struct Place {
    std::string name;
    sf::Vector2i cell;
};

class ShippedMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        LevelSystem::set_offset({0.f, 0.f});
        LevelSystem::load_level(kMapPath, kTile);
        flow_field::clear();
    }

    // Every tile the floor simulation sends someone to.
    static std::vector<Place> needed_places(const Restaurant& r) {
        std::vector<Place> places = {
            {"door", todays_plan().door},
            {"bar_work", todays_plan().bar_work},
            {"bar_pickup", todays_plan().bar_pickup},
            {"pass_pickup", todays_plan().pass_pickup},
            {"reset_drop", todays_plan().reset_drop},
            {"manager_start", todays_plan().manager_start},
            // Groups appear 40 px left of and 30 px below the door's centre.
            {"spawn point",
             LevelSystem::get_grid_position(LevelSystem::get_tile_centre(todays_plan().door) +
                                            sf::Vector2f(-40, 30))},
        };
        for (Role role : staff_roles) {
            places.push_back({"home of role " + std::to_string(static_cast<int>(role)),
                              todays_plan().home(role)});
        }
        for (const auto& spot : todays_plan().queue_spots) places.push_back({"queue spot", spot});
        for (const Table& t : r.tables) {
            places.push_back({std::string("spot of table ") + t.letter, t.spot});
        }
        return places;
    }
};

std::string where(const Place& p) {
    return p.name + " (" + std::to_string(p.cell.x) + "," + std::to_string(p.cell.y) + ")";
}

TEST_F(ShippedMap, FillsTheViewBetweenTheBarsWithAWalledRing) {
    ASSERT_EQ(LevelSystem::get_width(), 32);
    ASSERT_EQ(LevelSystem::get_height(), 18);
    for (int x = 0; x < 32; ++x) {
        EXPECT_EQ(LevelSystem::get_tile({x, 0}), LevelSystem::Wall) << x;
        EXPECT_EQ(LevelSystem::get_tile({x, 17}), LevelSystem::Wall) << x;
    }
    // The side columns are wall except where the door opens to the street.
    for (int y = 0; y < 18; ++y) {
        EXPECT_FALSE(LevelSystem::is_walkable({31, y})) << y;
        const LevelSystem::Tile left = LevelSystem::get_tile({0, y});
        EXPECT_TRUE(left == LevelSystem::Wall || left == LevelSystem::Door) << y;
    }
    EXPECT_EQ(LevelSystem::get_tile(todays_plan().door), LevelSystem::Door);
}

TEST_F(ShippedMap, EightTablesWithTheirIntendedSeats) {
    Restaurant r;
    r.build();
    struct Expected {
        char letter;
        int seats;
        sf::Vector2i spot;
    };
    const Expected expected[] = {{'a', 2, {8, 4}},  {'b', 4, {12, 4}}, {'c', 4, {17, 4}},
                                 {'d', 2, {8, 9}},  {'e', 6, {13, 9}}, {'f', 4, {18, 9}},
                                 {'g', 2, {9, 14}}, {'h', 2, {16, 14}}};
    ASSERT_EQ(r.tables.size(), 8u);
    const Zone& dining = todays_plan().zones[1];
    for (std::size_t i = 0; i < r.tables.size(); ++i) {
        const Table& t = r.tables[i];
        EXPECT_EQ(t.number, static_cast<int>(i) + 1);
        EXPECT_EQ(t.letter, expected[i].letter);
        EXPECT_EQ(t.capacity, expected[i].seats) << t.letter;
        EXPECT_EQ(t.spot, expected[i].spot) << t.letter;
        // Each table is one solid block of its letter inside the dining room.
        for (int y = t.min_y; y <= t.max_y; ++y) {
            for (int x = t.min_x; x <= t.max_x; ++x) {
                EXPECT_EQ(LevelSystem::get_char({x, y}), t.letter) << x << "," << y;
            }
        }
        EXPECT_TRUE(dining.rect.contains(t.min_x, t.min_y) &&
                    dining.rect.contains(t.max_x, t.max_y))
            << t.letter;
    }
}

TEST_F(ShippedMap, EveryNeededTileIsWalkableAndReachableFromEveryOther) {
    Restaurant r;
    r.build();
    const std::vector<Place> places = needed_places(r);
    for (const Place& p : places) EXPECT_TRUE(LevelSystem::is_walkable(p.cell)) << where(p);

    for (const Place& from : places) {
        for (const Place& to : places) {
            const float d = flow_field::distance(from.cell, to.cell);
            ASSERT_TRUE(std::isfinite(d)) << where(from) << " -> " << where(to);
            // Both searches must agree on the shortest distance.
            const float by_path = a_star::path_length(a_star::path_find(from.cell, to.cell));
            EXPECT_NEAR(by_path, d, 1e-3f) << where(from) << " -> " << where(to);
        }
    }
}

TEST_F(ShippedMap, CountersLieUnderTheBarAndPassMarkers) {
    // Drink markers from (1445, 327), 22 px apart, with the drink order text at (1444, 340).
    for (int n = 0; n < 8; ++n) {
        const float x = 1445.f + 22.f * n;
        for (const sf::Vector2f corner : {sf::Vector2f(x, 327.f), sf::Vector2f(x + 10.f, 341.f)}) {
            EXPECT_EQ(LevelSystem::get_tile_at(corner), LevelSystem::Bar) << "drink " << n;
        }
    }
    EXPECT_EQ(LevelSystem::get_tile_at({1444.f, 340.f}), LevelSystem::Bar);
    // Plates centred from (1380, 978), 24 px apart, radius 9, and the cooking text at
    // (1384, 994). The pass starts at the first plate's centre: the cell to its left is floor so
    // the PASS zone name shows.
    for (int n = 0; n < 8; ++n) {
        const sf::Vector2f c(1380.f + 24.f * n, 978.f);
        for (const sf::Vector2f p : {c, c + sf::Vector2f(9.f, 9.f)}) {
            EXPECT_EQ(LevelSystem::get_tile_at(p), LevelSystem::Pass) << "plate " << n;
        }
    }
    EXPECT_EQ(LevelSystem::get_tile_at({1384.f, 994.f}), LevelSystem::Pass);
    // The stations face their counters.
    EXPECT_EQ(LevelSystem::get_tile(todays_plan().bar_work + sf::Vector2i(0, 1)), LevelSystem::Bar);
    EXPECT_EQ(LevelSystem::get_tile(todays_plan().bar_pickup - sf::Vector2i(0, 1)),
              LevelSystem::Bar);
    EXPECT_EQ(LevelSystem::get_tile(todays_plan().pass_pickup + sf::Vector2i(0, 1)),
              LevelSystem::Pass);
    EXPECT_EQ(LevelSystem::get_tile(todays_plan().reset_drop + sf::Vector2i(0, 1)),
              LevelSystem::Reset);
}

TEST_F(ShippedMap, ZoneNamesLieOnUncolouredFloor) {
    // Zone names are drawn under the tiles, so every cell a name covers must be floor (the one
    // kind the scene never colours). Names sit 8 px in from the zone's left edge with their top
    // 26 px above its bottom edge; the font is monospaced at 0.6 em per character.
    constexpr float kInset = 8.f;
    constexpr float kRaise = 26.f;
    constexpr float kSize = 16.f;
    constexpr float kAdvance = 0.6f * kSize;
    for (const Zone& z : todays_plan().zones) {
        const float left = kTile * z.rect.left + kInset;
        const float top = kTile * (z.rect.top + z.rect.height) - kRaise;
        const float right = left + kAdvance * static_cast<float>(z.name.size());
        for (const float x : {left, (left + right) / 2.f, right}) {
            for (const float y : {top, top + kSize}) {
                EXPECT_EQ(LevelSystem::get_tile_at({x, y}), LevelSystem::Floor)
                    << z.name << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
