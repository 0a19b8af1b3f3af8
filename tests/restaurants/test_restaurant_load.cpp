// The loader refuses a restaurant that could not be played, and says where and why.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/restaurants/restaurant_def.h"
#include "tests/support/restaurant_folders.h"

namespace {

struct Cell {
    int x;
    int y;
    char c;
};

// One way to spoil the good restaurant and the exact message it must give. json_edits are pairs of
// old and new text for restaurant.json, cells are changes to level.txt, and either may be empty.
struct BadRestaurant {
    const char* name;
    std::vector<std::pair<std::string, std::string>> json_edits;
    std::vector<Cell> cells;
    // "{dir}" stands for the restaurant's folder.
    std::string message;
};

// Faults that show in restaurant.json alone, so none of these cases changes a cell. The old text
// of each edit must match the good file's wording and spacing, so a change to that file may need a
// change here too.
const std::vector<BadRestaurant>& bad_profiles() {
    static const std::vector<BadRestaurant> cases = {
        {"a share above 1",
         {{"\"burst_share\": 0.12", "\"burst_share\": 1.5"}},
         {},
         "{dir}/restaurant.json: \"arrivals.burst_share\" must be a number from 0 to 1 (got 1.5)"},
        {"an unknown key at the top",
         {{"\"name\": \"Tavolune\",", "\"name\": \"Tavolune\", \"colour\": 1,"}},
         {},
         "{dir}/restaurant.json: \"colour\" is not a key this file may hold"},
        {"an unknown arrivals key",
         {{"\"peak_rush\": 4,", "\"peak_rush\": 4, \"peak\": 3,"}},
         {},
         "{dir}/restaurant.json: \"arrivals.peak\" is not a key this file may hold"},
        {"no name",
         {{"\"name\": \"Tavolune\",", ""}},
         {},
         "{dir}/restaurant.json: \"name\" is missing"},
        {"an empty line",
         {{"\"The house itself: a long dining room between the door and the bar, two big "
           "tables held back until the second rush.\"",
           "\"\""}},
         {},
         "{dir}/restaurant.json: \"line\" must be a text of 1 to 200 bytes (got \"\")"},
        {"targets that do not rise",
         {{"\"standard\": 3250", "\"standard\": 2000"}},
         {},
         "{dir}/restaurant.json: \"targets.standard\" must be above \"targets.relaxed\" (got "
         "2000, not above 2250)"},
        {"a target of a fraction",
         {{"\"expert\": 5000", "\"expert\": 5000.5"}},
         {},
         "{dir}/restaurant.json: \"targets.expert\" must be a whole number from 1 to 1000000000 "
         "(got 5000.5)"},
        {"a home left out",
         {{", \"bartender\": [26, 3]", ""}},
         {},
         "{dir}/restaurant.json: \"places.homes.bartender\" is missing"},
        {"eleven queue spots",
         {{"[1, 12]]", "[1, 12], [1, 13]]"}},
         {},
         "{dir}/restaurant.json: \"places.queue_spots\" must be a list [...] of 1 to 10 entries "
         "(got a list of 11)"},
        {"a queue spot twice",
         {{"[5, 14], [1, 12]", "[5, 14], [3, 5]"}},
         {},
         "{dir}/restaurant.json: \"places.queue_spots[9]\" is the same tile as "
         "\"places.queue_spots[0]\""},
        {"a place that is no tile",
         {{"\"podium\": [2, 3]", "\"podium\": [2]"}},
         {},
         "{dir}/restaurant.json: \"places.podium\" must be a tile [column, row] of two whole "
         "numbers from 0 (got a list of 1)"},
        {"thirteen seats",
         {{"\"e\": 6", "\"e\": 13"}},
         {},
         "{dir}/restaurant.json: \"seats.e\" must be a whole number from 1 to 12 (got 13)"},
        {"a seat letter past h",
         {{"\"h\": 2}", "\"h\": 2, \"i\": 2}"}},
         {},
         "{dir}/restaurant.json: \"seats.i\" is not a key this file may hold"},
        {"an interval of 0",
         {{"\"start_interval\": 19", "\"start_interval\": 0"}},
         {},
         "{dir}/restaurant.json: \"arrivals.start_interval\" must be a number above 0, at most "
         "600 (got 0)"},
        {"a peak rush of 0",
         {{"\"peak_rush\": 4", "\"peak_rush\": 0"}},
         {},
         "{dir}/restaurant.json: \"arrivals.peak_rush\" must be a whole number from 1 to 100 "
         "(got 0)"},
        {"open tables that fall",
         {{"[6, 8]", "[6, 4]"}},
         {},
         "{dir}/restaurant.json: \"arrivals.open_tables[1]\" must not be below the entry before "
         "it, as an open table is never closed again (got 4 after 6)"},
        {"a ninth table opened",
         {{"[6, 8]", "[6, 9]"}},
         {},
         "{dir}/restaurant.json: \"arrivals.open_tables[1]\" must be a whole number from 1 to 8 "
         "(got 9)"},
        {"no open tables",
         {{"[6, 8]", "[]"}},
         {},
         "{dir}/restaurant.json: \"arrivals.open_tables\" must be a list [...] of 1 to 100 "
         "entries (got a list of 0)"},
        {"group shares that add up to more than 1",
         {{"\"6\": 0.07", "\"6\": 0.17"}},
         {},
         "{dir}/restaurant.json: \"arrivals.group_sizes\" must add up to 1 (got 1.1)"},
        {"a group size of 7",
         {{"\"6\": 0.07", "\"6\": 0.07, \"7\": 0"}},
         {},
         "{dir}/restaurant.json: \"arrivals.group_sizes.7\" is not a key this file may hold"},
        {"a zone colour past 255",
         {{"[90, 70, 54]", "[90, 70, 300]"}},
         {},
         "{dir}/restaurant.json: \"places.zones[0].colour\" must be a colour [red, green, blue] "
         "or [red, green, blue, alpha] of whole numbers from 0 to 255 (got a list of 3)"},
        {"a zone of no width",
         {{"[22, 1, 9, 8]", "[22, 1, 0, 8]"}},
         {},
         "{dir}/restaurant.json: \"places.zones[2].rect[2]\" must be a whole number from 1 to 99 "
         "(got 0)"},
        {"not JSON",
         {{"\"name\": \"Tavolune\",", "\"name\": \"Tavolune\""}},
         {},
         "{dir}/restaurant.json: line 3, column 3: not valid JSON (expected '}')"},
        {"not an object",
         {{"{\n  \"name\"", "[{\n  \"name\""}, {"}\n}\n", "}\n}]\n"}},
         {},
         "{dir}/restaurant.json: must hold one object {...}"},
    };
    return cases;
}

// Here each file can be read, but the two do not fit together or the floor cannot be played on.
// Faults tied to a cell are reported against level.txt with line and column, even where the edit
// was made in restaurant.json.
const std::vector<BadRestaurant>& bad_layouts() {
    // The zone [27, 9, 6, 8] would reach column 27 + 6 = 33 on a floor 32 wide. With open_tables
    // at [4] the six-seat table e never opens, so groups of 6 have nowhere to sit. The case with
    // only tables of two also cuts the group sizes to 2, so that the complainers are the one rule
    // left to break.
    static const std::vector<BadRestaurant> cases = {
        {"a place off the floor",
         {{"\"manager_start\": [15, 11]", "\"manager_start\": [40, 11]"}},
         {},
         "{dir}/restaurant.json: \"places.manager_start\" (40, 11) lies outside the floor (32 x "
         "18 cells)"},
        {"a zone off the floor",
         {{"[27, 9, 4, 8]", "[27, 9, 6, 8]"}},
         {},
         "{dir}/restaurant.json: \"places.zones[4].rect\" [27, 9, 6, 8] reaches outside the floor "
         "(32 x 18 cells)"},
        {"a door on plain floor",
         {{"\"door\": [1, 8]", "\"door\": [2, 8]"}},
         {},
         "{dir}/level.txt: line 9, column 3: the door (2, 8) is not a 'D' cell"},
        {"a queue spot in the wall",
         {{"[[3, 5],", "[[0, 5],"}},
         {},
         "{dir}/level.txt: line 6, column 1: the queue spot (0, 5) is not walkable floor"},
        {"a bar work spot away from the bar",
         {{"\"bar_work\": [26, 4]", "\"bar_work\": [20, 4]"}},
         {},
         "{dir}/level.txt: line 5, column 21: the bar's work spot (20, 4) is not beside the bar "
         "('B')"},
        {"a bar pick-up spot away from the bar",
         {{"\"bar_pickup\": [26, 6]", "\"bar_pickup\": [26, 7]"}},
         {},
         "{dir}/level.txt: line 8, column 27: the bar's pick-up spot (26, 7) is not beside the bar "
         "('B')"},
        {"a pass pick-up spot away from the pass",
         {{"\"pass_pickup\": [24, 15]", "\"pass_pickup\": [20, 15]"}},
         {},
         "{dir}/level.txt: line 16, column 21: the pass's pick-up spot (20, 15) is not beside the "
         "pass ('P')"},
        {"a reset drop away from the station",
         {{"\"reset_drop\": [28, 15]", "\"reset_drop\": [25, 15]"}},
         {},
         "{dir}/level.txt: line 16, column 26: the reset drop (25, 15) is not beside the reset "
         "station ('R')"},
        {"a home walled in",
         {},
         {{14, 6, '#'}, {16, 6, '#'}, {15, 5, '#'}, {15, 7, '#'}},
         "{dir}/level.txt: line 7, column 16: the Waiter's home (15, 6) cannot be reached from "
         "the door"},
        {"a table walled in",
         {},
         {{12, 9, '#'}, {14, 9, '#'}, {13, 10, '#'}},
         "{dir}/level.txt: table 'e' (6 seats) cannot be reached from the door"},
        {"a table served from a wall",
         {},
         {{13, 9, '#'}},
         "{dir}/level.txt: line 10, column 14: the service spot (13, 9) below table 'e' (6 "
         "seats) is not walkable floor"},
        {"a door whose arrivals land in a wall",
         {},
         {{0, 9, '#'}},
         "{dir}/level.txt: line 9, column 2: groups coming in at the door (1, 8) appear on (0, "
         "9), which is not floor joined to the door"},
        {"a six too big for the tables",
         {{"\"e\": 6", "\"e\": 4"}},
         {},
         "{dir}/restaurant.json: \"arrivals.group_sizes\" sends groups of 6, but no table that "
         "opens seats more than 4"},
        {"the big table never opened",
         {{"[6, 8]", "[4]"}},
         {},
         "{dir}/restaurant.json: \"arrivals.group_sizes\" sends groups of 6, but no table that "
         "opens seats more than 4"},
        {"complainers and only tables of two",
         {{"\"b\": 4, \"c\": 4", "\"b\": 2, \"c\": 2"},
          {"\"e\": 6, \"f\": 4", "\"e\": 2, \"f\": 2"},
          {"{\"2\": 0.40, \"3\": 0.20, \"4\": 0.25, \"5\": 0.08, \"6\": 0.07}", "{\"2\": 1}"}},
         {},
         "{dir}/restaurant.json: \"arrivals\" sends complainers in groups of 2 to 4, but no "
         "table that opens seats more than 2"},
    };
    return cases;
}

// Fills the folder's path into an expected message, since it is known only once the files are
// written. Each search starts again from the front, so dir must not itself hold the mark or the
// loop would not end.
std::string with_dir(std::string text, const std::string& dir) {
    const std::string mark = "{dir}";
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
        text.replace(at, mark.size(), dir);
    return text;
}

class RestaurantLoadTest : public RestaurantFolders {
protected:
    // Spoils copies of the good files as the case says, loads them and compares the whole message.
    // It uses only EXPECT checks, so one wrong case does not keep the callers' loops from trying
    // the rest.
    void expect_refused(const BadRestaurant& c) {
        std::string json = json_;
        // Edits are applied in order, so a later one searches the text the earlier ones left.
        for (const auto& [from, to] : c.json_edits) json = replaced(json, from, to);
        std::string level = level_;
        for (const Cell& cell : c.cells) level = with_cell(level, cell.x, cell.y, cell.c);
        const std::string folder = write("cafe", json, level);
        const RestaurantLoad load = load_restaurant(folder, "cafe", true);
        EXPECT_FALSE(load) << c.name;
        // The folder is known only after write, so the mark in the expected text is filled in
        // here.
        EXPECT_EQ(load.message, with_dir(c.message, folder)) << c.name;
    }
};

TEST_F(RestaurantLoadTest, EachBadProfileIsRefusedNamingTheKey) {
    for (const BadRestaurant& c : bad_profiles()) expect_refused(c);
}

TEST_F(RestaurantLoadTest, EachBadLayoutIsRefusedNamingTheLineAndColumn) {
    for (const BadRestaurant& c : bad_layouts()) expect_refused(c);
}

TEST_F(RestaurantLoadTest, BadLevelGrammarIsRefusedLikeTheGameWould) {
    std::string ragged = level_;
    // Marks cell (5, 8) with '~' in a copy to learn its offset in the text, then erases the
    // character at that offset here. Row 9 is left with 31 cells. This relies on '~' standing
    // nowhere else in the level.
    ragged.erase(with_cell(level_, 5, 8, '~').find('~'), 1);
    std::string wide;
    for (std::size_t at = 0; at < level_.size(); ++at) {
        // Puts one more wall cell before each line end, so the rows agree with each other at 33
        // cells and only the width limit is broken.
        if (level_[at] == '\n') wide += '#';
        wide += level_[at];
    }
    const struct {
        const char* name;
        std::string level;
        std::string message;
    } cases[] = {
        {"a short row", ragged,
         "{dir}/level.txt: line 9: row 9 has 31 cells where the rows above have 32"},
        {"a short row after blank lines", "\n\n" + ragged,
         "{dir}/level.txt: line 11: row 9 has 31 cells where the rows above have 32"},
        {"no cells", "\n\r\n", "{dir}/level.txt: holds no cells"},
        {"a column too many", wide,
         "{dir}/level.txt: the floor is 33 x 18 cells, more than 32 x 18"},
        {"no tables", "####\n#DD.\n####\n",
         "{dir}/level.txt: holds no table (a letter from 'a' to 'h')"},
    };
    for (const auto& c : cases) {
        const std::string folder = write("cafe", json_, c.level);
        EXPECT_EQ(load_restaurant(folder, "cafe", true).message, with_dir(c.message, folder))
            << c.name;
    }
}

TEST_F(RestaurantLoadTest, MissingFilesAndBadIdsAreRefused) {
    const std::string folder = write("cafe", json_, level_);
    // restaurant.json stays in place and good, so the missing level is the only thing to report.
    std::filesystem::remove(folder + "/level.txt");
    EXPECT_EQ(load_restaurant(folder, "cafe", true).message,
              folder + "/level.txt: cannot be read (No such file or directory)");
    // With the whole folder missing, restaurant.json is the file named, not level.txt.
    EXPECT_EQ(load_restaurant(folder + "-gone", "cafe", true).message,
              folder + "-gone/restaurant.json: cannot be read (No such file or directory)");
    // level.txt is still missing here, yet the answer is about the id, so the id is judged before
    // that file is. It is the id passed in that counts, as the folder itself is named cafe.
    EXPECT_EQ(load_restaurant(folder, "Cafe", true).message,
              folder +
                  ": \"Cafe\" is not a restaurant id (1 to 32 of a-z, 0-9 and '-', starting with "
                  "a letter)");
}

TEST(RestaurantId, TakesOnlyWhatAFileNameCanHold) {
    // The last two ids sit on either side of the length limit: 26 letters and 6 digits make 32,
    // and one more digit makes 33. Digits and '-' are refused only as the first character.
    const struct {
        const char* id;
        bool ok;
    } cases[] = {
        {"tavolune", true},
        {"late-shift-2", true},
        {"a", true},
        {"", false},
        {"2nd-floor", false},
        {"-cafe", false},
        {"Cafe", false},
        {"cafe bar", false},
        {"cafe/..", false},
        {"café", false},
        {"cafe_bar", false},
        {"abcdefghijklmnopqrstuvwxyz012345", true},  // 32
        {"abcdefghijklmnopqrstuvwxyz0123456", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_restaurant_id(c.id), c.ok) << c.id;
}

TEST_F(RestaurantLoadTest, LeftOutKeysKeepTavolunesValues) {
    // No podium, no zones, no seats, no arrivals at all.
    std::string json = replaced(json_, "\"podium\": [2, 3],", "");
    // The cut starts at the comma before the key, so that no comma is left dangling before the
    // closing brace.
    const std::size_t zones = json.find(",\n    \"zones\"");
    // The + 1 takes the list's own ']' as well, and the brace that closes places stays.
    json.erase(zones, json.find("]\n  },", zones) + 1 - zones);
    const std::size_t seats = json.find(",\n  \"seats\"");
    // Arrivals follow seats, so one cut removes both. The file ends in a brace, a line end, the
    // outer brace and a line end; searching back from size() - 3 passes over the outer brace and
    // finds the one that closes arrivals.
    json.erase(seats, json.rfind('}', json.size() - 3) + 1 - seats);
    const RestaurantLoad load = load_restaurant(write("plain", json, level_), "plain", true);
    ASSERT_TRUE(load) << load.message;
    // The podium does not fall back on Tavolune's (2, 3) but on this restaurant's own door, here
    // (1, 8).
    EXPECT_EQ(load.def->plan.podium, load.def->plan.door);
    EXPECT_TRUE(load.def->plan.zones.empty());
    EXPECT_EQ(load.def->plan.seats, RestaurantPlan().seats);
    const ArrivalProfile today;
    // Compared byte by byte, so a share that is off by the last bit of a float fails too.
    EXPECT_EQ(
        std::memcmp(&load.def->arrivals.group_sizes, &today.group_sizes, sizeof today.group_sizes),
        0);
    EXPECT_EQ(load.def->arrivals.open_tables, today.open_tables);
    EXPECT_EQ(load.def->arrivals.start_interval, today.start_interval);
}

TEST_F(RestaurantLoadTest, ComplainersThatNeverComeNeedNoBigTable) {
    // These are the edits of the refused case with only tables of two; the step set to 0 further
    // down is the one difference, and it is what makes the restaurant playable.
    std::string json = replaced(json_, "\"b\": 4, \"c\": 4", "\"b\": 2, \"c\": 2");
    json = replaced(json, "\"e\": 6, \"f\": 4", "\"e\": 2, \"f\": 2");
    json = replaced(json, "{\"2\": 0.40, \"3\": 0.20, \"4\": 0.25, \"5\": 0.08, \"6\": 0.07}",
                    "{\"2\": 1}");
    json = replaced(json, "\"complainer_step\": 0.06", "\"complainer_step\": 0");
    const RestaurantLoad load = load_restaurant(write("twos", json, level_), "twos", true);
    EXPECT_TRUE(load) << load.message;
}

TEST_F(RestaurantLoadTest, CrLfLineEndsReadAsTheSameRestaurant) {
    std::string crlf;
    // Only the line ends change, each '\n' becoming "\r\n"; the cells stay the same.
    for (char c : level_) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Both are loaded under the id cafe although their folders differ, so the digests can differ
    // only through what was read. Equal digests also show that the folder's path is not part of
    // them.
    const RestaurantLoad lf = load_restaurant(write("lf", json_, level_), "cafe", true);
    const RestaurantLoad dos = load_restaurant(write("crlf", json_, crlf), "cafe", true);
    ASSERT_TRUE(lf && dos) << lf.message << dos.message;
    EXPECT_EQ(lf.def->digest(), dos.def->digest());
}

// A player's folder can hold anything: whatever bytes are changed, the loader answers with a
// restaurant or a message naming the folder, and never throws or reads out of bounds.
TEST_F(RestaurantLoadTest, DamagedFilesAlwaysGetAnAnswer) {
    constexpr int kTries = 1500;
    constexpr std::uint32_t kMultiplier = 1664525u;
    constexpr std::uint32_t kIncrement = 1013904223u;
    const char bytes[] = "{}[],:\"0123456789.-e #.DPBSRabhxz\n";
    // A fixed seed gives the same damaged files on every run, so the number printed with a throw
    // is enough to find that file again.
    std::uint32_t state = 7;
    const auto next = [&state](std::size_t below) {
        // Unsigned arithmetic wraps at 32 bits, which the generator counts on. From 7 the first
        // state is 7 * 1664525 + 1013904223 = 1025555898.
        state = state * kMultiplier + kIncrement;
        // The low 8 bits are dropped because they repeat after short cycles in a generator of this
        // kind. The first state gives 4006077, and 4006077 % 3 is 0, so the first try makes one
        // edit. below must not be 0.
        return static_cast<std::size_t>(state >> 8) % below;
    };
    for (int i = 0; i < kTries; ++i) {
        std::string json = json_;
        std::string level = level_;
        // Even tries damage the profile and odd ones the level, while the other file stays good,
        // so a fault in one cannot hide the handling of the other.
        std::string& target = i % 2 == 0 ? json : level;
        for (int edits = 1 + static_cast<int>(next(3)); edits > 0; --edits) {
            // Overwrites a character and so keeps the length. The - 1 leaves out the zero that
            // ends the string. The right side is evaluated first from C++17 on, which fixes the
            // order of the two draws.
            target[next(target.size())] = bytes[next(sizeof bytes - 1)];
        }
        const std::string folder = write("cafe", json, level);
        // Declared outside the macro so that the result can still be looked at after the call.
        RestaurantLoad load;
        ASSERT_NO_THROW(load = load_restaurant(folder, "cafe", true)) << i;
        // A try may also load: the new character can equal the old one, or the change can leave a
        // playable restaurant. Only a refusal has a message to check.
        if (!load) {
            // With a start of 0, rfind can match only at the very front, so this checks that the
            // message begins with the folder.
            EXPECT_EQ(load.message.rfind(folder, 0), 0u) << load.message;
        }
    }
}

}  // namespace
