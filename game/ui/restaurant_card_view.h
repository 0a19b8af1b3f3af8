#pragma once

#include "game/ui/restaurant_card.h"
#include "game/display/screen_parts.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cstddef>
#include <string>

// The drawing of the cards of one page: their frames and labels in `parts`, their floors in one
// batch of quads and their stars in one batch of triangles, all built when the page is.
struct CardPageView {
    ScreenParts parts;
    sf::VertexArray floors{sf::Quads};
    sf::VertexArray stars{sf::Triangles};

    void clear();
    // Adds `card` in `box`; `target_in_force` (or -1) is the target the next service plays to.
    void add(const RestaurantCard& card, const sf::FloatRect& box, int target_in_force);

private:
    void add_heading(const RestaurantCard& card, const sf::FloatRect& box);
    void add_lines(const std::string& text, std::size_t columns, std::size_t rows, unsigned size,
                   const sf::Color& colour, const sf::FloatRect& box);
    void add_floor(const RestaurantCard& card, const sf::FloatRect& box);
    void add_targets(const RestaurantCard& card, const sf::FloatRect& box, int target_in_force);
    void add_standing(const RestaurantCard& card, const sf::FloatRect& box);
};

// Where a card's floor is drawn inside its box.
sf::FloatRect card_floor_box(const sf::FloatRect& card);
