#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <string>
#include <vector>

// A restaurant's floor drawn small from its level's cells, one square a cell in the colours of
// the service's floor, centred in `box` at the largest whole-pixel square that fits. One batch
// of quads: built when the card is, drawn as one.
sf::VertexArray floor_sketch(const std::vector<std::string>& rows, const sf::FloatRect& box);

// The side of one cell's square in a sketch of `rows` in `box`.
float sketch_cell_size(const std::vector<std::string>& rows, const sf::FloatRect& box);
