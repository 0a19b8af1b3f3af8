#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

// Shortest 8-connected path over the level grid: straight steps cost 1, diagonal steps sqrt(2),
// and a diagonal never cuts the corner of a blocked cell.
class a_star {
  public:
    // Cells from start to goal, both included; empty when the goal is not walkable, the start lies
    // outside the grid or nothing connects them; [start] when they are the same cell. The start
    // itself need not be walkable (someone standing at a table still gets a route).
    static std::vector<sf::Vector2<int>> path_find(sf::Vector2<int> start, sf::Vector2<int> goal);
    // +inf for an empty path, 0 for one cell.
    static float path_length(const std::vector<sf::Vector2<int>>& path);
    static float cost_of(int straight, int diagonal);
    static std::uint32_t calls();
};
