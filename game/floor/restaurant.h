#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

#include "engine/state_digest.h"
#include "game/restaurants/restaurant_plan.h"
#include "game/rules/actions.h"

class GuestGroupComponent;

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
    // Where everything stands on this restaurant's floor; the service sets it before build().
    RestaurantPlan plan;
    std::vector<Table> tables;

    // One table per letter 'a'-'h' found in the loaded level, numbered in letter order, seated
    // as the plan says.
    void build();
    bool has_free_table_for(int guests) const;
    // The smallest free table that fits, the lowest number among equals; null when none.
    Table* find_free_table_for(int guests);
    // What changes during a service: each table open or closed, dirty, taken and reserved.
    void digest(StateDigest& d) const;
};
