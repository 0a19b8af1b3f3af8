#pragma once

#include "engine/draw_batch.h"
#include "engine/layer_tiles.h"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Graphics/View.hpp>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace sf {
class Texture;
}  // namespace sf

// The layers of a screen that stay the same from frame to frame (backgrounds, dimming, panel
// frames, fixed labels), drawn once into a texture and put back every frame, opaque, in one go.
// The software renderer pays for every pixel it fills: a few full-screen layers blended over
// each other every frame cost more than a whole busy service.
//
// The layers are composed on the window itself, in the frame that needs them, and that frame's
// picture is kept: the texture has the window's size and holds exactly the pixels drawing the
// layers straight onto the window makes. It is taken again when the screen says its layers
// changed, the window changes size or the view moves. (Composing in a render texture instead
// would cost the software renderer about twice as much, and more to read back.)
//
// Reading a texture costs the software renderer several times what filling with a plain colour
// does, and most of a screen is plain background and panel. So the composed picture goes back
// in square tiles: a tile of one colour is filled with that colour, only the others are copied
// from the texture; neither blends. Only those others' pixels are kept in the texture, packed
// together.

class StaticLayer {
public:
    StaticLayer();
    ~StaticLayer();
    StaticLayer(const StaticLayer&) = delete;
    StaticLayer& operator=(const StaticLayer&) = delete;

    // The layers in drawing order; they must stay alive until the next `set`. Composes again.
    void set(std::vector<const sf::Drawable*> layers);
    // The same layers, looking the same, rebuilt elsewhere in memory: the picture stays.
    void relocate(std::vector<const sf::Drawable*> layers) { layers_ = std::move(layers); }
    // Something in the layers changed their looks: compose again before the next frame.
    void invalidate() { stale_ = true; }
    // Queues this frame's drawing of the layers: the composed picture, or the layers themselves
    // while composing is off (Renderer::set_composing). Queue it first in the frame: the picture
    // covers the whole window, and a frame that composes keeps whatever the window holds.
    void queue() const;
    // Draws the layers over what the target shows now, everything queued already drawn, and
    // keeps the whole target's picture; false if it could not be kept. The layers are not held.
    bool keep_over(sf::RenderTarget& target, std::vector<const sf::Drawable*> layers);
    // The kept picture over the whole target, pixel for pixel, replacing what it held.
    void put_back(sf::RenderTarget& target) const;
    // Frees the texture; the next frame composes again.
    void release();
    // Memory the composed texture takes, in bytes.
    std::size_t bytes() const;

private:
    // What the draw queue sees: puts the owner's picture back, composing it first when needed.
    class Quad : public sf::Drawable {
    public:
        explicit Quad(StaticLayer& owner) : owner_(owner) {}

    private:
        void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
        StaticLayer& owner_;
    };

    bool fits(const sf::RenderTarget& target) const;
    void compose(sf::RenderTarget& target);
    void draw_alone(sf::RenderTarget& target, std::size_t index) const;
    bool keep(sf::RenderTarget& target);
    bool keep_detail(const TargetPixels& pixels, const std::vector<PixelRect>& rects);

    std::vector<const sf::Drawable*> layers_;
    std::unique_ptr<sf::Texture> texture_;
    // The target's size and view the picture was composed at.
    sf::Vector2u size_;
    sf::View view_;
    bool stale_ = true;
    DrawBatch batch_;
    // The tiles of one colour, and the rest with their place in the texture, in target pixels.
    sf::VertexArray plain_tiles_{sf::Triangles};
    sf::VertexArray detailed_tiles_{sf::Triangles};
    Quad quad_;
};
