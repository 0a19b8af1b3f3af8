/*
 * Checks how a Restaurant gets its tables from the letters of the loaded level, what the day's
 * plan holds, and how a free table is chosen for a party. The build tests load rows into the
 * shared LevelSystem grid and then call build, which fills the table list from that grid and from
 * the restaurant's plan. The LayoutData tests read only the plan, and the FreeTable tests fill the
 * table list by hand, so neither needs a level.
 */
#include "game/floor/restaurant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/level_system.h"
#include "tests/level/level_fixture.h"
#include "tests/support/todays_plan.h"

namespace {

using level_test::load_rows;

// The rows must be loaded before build, which reads whatever level LevelSystem holds at that
// moment.
Restaurant built_from(const std::vector<std::string>& rows) {
    load_rows(rows);
    Restaurant r;
    r.build();
    return r;
}

TEST(RestaurantBuild, TablesAreNumberedByLetterNotByPlace) {
    // The 'e' comes first on the map, but 'b' comes first in the alphabet and so becomes table 1.
    const Restaurant r = built_from({
        "e.......",
        "........",
        "......bb",
    });
    ASSERT_EQ(r.tables.size(), 2u);
    EXPECT_EQ(r.tables[0].number, 1);
    EXPECT_EQ(r.tables[0].letter, 'b');
    EXPECT_EQ(r.tables[0].capacity, 4);
    EXPECT_EQ(r.tables[1].number, 2);
    EXPECT_EQ(r.tables[1].letter, 'e');
    EXPECT_EQ(r.tables[1].capacity, 6);
    for (const Table& t : r.tables) {
        EXPECT_TRUE(t.open);
        EXPECT_FALSE(t.dirty);
        EXPECT_EQ(t.occupant, nullptr);
        EXPECT_EQ(t.reserved_for, nullptr);
    }
}

struct Shape {
    const char* name;
    std::vector<sf::Vector2i> cells;
    int min_x, min_y, max_x, max_y;
    sf::Vector2i spot;
};

TEST(RestaurantBuild, BoundingBoxAndServiceSpot) {
    // The spot lies one row below the box, in its middle column rounded down: columns 10 to 11
    // give 10, 10 to 12 give 11, and 2 to 13 give 7. Separate patches of one letter make a single
    // table whose box spans them both.
    const std::vector<Shape> shapes = {
        {"2x2 block", {{10, 4}, {11, 4}, {10, 5}, {11, 5}}, 10, 4, 11, 5, {10, 6}},
        {"3 wide", {{10, 4}, {11, 4}, {12, 4}, {10, 5}, {11, 5}, {12, 5}}, 10, 4, 12, 5, {11, 6}},
        {"two patches", {{2, 1}, {13, 6}}, 2, 1, 13, 6, {7, 7}},
        {"one cell", {{0, 0}}, 0, 0, 0, 0, {0, 1}},
    };
    for (const auto& s : shapes) {
        std::vector<std::string> rows(9, std::string(15, '.'));
        for (const auto& c : s.cells) rows[c.y][c.x] = 'c';
        const Restaurant r = built_from(rows);
        ASSERT_EQ(r.tables.size(), 1u) << s.name;
        const Table& t = r.tables[0];
        EXPECT_EQ(t.min_x, s.min_x) << s.name;
        EXPECT_EQ(t.min_y, s.min_y) << s.name;
        EXPECT_EQ(t.max_x, s.max_x) << s.name;
        EXPECT_EQ(t.max_y, s.max_y) << s.name;
        EXPECT_EQ(t.spot, s.spot) << s.name;
    }
}

TEST(RestaurantBuild, PixelCentreAndBounds) {
    const Restaurant r = built_from({"....", ".hhh", ".hhh"});
    ASSERT_EQ(r.tables.size(), 1u);
    // The table covers columns 1 to 3 and rows 1 to 2, so its box starts at (60, 60) and measures
    // 3 * 60 by 2 * 60. Half of that size added to the corner gives (150, 120).
    EXPECT_EQ(r.tables[0].centre(), sf::Vector2f(150.f, 120.f));
    EXPECT_EQ(r.tables[0].bounds(), sf::FloatRect(60.f, 60.f, 180.f, 120.f));
}

TEST(RestaurantBuild, LevelWithoutTableLettersSeatsNobody) {
    // Lower-case letters past 'h' and capitals make no tables, even though 'B' and 'D' are tile
    // kinds of their own.
    Restaurant r = built_from({"#..#", "ixyz", "ABCD"});
    EXPECT_TRUE(r.tables.empty());
    EXPECT_FALSE(r.has_free_table_for(1));
    EXPECT_EQ(r.find_free_table_for(1), nullptr);
}

TEST(RestaurantBuild, RebuildStartsFromAFreshList) {
    Restaurant r = built_from({"ab", ".."});
    r.tables[0].dirty = true;
    // The second build reads the same level again. It has to replace the list: appending would
    // give four tables, and keeping the old entries would leave table 1 dirty.
    r.build();
    ASSERT_EQ(r.tables.size(), 2u);
    EXPECT_FALSE(r.tables[0].dirty);
}

// The seats come from the restaurant played, not from the letters alone.
TEST(RestaurantBuild, SeatsAreThePlans) {
    load_rows({"ab", ".."});
    Restaurant r;
    // Seats are indexed by letter from 'a', and have to be set before build, which puts them into
    // each table's capacity. With 2 seats at 'a', a party of 5 fits only at 'b'.
    r.plan.seats[1] = 9;  // 'b'
    r.build();
    ASSERT_EQ(r.tables.size(), 2u);
    EXPECT_EQ(r.tables[0].capacity, 2);
    EXPECT_EQ(r.tables[1].capacity, 9);
    EXPECT_EQ(r.find_free_table_for(5), &r.tables[1]);
}

TEST(LayoutData, TableCapacities) {
    const std::string letters = "abcdefgh";
    const int seats[] = {2, 4, 4, 2, 6, 4, 2, 2};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(todays_plan().table_capacity(letters[i]), seats[i]) << letters[i];
    }
    // Characters that are not table letters fall back to 2 seats.
    EXPECT_EQ(todays_plan().table_capacity('z'), 2);
    EXPECT_EQ(todays_plan().table_capacity('#'), 2);
}

TEST(LayoutData, ZonesTileTheFloorInsideTheWalls) {
    // Every cell of columns 1-30, rows 1-16 lies in exactly one zone.
    int covered[31][17] = {};
    // Counting the zones over a cell catches both mistakes: a gap leaves 0 and an overlap gives 2.
    // A zone's right and bottom edges are exclusive.
    for (const Zone& z : todays_plan().zones) {
        for (int x = z.rect.left; x < z.rect.left + z.rect.width; ++x) {
            for (int y = z.rect.top; y < z.rect.top + z.rect.height; ++y) ++covered[x][y];
        }
    }
    for (int x = 1; x <= 30; ++x) {
        for (int y = 1; y <= 16; ++y) EXPECT_EQ(covered[x][y], 1) << x << "," << y;
    }
    EXPECT_EQ(todays_plan().zones.front().name, "ENTRANCE");
    EXPECT_EQ(todays_plan().zones.back().color, sf::Color(134, 169, 194));
}

TEST(LayoutData, HomesAndQueueSpots) {
    EXPECT_EQ(todays_plan().home(Role::Host), sf::Vector2i(4, 3));
    EXPECT_EQ(todays_plan().home(Role::Waiter), sf::Vector2i(15, 6));
    EXPECT_EQ(todays_plan().home(Role::Runner), sf::Vector2i(24, 12));
    EXPECT_EQ(todays_plan().home(Role::Bartender), sf::Vector2i(26, 3));
    EXPECT_EQ(todays_plan().home(Role::Manager), todays_plan().manager_start);
    const auto& spots = todays_plan().queue_spots;
    ASSERT_EQ(spots.size(), 10u);
    EXPECT_EQ(spots.front(), sf::Vector2i(3, 5));
    EXPECT_EQ(spots[6], sf::Vector2i(5, 6));
    EXPECT_EQ(spots.back(), sf::Vector2i(1, 12));
}

// Five tables as in a running service: numbers 1-5, with 2, 4, 6, 2 and 4 seats.
class FreeTable : public ::testing::Test {
protected:
    void SetUp() override {
        // The numbers follow this order, not the alphabet, so 'e' is table 3 and 'd' is table 4.
        const char letters[] = {'a', 'b', 'e', 'd', 'f'};
        for (int i = 0; i < 5; ++i) {
            Table t;
            t.number = i + 1;
            t.letter = letters[i];
            t.capacity = todays_plan().table_capacity(letters[i]);
            r.tables.push_back(t);
        }
    }
    Restaurant r;
    // Tables only compare group pointers, so any distinct address stands in for a group.
    int stand_in = 0;
    GuestGroupComponent* const group = reinterpret_cast<GuestGroupComponent*>(&stand_in);
};

TEST_F(FreeTable, SmallestFittingTableThenLowestNumber) {
    r.tables[0].dirty = true;  // keep the 2-seater out, as in the classic case of 4, 6, 4
    r.tables[3].open = false;
    // Tables 2, 3 and 5 are left, with 4, 6 and 4 seats. Three guests fit all of them; the two
    // 4-seaters are the smallest, and the lower number wins, so they get table 2. Five need table
    // 3, and seven get none.
    const struct {
        int guests;
        int expected;  // table number, 0 for none
    } cases[] = {{1, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 0}};
    for (const auto& c : cases) {
        Table* t = r.find_free_table_for(c.guests);
        EXPECT_EQ(t ? t->number : 0, c.expected) << c.guests << " guests";
        EXPECT_EQ(r.has_free_table_for(c.guests), c.expected != 0) << c.guests << " guests";
    }
    r.tables[0].dirty = false;
    EXPECT_EQ(r.find_free_table_for(2)->number, 1);
}

TEST_F(FreeTable, BusyTablesAreNeverOfferedEvenWhenTheyAloneFit) {
    Table& six = r.tables[2];
    const std::vector<std::pair<const char*, void (*)(Table&, GuestGroupComponent*)>> states = {
        {"dirty", [](Table& t, GuestGroupComponent*) { t.dirty = true; }},
        {"closed", [](Table& t, GuestGroupComponent*) { t.open = false; }},
        {"reserved", [](Table& t, GuestGroupComponent* g) { t.reserved_for = g; }},
        {"occupied", [](Table& t, GuestGroupComponent* g) { t.occupant = g; }},
    };
    for (const auto& [name, make_busy] : states) {
        // Starting from a fresh Table drops the state set by the previous case, so only one reason
        // at a time makes the table busy. The assignment keeps the element in place, so the
        // reference and the address compared below stay valid.
        six = Table();
        six.number = 3;
        six.capacity = 6;
        make_busy(six, group);
        // Only this table seats 5 or 6, so the search must come back empty rather than settle for
        // a smaller one.
        EXPECT_EQ(r.find_free_table_for(5), nullptr) << name;
        EXPECT_FALSE(r.has_free_table_for(6)) << name;
        EXPECT_NE(r.find_free_table_for(4), &six) << name;
    }
}

}  // namespace
