/*
 * Small grids are loaded into the shared LevelSystem, and path_find is then checked for its route,
 * its length and its answers to odd starts and goals. Each test loads its grid first, because the
 * search reads whichever level is current. Exact routes are compared where just one is shortest;
 * elsewhere the length and the legality of each step are checked, so any equally short route
 * passes.
 */
#include "engine/astar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/level_system.h"
#include "tests/level/level_fixture.h"

namespace {

using level_test::kMaze;
using level_test::load_rows;
using Path = std::vector<sf::Vector2i>;

// Every step moves to a neighbouring walkable cell and no diagonal squeezes past a blocked corner.
void expect_walkable_steps(const Path& path) {
    // A path of zero or one cells has no steps and passes without a check, so callers must test
    // separately that a route was found.
    for (std::size_t i = 1; i < path.size(); ++i) {
        const sf::Vector2i a = path[i - 1];
        const sf::Vector2i b = path[i];
        const std::string where = "step " + std::to_string(i);
        EXPECT_LE(std::abs(b.x - a.x), 1) << where;
        EXPECT_LE(std::abs(b.y - a.y), 1) << where;
        EXPECT_NE(a, b) << where;
        EXPECT_TRUE(LevelSystem::is_walkable(b)) << where;
        // A step from (0,0) to (1,1) passes between (1,0) and (0,1), and both must be walkable.
        if (a.x != b.x && a.y != b.y) {
            EXPECT_TRUE(LevelSystem::is_walkable({b.x, a.y})) << where << " cuts a corner";
            EXPECT_TRUE(LevelSystem::is_walkable({a.x, b.y})) << where << " cuts a corner";
        }
    }
}

TEST(AStar, OpenGridGoesStraightAlongTheDiagonal) {
    load_rows({"...", "...", "..."});
    const Path path = a_star::path_find({0, 0}, {2, 2});
    EXPECT_EQ(path, (Path{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_NEAR(a_star::path_length(path), 2.828427f, 1e-5f);
}

TEST(AStar, NeverCutsTheCornerOfABlockedCell) {
    // The short way (0,0)-(1,1)-(2,0) brushes the wall at (1,0) twice; only the detour is legal.
    load_rows({".#.", "...", "..."});
    const Path path = a_star::path_find({0, 0}, {2, 0});
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), sf::Vector2i(0, 0));
    EXPECT_EQ(path.back(), sf::Vector2i(2, 0));
    expect_walkable_steps(path);
    // The legal route goes down, twice across and up again: four straight steps and no diagonal.
    EXPECT_FLOAT_EQ(a_star::path_length(path), 4.f);

    // Two walls meeting at a corner seal (0,0) off completely.
    load_rows({".#.", "#..", "..."});
    EXPECT_TRUE(a_star::path_find({0, 0}, {1, 1}).empty());
}

TEST(AStar, FindsTheShortestWayAroundObstacles) {
    load_rows(kMaze);
    const Path path = a_star::path_find({4, 4}, {0, 0});
    expect_walkable_steps(path);
    // Out of the pocket by its only mouth at (6,4), then round either end of the wall: 24 steps.
    EXPECT_EQ(path.back(), sf::Vector2i(0, 0));
    // Leaving the pocket takes 10 steps to (6,4), and 14 more lead home over the top or under the
    // bottom. Every turn wraps a wall, so no diagonal shortens it.
    EXPECT_FLOAT_EQ(a_star::path_length(path), 24.f);
}

TEST(AStar, AnswersForEdgeCasesOfStartAndGoal) {
    load_rows({"..#..", ".a#..", "..#..", "....."});
    struct Case {
        const char* name;
        sf::Vector2i start, goal;
        Path expected;
    };
    // The start may be blocked but must be inside the grid. The goal must be walkable unless it is
    // the start itself, which gives a path of one cell.
    const std::vector<Case> cases = {
        {"same walkable cell", {0, 0}, {0, 0}, {{0, 0}}},
        {"same blocked cell", {2, 1}, {2, 1}, {{2, 1}}},
        {"goal is a wall", {0, 0}, {2, 0}, {}},
        {"goal is a table", {0, 0}, {1, 1}, {}},
        {"goal outside", {0, 0}, {9, 0}, {}},
        {"start outside", {-1, 0}, {0, 0}, {}},
        {"start at a table", {1, 1}, {1, 2}, {{1, 1}, {1, 2}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a_star::path_find(c.start, c.goal), c.expected) << c.name;
    }
}

TEST(AStar, UnreachableGoalGivesAnEmptyPath) {
    load_rows({"..#..", "..#..", "###..", "....."});
    EXPECT_TRUE(a_star::path_find({0, 0}, {4, 3}).empty());
    // A second pair on the same grid does connect, so the empty answer above comes from the walls.
    EXPECT_FALSE(a_star::path_find({3, 0}, {0, 3}).empty());
}

TEST(AStar, CountsEveryCall) {
    load_rows({"...", "..."});
    // The counter runs on across tests, so only the difference is compared.
    const std::uint32_t before = a_star::calls();
    a_star::path_find({0, 0}, {2, 1});
    a_star::path_find({0, 0}, {0, 0});
    a_star::path_find({-5, 0}, {0, 0});
    // Calls that need no search, with equal cells or a start outside, are counted too.
    EXPECT_EQ(a_star::calls(), before + 3);
}

TEST(AStar, PathLengthCountsStraightAndDiagonalSteps) {
    // No path counts as infinitely far, whereas a path of one cell has length 0.
    EXPECT_TRUE(std::isinf(a_star::path_length({})));
    EXPECT_EQ(a_star::path_length({{4, 4}}), 0.f);
    EXPECT_NEAR(a_star::path_length({{0, 0}, {1, 0}, {2, 1}, {3, 2}, {3, 3}}), 2.f + 2 * 1.4142135f,
                1e-6f);
    // Straight steps come first and diagonal ones second: 3 + 2 × 1.4142 = 5.828.
    EXPECT_NEAR(a_star::cost_of(3, 2), 3.f + 2.828427f, 1e-6f);
}

}  // namespace
