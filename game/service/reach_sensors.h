#pragma once

#include "engine/physics.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <set>
#include <vector>

class PhysicsComponent;
class Restaurant;

// Tells whether the Manager stands next to a table or a work station: sensor boxes around every
// table and the four work tiles report, through the physics world's events, which of them the
// Manager's probe overlaps. A grid computation of the same answer is kept as a cross-check.
class ReachSensors {
public:
    struct Entry {
        bool is_table = false;
        int table_number = 0;
        sf::Vector2<int> tile{0, 0};
    };

    // Replaces all sensors with new ones on `body`, the static level body at the world origin.
    void build(const Restaurant& restaurant, PhysicsComponent& body);
    void clear();
    // Reads the sensor events of the last physics step; install it as the step listener.
    void on_step();

    bool table_in_reach(int number) const;
    // `known` is false when no sensor watches the tile; the caller then decides by itself.
    bool tile_in_reach(sf::Vector2<int> tile, bool& known) const;
    // Counts a mismatch when the grid puts a different set of sensors in reach than the events.
    void check_against_grid(sf::Vector2<int> probe_tile, const Restaurant& restaurant);

    // Sensor i stores i + 1 as its user data, so 0 marks shapes that are no reach sensor.
    std::vector<Entry> entries;
    std::set<std::uint64_t> touching;
    ShapeId probe;
    std::uint32_t checks = 0;
    std::uint32_t mismatches = 0;
    std::uint32_t events = 0;

private:
    // What the last check compared; the same again gives the same answer without the walk.
    struct LastCheck {
        bool valid = false;
        sf::Vector2<int> probe_tile{0, 0};
        const Restaurant* restaurant = nullptr;
        std::size_t entries = 0;
        std::set<std::uint64_t> touching;
        bool mismatch = false;
    };

    bool grid_disagrees(sf::Vector2<int> probe_tile, const Restaurant& restaurant) const;
    bool grid_in_reach(const Entry& entry, std::size_t index, sf::Vector2<int> probe_tile,
                       const Restaurant& restaurant) const;

    LastCheck last_;
};
