#pragma once

#include <SFML/System/Vector2.hpp>

#include <functional>
#include <vector>

// A wall box in pixels: its size and its centre.
struct LevelBox {
    sf::Vector2f size;
    sf::Vector2f centre;
};

// As few boxes as cover the blocked tiles: each horizontal run of blocked tiles is a strip, and a
// strip repeated with exactly the same columns on the rows below grows into one rectangle. Four
// walls just outside the grid close it. Merging only ever joins identical columns, so an L-shaped
// wall is two boxes or more.
std::vector<LevelBox> level_boxes(int width, int height,
                                  const std::function<bool(sf::Vector2<int>)>& walkable,
                                  float tile);
