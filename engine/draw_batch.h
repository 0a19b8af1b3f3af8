#pragma once

#include <SFML/Graphics/VertexArray.hpp>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace sf {
class Drawable;
class RenderTarget;
class Shape;
class Text;
class Texture;
}  // namespace sf

// A shape reaching over more pixels than this is drawn without a texture. Sampling the white
// square costs the software renderer a texture look-up per pixel, which over a dimming layer or
// a bar across the screen costs far more than the draw of its own it needs instead.
constexpr float kWideShapePixels = 128.f * 128.f;

// Merges shapes and texts into one draw per texture. The software renderer pays far more for
// changing the bound texture between draws than for the draws themselves, so a frame of many
// small labels and markers costs mostly switches unless they are merged.
//
// The merged vertices are the ones the media library would have drawn for each object, so the
// pixels come out the same. Shapes sample the opaque white square every font page keeps in its
// top-left corner, so they can share a draw with text of any size.
//
// An object may also join an earlier draw of its texture, ahead of draws queued between, when it
// covers none of their pixels: draws that do not overlap can be swapped without changing a pixel.
class DrawBatch {
public:
    // Draws `drawable` onto `target` with default states, possibly later (at the next flush).
    void draw(sf::RenderTarget& target, const sf::Drawable& drawable);
    // Draws what has been merged so far, in order.
    void flush(sf::RenderTarget& target);
    // Draw calls handed to the target since the last reset: merged batches and objects that
    // could not be merged.
    std::size_t draws() const { return draws_; }
    void reset_draws() { draws_ = 0; }

    // An axis-aligned box in clip space.
    struct Box {
        float left, top, right, bottom;
        bool overlaps(const Box& other) const;
        void grow_to(const Box& other);
    };

private:
    struct Batch {
        // Null while the batch holds only shapes.
        const sf::Texture* texture = nullptr;
        // Holds a shape too wide to sample the white square at every pixel: stays untextured.
        bool wide = false;
        sf::VertexArray vertices{sf::Triangles};
        // Every pixel the batch may touch lies inside.
        Box bounds{};
        // Its objects' own boxes: objects far apart on a page leave most of the box between
        // them free for others to pass through.
        std::vector<Box> parts;
        bool overlaps(const Box& box) const;
        void cover(const Box& box);
    };

    bool add_shape(sf::RenderTarget& target, const sf::Shape& shape);
    bool add_text(sf::RenderTarget& target, const sf::Text& text);
    // Moves the pending object's vertices into the newest batch they may join.
    void place_pending(sf::RenderTarget& target, const sf::Texture* texture);
    bool accepts(const Batch& batch, const sf::Texture* texture, bool wide);
    bool shares_with_shapes(const sf::Texture* texture);
    Batch& open_batch();

    // One object's vertices, before they find their batch.
    sf::VertexArray pending_{sf::Triangles};
    // The frame's batches in drawing order; only the first `open_` are in use, the rest keep
    // their storage for the next frame.
    std::vector<Batch> batches_;
    std::size_t open_ = 0;
    // Font page textures checked for their white square. Pages live as long as their font and
    // the square survives the page growing, so one look per texture is enough.
    std::unordered_map<const sf::Texture*, bool> white_square_;
    std::size_t draws_ = 0;
};
