/*
 * Runs A* over flat arrays indexed by cell and prices finished paths by counting their steps.
 * path_find repeatedly takes the open node with the lowest f, closes its cell and offers cheaper
 * routes to the neighbours; when the goal itself is taken, trace_back follows the parent links
 * home. The arrays live for one call, while the call counter persists between calls.
 */
#include "engine/astar.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/level_system.h"

const std::array<a_star::Step, 8> a_star::kSteps{{{{1, 0}, false},
                                                  {{-1, 0}, false},
                                                  {{0, 1}, false},
                                                  {{0, -1}, false},
                                                  {{1, 1}, true},
                                                  {{1, -1}, true},
                                                  {{-1, 1}, true},
                                                  {{-1, -1}, true}}};

namespace {

std::uint32_t s_calls = 0;
// The octile heuristic's saving per diagonal move, sqrt(2) - 2.
constexpr float kOctileSaving = -0.58578646f;

int index_of(sf::Vector2<int> cell, int width) { return cell.x + cell.y * width; }

struct OpenNode {
    sf::Vector2<int> cell;
    float g;
    float f;
};

// Orders the heap so the node with the lowest f is on top.
bool later(const OpenNode& a, const OpenNode& b) { return a.f > b.f; }

// Octile distance: exact on an empty grid, so it never overestimates.
float heuristic(sf::Vector2<int> c, sf::Vector2<int> goal) {
    // For dx = 3 and dy = 1 this gives 4 - 0.586 = 3.414: two straight steps and one diagonal.
    const int dx = std::abs(goal.x - c.x);
    const int dy = std::abs(goal.y - c.y);
    return static_cast<float>(dx + dy) + kOctileSaving * std::min(dx, dy);
}

std::vector<sf::Vector2<int>> trace_back(const std::vector<int>& came_from, int goal_index,
                                         int width) {
    std::vector<sf::Vector2<int>> path;
    // The start keeps parent -1, which ends the walk; 0 could not, being a real cell's index. With
    // width 10, index 23 unpacks to (3, 2).
    for (int i = goal_index; i != -1; i = came_from[i]) path.emplace_back(i % width, i / width);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

std::vector<sf::Vector2<int>> a_star::path_find(sf::Vector2<int> start, sf::Vector2<int> goal) {
    ++s_calls;
    // Must precede the indexing below, since the start's index is used to write into g.
    if (!LevelSystem::is_inside(start)) return {};
    // Someone already standing on the goal has arrived, even on a blocked cell (a seat, a
    // counter), so this answer comes before the goal's walkability is checked.
    if (start == goal) return {start};
    if (!LevelSystem::is_walkable(goal)) return {};

    const int width = LevelSystem::get_width();
    const std::size_t cells = static_cast<std::size_t>(width) * LevelSystem::get_height();
    std::vector<float> g(cells, std::numeric_limits<float>::infinity());
    std::vector<int> came_from(cells, -1);
    std::vector<char> closed(cells, 0);
    const int goal_index = index_of(goal, width);
    g[index_of(start, width)] = 0.f;

    std::vector<OpenNode> open{{start, 0.f, heuristic(start, goal)}};
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), later);
        const OpenNode node = open.back();
        open.pop_back();
        const int index = index_of(node.cell, width);
        // A cell is pushed again whenever a cheaper route to it turns up, and the older entries
        // stay in the heap. The cheapest surfaces first, so later ones are dropped here.
        if (closed[index]) continue;
        // Tested on removal, not on insertion: when the goal is first pushed, a cheaper route to
        // it may still be open.
        if (index == goal_index) return trace_back(came_from, goal_index, width);
        closed[index] = 1;
        for (const Step& step : kSteps) {
            const sf::Vector2<int> next = node.cell + step.delta;
            if (!LevelSystem::is_walkable(next) || !corner_clear(node.cell, step)) continue;
            const int next_index = index_of(next, width);
            if (closed[next_index]) continue;
            const float candidate = node.g + (step.diagonal ? kDiagonal : 1.f);
            // Strictly less, so among equal routes the first one found keeps its parent.
            if (candidate < g[next_index]) {
                g[next_index] = candidate;
                came_from[next_index] = index;
                open.push_back({next, candidate, candidate + heuristic(next, goal)});
                std::push_heap(open.begin(), open.end(), later);
            }
        }
    }
    return {};
}

float a_star::path_length(const std::vector<sf::Vector2<int>>& path) {
    if (path.empty()) return std::numeric_limits<float>::infinity();
    int straight = 0;
    int diagonal = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        // A repeated cell shares both axes and counts as a straight step. The path (0,0), (1,0),
        // (2,1) has one straight and one diagonal, about 2.414.
        const bool shares_axis = path[i].x == path[i - 1].x || path[i].y == path[i - 1].y;
        ++(shares_axis ? straight : diagonal);
    }
    return cost_of(straight, diagonal);
}

float a_star::cost_of(int straight, int diagonal) { return diagonal * kDiagonal + straight; }

std::uint32_t a_star::calls() { return s_calls; }
