#include "engine/flow_field.h"

#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/astar.h"
#include "engine/level_system.h"

namespace {

// Steps of the best path from a cell to the goal; straight == -1 marks a cell it cannot reach.
// Counting steps instead of summing floats keeps equal paths exactly equal.
struct Entry {
    int straight = -1;
    int diagonal = 0;
};
using Field = std::vector<Entry>;

constexpr double kDiagonalExact = 1.4142135623730951;

std::unordered_map<std::uint64_t, std::unique_ptr<Field>> s_fields;
std::uint32_t s_lookups = 0;
std::uint32_t s_built = 0;
// The level revision the cached fields were computed on.
std::uint32_t s_revision = 0;

std::uint64_t key_of(sf::Vector2<int> goal) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(goal.x)) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(goal.y)) << 32);
}

double cost_exact(const Entry& e) { return e.diagonal * kDiagonalExact + e.straight; }

// Dijkstra over the whole grid from the goal. Blocked cells get a distance (a table cell is one
// step from the corridor beside it) but pass none on, so nobody is routed through furniture.
std::unique_ptr<Field> compute_field(sf::Vector2<int> goal) {
    const int width = LevelSystem::get_width();
    const int height = LevelSystem::get_height();
    auto field = std::make_unique<Field>(static_cast<std::size_t>(width) * height);
    std::vector<char> closed(field->size(), 0);
    // Read once: the search asks about every cell and its orthogonal neighbours many times.
    std::vector<char> walkable(field->size(), 0);
    for (std::size_t i = 0; i < walkable.size(); ++i) {
        const int index = static_cast<int>(i);
        walkable[i] = LevelSystem::is_walkable({index % width, index / width});
    }
    using QueueItem = std::pair<double, int>;  // ties go to the smaller cell index
    std::priority_queue<QueueItem, std::vector<QueueItem>, std::greater<QueueItem>> queue;
    const int goal_index = goal.x + goal.y * width;
    (*field)[goal_index] = {0, 0};
    queue.push({0.0, goal_index});

    while (!queue.empty()) {
        const int index = queue.top().second;
        queue.pop();
        if (closed[index]) continue;
        closed[index] = 1;
        if (!walkable[index]) continue;
        const sf::Vector2<int> cell(index % width, index / width);
        const Entry here = (*field)[index];
        for (const a_star::Step& step : a_star::kSteps) {
            const sf::Vector2<int> next = cell + step.delta;
            if (!LevelSystem::is_inside(next)) continue;
            const int next_index = next.x + next.y * width;
            // With both cells inside, the two cells a diagonal passes are inside too.
            if (step.diagonal &&
                !(walkable[next.x + cell.y * width] && walkable[cell.x + next.y * width])) {
                continue;
            }
            if (closed[next_index]) continue;
            Entry candidate = here;
            ++(step.diagonal ? candidate.diagonal : candidate.straight);
            Entry& current = (*field)[next_index];
            const double cost = cost_exact(candidate);
            if (current.straight == -1 || cost_exact(current) > cost) {
                current = candidate;
                queue.push({cost, next_index});
            }
        }
    }
    return field;
}

}  // namespace

float flow_field::distance(sf::Vector2<int> from, sf::Vector2<int> goal) {
    ++s_lookups;
    constexpr float kUnreachable = std::numeric_limits<float>::infinity();
    if (!LevelSystem::is_walkable(goal) || !LevelSystem::is_inside(from)) return kUnreachable;
    // A field from an earlier level would answer for the wrong walls, or read past the end of a
    // smaller grid, so a new level drops the cache even when nobody called clear().
    if (s_revision != LevelSystem::get_revision()) {
        s_fields.clear();
        s_revision = LevelSystem::get_revision();
    }
    auto found = s_fields.find(key_of(goal));
    if (found == s_fields.end()) {
        found = s_fields.emplace(key_of(goal), compute_field(goal)).first;
        ++s_built;
    }
    const Entry& entry = (*found->second)[from.x + from.y * LevelSystem::get_width()];
    if (entry.straight == -1) return kUnreachable;
    return a_star::cost_of(entry.straight, entry.diagonal);
}

void flow_field::clear() { s_fields.clear(); }

std::uint32_t flow_field::lookups() { return s_lookups; }

std::uint32_t flow_field::fields_built() { return s_built; }
