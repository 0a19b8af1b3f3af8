#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/rules/actions.h"

// A named floor area drawn as a tinted rectangle under the tiles.
struct Zone {
    std::string name;
    sf::IntRect rect;  // in tiles: left, top, width, height
    sf::Color color;
};

// Where things are on one restaurant's floor, in tiles, and how many sit at each table. The
// level file is drawn around these. A plan made without a restaurant is Tavolune's, so a floor
// built by a test plays today's room.
struct RestaurantPlan {
    static constexpr int kTableLetters = 8;  // 'a' to 'h'
    static constexpr int kOtherSeats = 2;
    // The edge of a tile in view units: a floor of 32 x 18 tiles fills the 1920 x 1080 view.
    static constexpr float kTilePixels = 60.f;
    // Groups appear just inside the door, a little down and to the left of its centre.
    static constexpr float kArrivalOffsetX = -40.f;
    static constexpr float kArrivalOffsetY = 30.f;

    sf::Vector2<int> door{1, 8};
    sf::Vector2<int> podium{2, 3};
    sf::Vector2<int> bar_work{26, 4};
    sf::Vector2<int> bar_pickup{26, 6};
    sf::Vector2<int> pass_pickup{24, 15};
    sf::Vector2<int> reset_drop{28, 15};
    sf::Vector2<int> manager_start{15, 11};
    // By staff_role_index: Host, Waiter, Runner, Bartender.
    std::array<sf::Vector2<int>, 4> homes{{{4, 3}, {15, 6}, {24, 12}, {26, 3}}};
    // In the order they are offered to waiting groups.
    std::vector<sf::Vector2<int>> queue_spots{{3, 5},  {3, 7}, {3, 9},  {3, 11}, {3, 13},
                                              {3, 15}, {5, 6}, {5, 10}, {5, 14}, {1, 12}};
    std::vector<Zone> zones{
        {"ENTRANCE", {1, 1, 5, 16}, sf::Color(90, 70, 54, 255)},
        {"DINING ROOM", {6, 1, 16, 16}, sf::Color(122, 95, 69, 255)},
        {"BAR", {22, 1, 9, 8}, sf::Color(74, 101, 114, 255)},
        {"PASS", {22, 9, 5, 8}, sf::Color(141, 144, 147, 255)},
        {"RESET", {27, 9, 4, 8}, sf::Color(134, 169, 194, 255)},
    };
    // Seats at the table of each letter 'a' to 'h'.
    std::array<int, kTableLetters> seats{{2, 4, 4, 2, 6, 4, 2, 2}};

    // Where a role waits when idle; the Manager (and anything else) starts at manager_start.
    sf::Vector2<int> home(Role role) const {
        const int index = staff_role_index(role);
        return index >= 0 ? homes[static_cast<std::size_t>(index)] : manager_start;
    }
    // The tile a new group appears on.
    sf::Vector2<int> arrival_tile() const {
        const float x = (door.x + 0.5f) * kTilePixels + kArrivalOffsetX;
        const float y = (door.y + 0.5f) * kTilePixels + kArrivalOffsetY;
        return {static_cast<int>(std::floor(x / kTilePixels)),
                static_cast<int>(std::floor(y / kTilePixels))};
    }
    // A character that marks no table seats the fewest.
    int table_capacity(char letter) const {
        if (letter < 'a' || letter >= 'a' + kTableLetters) return kOtherSeats;
        return seats[static_cast<std::size_t>(letter - 'a')];
    }
};
