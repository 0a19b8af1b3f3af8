#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// Where a pointer press lands on a panel: the box drawn for a part and what the part is. A box
// takes its left and top edges but not its right and bottom ones, so two boxes side by side never
// both claim a point.
template <typename Kind>
struct HitTarget {
    sf::FloatRect box;
    Kind kind{};
    int index = 0;  // which of several alike: a tab, a footer button, a proposal card
    int row = 0;    // the rule row it belongs to, on a screen of rows

    bool contains(sf::Vector2f p) const { return box.contains(p); }
};
