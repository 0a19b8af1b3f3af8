#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sf {
class RenderTarget;
}  // namespace sf

// The pixel rectangle [left, right) x [top, bottom) of a target.
struct PixelRect {
    unsigned left, top, right, bottom;
    unsigned width() const { return right - left; }
    unsigned height() const { return bottom - top; }
};

// A target's pixels as the graphics library keeps them: bottom row first, blue before red. The
// software renderer hands that layout over as a plain copy; any other costs a conversion of
// every pixel. Addressed as the target's pixels, top row first.
class TargetPixels {
public:
    // Reads the whole target; empty when it could not.
    explicit TargetPixels(sf::RenderTarget& target);

    bool empty() const { return !pixels_; }
    sf::Vector2u size() const { return size_; }
    const std::uint8_t* data() const { return pixels_.get(); }
    sf::Color colour(unsigned x, unsigned y) const;
    bool one_colour(const PixelRect& r) const;

private:
    std::uint32_t at(unsigned x, unsigned y) const;
    const std::uint8_t* pixel(unsigned x, unsigned y) const;

    // Not zeroed first: the read fills every byte.
    std::unique_ptr<std::uint8_t[]> pixels_;
    sf::Vector2u size_;
};

// A picture cut into rectangles of square tiles: those of one colour as triangles to fill, the
// others to copy from a texture.
struct LayerTiles {
    sf::VertexArray plain{sf::Triangles};
    std::vector<PixelRect> detailed;
};

// Cuts along the grid of the target's view. Screens place their panels and squares on that grid,
// so their edges fall between tiles and leave the tiles on either side plain.
LayerTiles split_into_tiles(const TargetPixels& pixels, const sf::RenderTarget& target);

// Places the rectangles side by side in rows of at most `width` pixels, tallest first; gives
// each one's top-left corner and the height used.
unsigned pack_rows(const std::vector<PixelRect>& rects, unsigned width,
                   std::vector<sf::Vector2u>& places);
