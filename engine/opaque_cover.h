#pragma once

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <optional>
#include <vector>

namespace sf {
class Drawable;
class RectangleShape;
class RenderTarget;
}  // namespace sf

// Filling pixels that a later opaque layer replaces anyway is time thrown away on a software
// renderer: a full-screen background under panels that cover much of it costs far more than
// the parts of it that still show. These find such layers and those parts.

// The rectangle, in view units, that the drawable surely fills with opaque colour: a plain
// rectangle lying square on the view. Nothing when it is anything else.
std::optional<sf::FloatRect> opaque_fill(const sf::Drawable& drawable);

// A plain rectangle lying square on the view, with no outline, that may be drawn in parts: the
// rectangle itself, or null.
const sf::RectangleShape* plain_square_rect(const sf::Drawable& drawable);

// Of the layers after `index`, the opaque fills that overlap the plain rectangle at `index`, cut
// to it and shrunk by a couple of target pixels so that their edges are surely theirs: drawing
// the rectangle's parts outside them gives the same pixels as drawing it whole, since they
// replace whatever lies under them.
std::vector<sf::FloatRect> holes_in(const std::vector<const sf::Drawable*>& layers,
                                    std::size_t index, const sf::RenderTarget& target);

// The rectangle's parts outside the holes (in view units), as triangles in the rectangle's own
// units, to be drawn with its transform. The outer edges use the rectangle's own corners, so
// they fill exactly the pixels the rectangle does, and the parts never overlap.
sf::VertexArray outside_holes(const sf::RectangleShape& rect,
                              const std::vector<sf::FloatRect>& holes);
