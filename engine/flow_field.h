#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>

// Distance from any cell to a goal, read from a whole-grid Dijkstra field computed once per goal
// and cached, so ranking many candidates by distance costs a hash look-up each.
class flow_field {
public:
    // +inf when the goal is not walkable, the from cell lies outside the grid, or the goal cannot
    // be reached from it. The from cell need not be walkable.
    static float distance(sf::Vector2<int> from, sf::Vector2<int> goal);
    // Drops every cached field; the counters are kept.
    static void clear();
    static std::uint32_t lookups();
    static std::uint32_t fields_built();
};
