/*
 * Checks the level grid that LevelSystem keeps in static state, from raw level text through tile
 * lookups and pixel geometry to colours and sprite counts. Tests that load write their text to a
 * temporary file, hand it to load_level and then query the shared grid; failures arrive as thrown
 * std::string values. The grid stays loaded from one test to the next, so a test has to load its
 * own rows before it asks about cells. The last two tests turn to parse, which returns a
 * ParsedLevel value and leaves the loaded grid alone.
 */
#include "engine/level_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/level/level_fixture.h"

namespace {

using level_test::load_rows;
using level_test::write_level;

// Colours and offset outlive a load, so every test starts from none and the origin.
class LevelGrid : public ::testing::Test {
protected:
    void SetUp() override {
        // The loop runs up to and including TableCell, so it relies on TableCell having the
        // highest value of the coloured kinds; a kind numbered above it would carry its colour
        // into the next test.
        for (std::uint32_t t = 0; t <= LevelSystem::TableCell; ++t) {
            LevelSystem::set_color(static_cast<LevelSystem::Tile>(t), sf::Color::Transparent);
        }
        LevelSystem::set_offset({0.f, 0.f});
    }

    // Loads the bytes and returns the message thrown, or "" when the load succeeded.
    static std::string load_error(const std::string& bytes, std::string* path_out = nullptr) {
        const std::string path = write_level(bytes);
        // Handed out before the load, so the caller has the path for its expected message even
        // when the load fails.
        if (path_out) *path_out = path;
        std::string message;
        try {
            LevelSystem::load_level(path, 60.f);
        } catch (const std::string& e) {
            message = e;
        }
        // Runs after a success and after a caught message alike. Only std::string is caught, so an
        // exception of another type fails the test instead of passing as a message.
        std::filesystem::remove(path);
        return message;
    }
};

struct BadFile {
    const char* name;
    std::string bytes;
    std::string message_start;  // followed by the path (and for ragged rows " in " + path)
};

TEST_F(LevelGrid, DamagedFilesFailWithTheirOwnMessage) {
    const std::string row31(31, '.');
    const std::string row30(30, '.');
    const std::vector<BadFile> cases = {
        {"third row short", row31 + "\n" + row31 + "\n" + row30 + "\n", "Ragged row 3 in "},
        {"blank lines do not count as rows", "\n" + row31 + "\n\n" + row31 + "\n\n" + row30 + "\n",
         "Ragged row 3 in "},
        {"short last row without line feed", row31 + "\n" + row31 + "\n" + row30,
         "Can't parse level file: "},
        {"long last row without line feed", "##\n##\n###", "Can't parse level file: "},
        {"empty file", "", "Can't parse level file: "},
        {"only line feeds", "\n\n\r\n\n", "Can't parse level file: "},
    };
    for (const auto& c : cases) {
        std::string path;
        const std::string message = load_error(c.bytes, &path);
        EXPECT_EQ(message, c.message_start + path) << c.name;
    }
}

TEST_F(LevelGrid, MissingFileIsReported) {
    const std::string path = "no/such/folder/level.txt";
    try {
        LevelSystem::load_level(path, 60.f);
        FAIL() << "loading a missing file succeeded";
    } catch (const std::string& e) {
        EXPECT_EQ(e, "Couldn't open level file: " + path);
    }
}

TEST_F(LevelGrid, FailedLoadKeepsThePreviousGridAndSprites) {
    LevelSystem::set_color(LevelSystem::Wall, sf::Color::Red);
    load_rows({"###", "#.#", "#D#"});
    // Only walls have a colour here, so the count is the number of '#' cells: 3 + 2 + 2 = 7. The
    // door is still transparent and adds none.
    const std::size_t sprites = LevelSystem::sprite_count();
    ASSERT_EQ(sprites, 7u);

    // Row 2 is longer than row 1, so this load fails. Had it replaced the grid as it read, the
    // width would now be 2 and the 'D' gone.
    EXPECT_NE(load_error("..\n...\n"), "");
    EXPECT_EQ(LevelSystem::get_width(), 3);
    EXPECT_EQ(LevelSystem::get_height(), 3);
    EXPECT_EQ(LevelSystem::get_char({1, 2}), 'D');
    EXPECT_EQ(LevelSystem::sprite_count(), sprites);
}

TEST_F(LevelGrid, CrLfBlankLinesAndMissingFinalLineFeedReadAlike) {
    const std::vector<std::string> spellings = {
        "#.D\nPBS\nRah\n",
        "#.D\r\nPBS\r\nRah\r\n",
        "\n\n#.D\n\nPBS\nRah",
        "\r\n#.D\r\n\r\nPBS\r\nRah\r\n\r\n",
    };
    const std::vector<LevelSystem::Tile> expected = {
        LevelSystem::Wall,  LevelSystem::Floor,     LevelSystem::Door,
        LevelSystem::Pass,  LevelSystem::Bar,       LevelSystem::Station,
        LevelSystem::Reset, LevelSystem::TableCell, LevelSystem::TableCell};
    for (const auto& bytes : spellings) {
        EXPECT_EQ(load_error(bytes), "") << bytes;
        // A wrong size has to stop the test here, because get_tile throws for cells outside the
        // grid.
        ASSERT_EQ(LevelSystem::get_width(), 3);
        ASSERT_EQ(LevelSystem::get_height(), 3);
        for (int i = 0; i < 9; ++i) {
            // Cell i counts along the rows: i = 5 is column 2, row 1, the 'S' of the second row.
            EXPECT_EQ(LevelSystem::get_tile({i % 3, i / 3}), expected[i]) << "cell " << i;
        }
    }
}

TEST_F(LevelGrid, UnknownCharacterIsFloorAndKeepsItsByte) {
    // Warnings go to stderr and the load summary to stdout, so both are captured, and both
    // captures end before an expectation can print. The 'i' matters because it directly follows
    // 'h', the last table letter.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    load_rows({"#x#", "#i#"});
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(err.find("Warning: Unknown tile 'x' treated as floor"), std::string::npos) << err;
    EXPECT_NE(err.find("Warning: Unknown tile 'i' treated as floor"), std::string::npos) << err;
    EXPECT_NE(out.find(" Loaded. 3x2"), std::string::npos) << out;
    EXPECT_EQ(LevelSystem::get_tile({1, 0}), LevelSystem::Floor);
    EXPECT_EQ(LevelSystem::get_char({1, 0}), 'x');
    EXPECT_TRUE(LevelSystem::is_walkable({1, 1}));
}

TEST_F(LevelGrid, WalkabilityAndOutsideCells) {
    load_rows({"#.D", "PBS", "Rah"});
    // Of the known kinds only floor and door can be walked on. Cells off the grid answer false,
    // and get_char gives '#' for them, whereas get_tile throws.
    const std::vector<std::pair<sf::Vector2i, bool>> cells = {
        {{0, 0}, false},  {{1, 0}, true},  {{2, 0}, true},  {{0, 1}, false},
        {{1, 1}, false},  {{2, 1}, false}, {{0, 2}, false}, {{1, 2}, false},
        {{-1, 0}, false}, {{3, 0}, false}, {{0, 3}, false}, {{0, -1}, false}};
    for (const auto& [cell, walkable] : cells) {
        EXPECT_EQ(LevelSystem::is_walkable(cell), walkable) << cell.x << "," << cell.y;
    }
    EXPECT_EQ(LevelSystem::get_char({-1, 0}), '#');
    EXPECT_EQ(LevelSystem::get_char({1, 3}), '#');
}

TEST_F(LevelGrid, GeometryFollowsTileSizeAndOffset) {
    load_rows({"....", "....", "....", "...."});
    // The centre is the tile's corner plus half a tile: 2 * 60 + 30 = 150 and 3 * 60 + 30 = 210.
    EXPECT_EQ(LevelSystem::get_tile_centre({2, 3}), sf::Vector2f(150.f, 210.f));
    // Positions round down, not towards zero: -1 / 60 has to give column -1, or points just left
    // of the grid would count as column 0.
    EXPECT_EQ(LevelSystem::get_grid_position({-1.f, 0.f}), sf::Vector2i(-1, 0));
    EXPECT_EQ(LevelSystem::get_grid_position({239.9f, 60.f}), sf::Vector2i(3, 1));

    LevelSystem::set_offset({100.f, 50.f});
    EXPECT_EQ(LevelSystem::get_tile_position({1, 1}), sf::Vector2f(160.f, 110.f));
    EXPECT_EQ(LevelSystem::get_grid_position({99.f, 50.f}), sf::Vector2i(-1, 0));
    EXPECT_TRUE(LevelSystem::is_inside(sf::Vector2f(100.f, 50.f)));
    // The right edge is exclusive: 100 + 4 * 60 = 340 is the first x past the grid, while the left
    // edge at 100 is inside.
    EXPECT_FALSE(LevelSystem::is_inside(sf::Vector2f(340.f, 50.f)));
}

TEST_F(LevelGrid, PositionsThatAreNotNumbersLandOutside) {
    load_rows({"..", ".."});
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // Converting any of these values to int is undefined in C++, the finite 3e30 included because
    // it is far beyond the int range, so the answer must not depend on such a cast.
    for (const sf::Vector2f p : {sf::Vector2f(nan, 0.f), sf::Vector2f(0.f, inf),
                                 sf::Vector2f(-inf, 0.f), sf::Vector2f(3e30f, 3e30f)}) {
        EXPECT_FALSE(LevelSystem::is_inside(p)) << p.x << "," << p.y;
    }
}

TEST_F(LevelGrid, OutOfRangeLookupsThrowTheirMessages) {
    load_rows({"...", "..."});
    struct Case {
        sf::Vector2f position;
        std::string message;
    };
    // A position left of or above the grid gets the short message without a cell. Past the right
    // or bottom edge the cell is named: 180 / 60 = 3 gives (3,0), and 125 / 60 rounds down to row
    // 2. get_tile names the cell even when it is negative.
    const std::vector<Case> cases = {
        {{-0.5f, 10.f}, "Tile out of range "},
        {{10.f, -0.5f}, "Tile out of range "},
        {{180.f, 10.f}, "Tile out of range: (3,0)"},
        {{10.f, 125.f}, "Tile out of range: (0,2)"},
    };
    for (const auto& c : cases) {
        try {
            LevelSystem::get_tile_at(c.position);
            ADD_FAILURE() << "no throw at " << c.position.x << "," << c.position.y;
        } catch (const std::string& e) {
            EXPECT_EQ(e, c.message);
        }
    }
    try {
        LevelSystem::get_tile({-1, 5});
        ADD_FAILURE() << "no throw";
    } catch (const std::string& e) {
        EXPECT_EQ(e, "Tile out of range: (-1,5)");
    }
}

TEST_F(LevelGrid, FindsCellsInRowMajorOrder) {
    load_rows({".a#", "#.a", "a#."});
    // The order is by row, then by column. Going column by column would put (0,1) first and (2,0)
    // last, so the vectors compare order as well as content.
    const std::vector<sf::Vector2i> walls = {{2, 0}, {0, 1}, {1, 2}};
    const std::vector<sf::Vector2i> letters = {{1, 0}, {2, 1}, {0, 2}};
    EXPECT_EQ(LevelSystem::find_tiles(LevelSystem::Wall), walls);
    EXPECT_EQ(LevelSystem::find_chars('a'), letters);
    EXPECT_TRUE(LevelSystem::find_chars('z').empty());
}

TEST_F(LevelGrid, SpritesCoverOnlyColouredKinds) {
    load_rows({"##.", "#.D"});
    EXPECT_EQ(LevelSystem::sprite_count(), 0u);
    EXPECT_EQ(LevelSystem::get_color(LevelSystem::Door), sf::Color(0, 0, 0, 0));
    // A kind that was never given a colour reads as transparent. It is asked for twice so that a
    // first lookup that changed the stored colours would show in the second.
    const auto never_coloured = static_cast<LevelSystem::Tile>(99);
    EXPECT_EQ(LevelSystem::get_color(never_coloured), sf::Color(0, 0, 0, 0));
    EXPECT_EQ(LevelSystem::get_color(never_coloured), sf::Color(0, 0, 0, 0));
    LevelSystem::set_color(LevelSystem::Wall, sf::Color(38, 32, 28));
    EXPECT_EQ(LevelSystem::sprite_count(), 3u);
    LevelSystem::set_color(LevelSystem::Door, sf::Color(214, 178, 94));
    EXPECT_EQ(LevelSystem::sprite_count(), 4u);
    // Alpha 0 counts as no colour: the three wall sprites go and the door's one remains. The count
    // follows set_color without another load.
    LevelSystem::set_color(LevelSystem::Wall, sf::Color(38, 32, 28, 0));
    EXPECT_EQ(LevelSystem::sprite_count(), 1u);
}

// The grammar on its own: a restaurant's level is checked before anything loads it.
TEST_F(LevelGrid, ParsingBytesTouchesNoLoadedGrid) {
    ASSERT_EQ(load_error("###\n#D#\n"), "");
    const std::uint32_t revision = LevelSystem::get_revision();
    const ParsedLevel level = LevelSystem::parse("\n.a.x\r\n\n#DD#\n");
    EXPECT_EQ(LevelSystem::get_revision(), revision);
    EXPECT_EQ(LevelSystem::get_width(), 3);
    ASSERT_TRUE(level.ok());
    EXPECT_EQ(level.width, 4);
    EXPECT_EQ(level.height, 2);
    // Blank lines are no rows, but the rows keep the lines an editor shows them on.
    EXPECT_EQ(level.row_lines, (std::vector<int>{2, 4}));
    EXPECT_EQ(level.char_at({3, 0}), 'x');
    EXPECT_TRUE(level.walkable({3, 0}));  // an unknown character is floor
    EXPECT_FALSE(level.walkable({1, 0}));
    EXPECT_TRUE(level.walkable({1, 1}));
    EXPECT_FALSE(level.walkable({4, 1}));
    EXPECT_EQ(level.char_at({-1, 0}), '#');
}

TEST_F(LevelGrid, ParsingNamesTheFirstRaggedRowAndItsLine) {
    const struct {
        const char* bytes;
        ParsedLevel::Fault fault;
        int row;
        int line;
        int cells;
        bool unterminated;
    } cases[] = {
        {"###\n\n##\n###\n", ParsedLevel::Fault::RaggedRow, 2, 3, 2, false},
        {"###\n###\n####", ParsedLevel::Fault::RaggedRow, 3, 3, 4, true},
        {"\n\r\n", ParsedLevel::Fault::NoCells, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        const ParsedLevel level = LevelSystem::parse(c.bytes);
        EXPECT_EQ(level.fault, c.fault) << c.bytes;
        EXPECT_EQ(level.fault_row, c.row) << c.bytes;
        EXPECT_EQ(level.fault_line, c.line) << c.bytes;
        EXPECT_EQ(level.fault_cells, c.cells) << c.bytes;
        EXPECT_EQ(level.fault_unterminated, c.unterminated) << c.bytes;
    }
}

}  // namespace
