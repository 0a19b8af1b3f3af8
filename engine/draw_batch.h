#pragma once

#include <SFML/Graphics/VertexArray.hpp>

#include <cstddef>
#include <unordered_map>

namespace sf {
class Drawable;
class RenderTarget;
class Shape;
class Text;
class Texture;
}  // namespace sf

// Merges consecutive shapes and texts into one draw per texture. The software renderer pays
// far more for changing the bound texture between draws than for the draws themselves, so a
// frame of many small labels and markers costs mostly switches unless they are merged.
//
// The merged vertices are the ones the media library would have drawn for each object, in the
// same order, so the pixels come out the same. Shapes sample the opaque white square every
// font page keeps in its top-left corner, so they can share a draw with text of any size.
class DrawBatch {
public:
    // Draws `drawable` onto `target` with default states, possibly later (at the next flush).
    void draw(sf::RenderTarget& target, const sf::Drawable& drawable);
    // Draws what has been merged so far.
    void flush(sf::RenderTarget& target);
    // Draw calls handed to the target since the last reset: merged batches and objects that
    // could not be merged.
    std::size_t draws() const { return draws_; }
    void reset_draws() { draws_ = 0; }

private:
    bool add_shape(sf::RenderTarget& target, const sf::Shape& shape);
    bool add_text(sf::RenderTarget& target, const sf::Text& text);
    bool shares_with_shapes(const sf::Texture* texture);

    sf::VertexArray vertices_{sf::Triangles};
    // Null while the batch holds only shapes.
    const sf::Texture* texture_ = nullptr;
    // Font page textures checked for their white square. Pages live as long as their font and
    // the square survives the page growing, so one look per texture is enough.
    std::unordered_map<const sf::Texture*, bool> white_square_;
    std::size_t draws_ = 0;
};
