/*
 * Checks how a tile grid is turned into few rectangular boxes plus four walls around the outside.
 * Small maps drawn as text go through boxes_of, which hands level_boxes a walkability test and the
 * tile size. The parameterised cases pin how many boxes remain after merging, and the later tests
 * pin their pixel sizes and centres. The tests rely on the inner boxes coming first in the result
 * and the outer walls last.
 */
#include "game/service/level_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float kTile = 60.f;
constexpr std::size_t kOuterWalls = 4;

// '#' is blocked, anything else walkable.
std::vector<LevelBox> boxes_of(const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size());
    // The width comes from the first row, so the map needs at least one row and all rows must be
    // equally long.
    const int w = static_cast<int>(rows[0].size());
    return level_boxes(
        w, h, [&](sf::Vector2<int> t) { return rows[t.y][t.x] != '#'; }, kTile);
}

struct BoxCase {
    const char* name;
    std::vector<std::string> rows;
    std::size_t inner_boxes;
};

class LevelBoxCount : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LevelBoxCount, MergesOnlyIdenticalColumnsOnConsecutiveRows) {
    const auto boxes = boxes_of(GetParam().rows);
    EXPECT_EQ(boxes.size(), GetParam().inner_boxes + kOuterWalls);
}

// A run of blocked tiles joins the one above only when both cover the same columns: "l_shape"
// merges its two single tiles, but the full bottom row starts a second box.
INSTANTIATE_TEST_SUITE_P(Levels, LevelBoxCount,
                         ::testing::Values(BoxCase{"solid", {"####", "####", "####"}, 1},
                                           BoxCase{"widening", {"..####..", "..#####."}, 2},
                                           BoxCase{"same_columns", {"..####..", "..####.."}, 1},
                                           BoxCase{
                                               "two_columns", {"##..##", "##..##", "##..##"}, 2},
                                           BoxCase{"l_shape", {"#...", "#...", "####"}, 2},
                                           BoxCase{"gap_breaks_column", {"##", "..", "##"}, 2},
                                           BoxCase{"empty", {"....", "...."}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelBoxes, MergedBoxSpansItsRowsInPixels) {
    const auto boxes = boxes_of({"..####..", "..####..", "........"});
    ASSERT_EQ(boxes.size(), 1 + kOuterWalls);
    // Columns 2 to 5 span x from 120 to 360 and two rows span y from 0 to 120, hence 240 x 120
    // centred on (240, 60).
    EXPECT_EQ(boxes[0].size, sf::Vector2f(240.f, 120.f));
    EXPECT_EQ(boxes[0].centre, sf::Vector2f(240.f, 60.f));
}

TEST(LevelBoxes, OuterWallsSitJustOutsideTheGrid) {
    const auto boxes = boxes_of({"...", "..."});  // 3 x 2 tiles: 180 x 120 pixels
    ASSERT_EQ(boxes.size(), kOuterWalls);
    EXPECT_EQ(boxes[0].centre, sf::Vector2f(-30.f, 60.f));  // left
    EXPECT_EQ(boxes[1].centre, sf::Vector2f(210.f, 60.f));  // right
    EXPECT_EQ(boxes[2].centre, sf::Vector2f(90.f, -30.f));  // top
    EXPECT_EQ(boxes[3].centre, sf::Vector2f(90.f, 150.f));  // bottom
    EXPECT_EQ(boxes[0].size, sf::Vector2f(60.f, 120.f));
    EXPECT_EQ(boxes[2].size, sf::Vector2f(180.f, 60.f));
}

}  // namespace
