#pragma once

#include <SFML/Graphics/Rect.hpp>

// How the layout checks compare the boxes of ink and panels. Ink that merely touches, or
// anti-aliasing a fraction of a pixel over an edge, is no collision.
namespace ink_boxes {

constexpr float kSlack = 0.5f;

inline bool inside(const sf::FloatRect& inner, const sf::FloatRect& outer) {
    return inner.left >= outer.left - kSlack && inner.top >= outer.top - kSlack &&
           inner.left + inner.width <= outer.left + outer.width + kSlack &&
           inner.top + inner.height <= outer.top + outer.height + kSlack;
}

inline bool overlap(const sf::FloatRect& a, const sf::FloatRect& b) {
    return a.left + kSlack < b.left + b.width && b.left + kSlack < a.left + a.width &&
           a.top + kSlack < b.top + b.height && b.top + kSlack < a.top + a.height;
}

inline bool holds_point(const sf::FloatRect& r, float x, float y) {
    return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
}

}  // namespace ink_boxes
