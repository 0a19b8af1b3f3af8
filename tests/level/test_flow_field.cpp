#include "engine/flow_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/astar.h"
#include "engine/level_system.h"
#include "tests/level/level_fixture.h"

namespace {

using level_test::kMaze;
using level_test::load_rows;

class FlowField : public ::testing::Test {
protected:
    void SetUp() override { flow_field::clear(); }
};

TEST_F(FlowField, DistancesMatchTheShortestPaths) {
    load_rows(kMaze);
    const sf::Vector2i goal{0, 0};
    for (int y = 0; y < LevelSystem::get_height(); ++y) {
        for (int x = 0; x < LevelSystem::get_width(); ++x) {
            if (!LevelSystem::is_walkable({x, y})) continue;
            const float by_path = a_star::path_length(a_star::path_find({x, y}, goal));
            EXPECT_NEAR(flow_field::distance({x, y}, goal), by_path, 1e-4f) << x << "," << y;
        }
    }
}

TEST_F(FlowField, BlockedCellsGetADistanceButPassNoneOn) {
    // Row 1 is a long table: its cells are one step from the corridor above, and the corridor
    // below is only reachable round the right end, never through the table.
    load_rows({
        ".....",
        "aaaa.",
        ".....",
        "####.",
        "..#..",
    });
    const sf::Vector2i goal{0, 0};
    EXPECT_FLOAT_EQ(flow_field::distance({0, 1}, goal), 1.f);
    EXPECT_FLOAT_EQ(flow_field::distance({3, 1}, goal), 4.f);
    EXPECT_FLOAT_EQ(flow_field::distance({0, 2}, goal), 10.f);
    EXPECT_TRUE(std::isinf(flow_field::distance({0, 4}, goal))) << "walled-off pocket";
    EXPECT_TRUE(std::isinf(flow_field::distance({1, 4}, goal))) << "walled-off pocket";
}

TEST_F(FlowField, NoCornerCuttingAndNoAnswerForBadGoalsOrOutsideCells) {
    load_rows({".#.", "#..", "..."});
    // (0,0) is sealed off by two walls meeting at a corner, in both directions.
    EXPECT_TRUE(std::isinf(flow_field::distance({0, 0}, {1, 1})));
    EXPECT_TRUE(std::isinf(flow_field::distance({1, 1}, {0, 0})));
    EXPECT_FLOAT_EQ(flow_field::distance({1, 0}, {1, 1}), 1.f) << "a wall beside the goal";
    EXPECT_TRUE(std::isinf(flow_field::distance({2, 2}, {1, 0}))) << "goal is a wall";
    EXPECT_TRUE(std::isinf(flow_field::distance({2, 2}, {5, 5}))) << "goal outside";
    EXPECT_TRUE(std::isinf(flow_field::distance({-1, 2}, {2, 2}))) << "from outside";
    EXPECT_FLOAT_EQ(flow_field::distance({2, 2}, {2, 2}), 0.f);
}

TEST_F(FlowField, OneFieldPerGoalUntilCleared) {
    load_rows({"....", "....", "...."});
    const std::uint32_t built = flow_field::fields_built();
    const std::uint32_t lookups = flow_field::lookups();
    flow_field::distance({0, 0}, {3, 2});
    flow_field::distance({1, 2}, {3, 2});
    EXPECT_EQ(flow_field::fields_built(), built + 1);
    flow_field::distance({0, 0}, {0, 1});
    EXPECT_EQ(flow_field::fields_built(), built + 2);
    flow_field::distance({0, 0}, {3, 2});
    EXPECT_EQ(flow_field::fields_built(), built + 2);

    flow_field::clear();
    flow_field::distance({0, 0}, {3, 2});
    EXPECT_EQ(flow_field::fields_built(), built + 3);
    EXPECT_EQ(flow_field::lookups(), lookups + 5);
}

TEST_F(FlowField, ANewLevelNeverAnswersFromTheOldOnesFields) {
    load_rows({"....", "....", "...."});
    EXPECT_FLOAT_EQ(flow_field::distance({0, 0}, {3, 0}), 3.f);
    // Same goal on a level where a wall now stands in the way, and no clear() in between.
    load_rows({"..#.", "..#.", "...."});
    EXPECT_NEAR(flow_field::distance({0, 0}, {3, 0}), a_star::cost_of(5, 1), 1e-5f);
    // A larger grid must not read a smaller grid's field either.
    load_rows({"......", "......", "......", "......"});
    EXPECT_FLOAT_EQ(flow_field::distance({0, 3}, {3, 3}), 3.f);
}

}  // namespace
