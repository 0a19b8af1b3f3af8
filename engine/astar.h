#pragma once

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/level_system.h"

// Shortest 8-connected path over the level grid: straight steps cost 1, diagonal steps sqrt(2),
// and a diagonal never cuts the corner of a blocked cell.
class a_star {
public:
    struct Step {
        sf::Vector2<int> delta;
        bool diagonal;
    };
    // The neighbour order both grid searches try; it decides which of equal paths comes back.
    static const std::array<Step, 8> kSteps;
    static constexpr float kDiagonal = 1.4142135f;

    // Cells from start to goal, both included; empty when the goal is not walkable, the start lies
    // outside the grid or nothing connects them; [start] when they are the same cell. The start
    // itself need not be walkable (someone standing at a table still gets a route).
    static std::vector<sf::Vector2<int>> path_find(sf::Vector2<int> start, sf::Vector2<int> goal);
    // +inf for an empty path, 0 for one cell.
    static float path_length(const std::vector<sf::Vector2<int>>& path);
    static float cost_of(int straight, int diagonal);
    static std::uint32_t calls();

    // A diagonal step needs both orthogonal cells walkable, so nobody squeezes between two
    // blocked corners. The target cell itself is the caller's to check.
    // Inline: both searches ask it for every neighbour of every cell they visit.
    static bool corner_clear(sf::Vector2<int> from, const Step& step) {
        if (!step.diagonal) return true;
        return LevelSystem::is_walkable({from.x + step.delta.x, from.y}) &&
               LevelSystem::is_walkable({from.x, from.y + step.delta.y});
    }
};
