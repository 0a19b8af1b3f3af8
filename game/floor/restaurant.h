#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

#include "engine/state_digest.h"
#include "game/rules/actions.h"

class GuestGroupComponent;

// A named floor area drawn as a tinted rectangle under the tiles.
struct Zone {
    std::string name;
    sf::IntRect rect;  // in tiles: left, top, width, height
    sf::Color color;
};

// The fixed places of the restaurant, in tiles. The level file is drawn around these.
class Layout {
public:
    static const sf::Vector2<int> door;
    static const sf::Vector2<int> podium;
    static const sf::Vector2<int> bar_work;
    static const sf::Vector2<int> bar_pickup;
    static const sf::Vector2<int> pass_pickup;
    static const sf::Vector2<int> reset_drop;
    static const sf::Vector2<int> manager_start;

    // Where a role waits when idle; the Manager (and anything else) starts at manager_start.
    static sf::Vector2<int> home(Role role);
    // Ten spots, in the order they are offered to waiting groups.
    static const std::vector<sf::Vector2<int>>& queue_spots();
    static const std::vector<Zone>& zones();
    static int table_capacity(char letter);
};

struct Table {
    int number = 0;
    char letter = 'a';
    int capacity = 2;
    int min_x = 0;
    int min_y = 0;
    int max_x = 0;
    int max_y = 0;
    sf::Vector2<int> spot;  // the walkable tile below the table's middle, where staff work
    bool open = true;
    bool dirty = false;
    GuestGroupComponent* occupant = nullptr;
    GuestGroupComponent* reserved_for = nullptr;

    // Pixel centre and pixel bounds, without the level offset.
    sf::Vector2<float> centre() const;
    sf::FloatRect bounds() const;
    bool is_free_for(int guests) const;
};

// The tables of the current service. Groups and tasks keep pointers into `tables`, so the list is
// filled once per service by build() and never resized while a service runs.
class Restaurant {
public:
    std::vector<Table> tables;

    // One table per letter 'a'-'h' found in the loaded level, numbered in letter order.
    void build();
    bool has_free_table_for(int guests) const;
    // The smallest free table that fits, the lowest number among equals; null when none.
    Table* find_free_table_for(int guests);
    // What changes during a service: each table open or closed, dirty, taken and reserved.
    void digest(StateDigest& d) const;
};
