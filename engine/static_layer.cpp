#include "engine/static_layer.h"

#include "engine/renderer.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kBytesPerPixel = 4;
// The tiles' side in view units. Screens place their panels and squares on this grid, so
// their edges fall between tiles and leave the tiles on either side plain.
constexpr float kTileSide = 10.f;

bool same_view(const sf::View& a, const sf::View& b) {
    return a.getCenter() == b.getCenter() && a.getSize() == b.getSize() &&
           a.getRotation() == b.getRotation() && a.getViewport() == b.getViewport();
}

// Shapes and vertex arrays fill large areas: drawn on their own they need no texture look-up,
// which in a merged draw they would.
bool fills_area(const sf::Drawable& drawable) {
    return dynamic_cast<const sf::Shape*>(&drawable) != nullptr ||
           dynamic_cast<const sf::VertexArray*>(&drawable) != nullptr;
}

// A plain shape whose every pixel is opaque replaces what lies under it, so blending it would
// only cost time: with an alpha of 255 the blend gives the shape's own colour.
bool opaque_shape(const sf::Drawable& drawable) {
    const auto* shape = dynamic_cast<const sf::Shape*>(&drawable);
    if (shape == nullptr || shape->getTexture() != nullptr) return false;
    if (shape->getFillColor().a != 255) return false;
    return shape->getOutlineThickness() == 0.f || shape->getOutlineColor().a == 255;
}

// The target's pixels, top row first (the graphics library hands them bottom row first).
std::vector<sf::Uint8> read_pixels(sf::RenderTarget& target) {
    const sf::Vector2u size = target.getSize();
    const std::size_t row = std::size_t(size.x) * kBytesPerPixel;
    std::vector<sf::Uint8> pixels(row * size.y);
    if (pixels.empty() || !target.setActive(true)) return {};
    glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    sf::Uint8* data = pixels.data();
    for (unsigned y = 0; y < size.y / 2; ++y) {
        std::swap_ranges(data + row * y, data + row * (y + 1), data + row * (size.y - 1 - y));
    }
    return pixels;
}

// The pixel rectangle [left, right) x [top, bottom) of the target.
struct PixelRect {
    unsigned left, top, right, bottom;
};

class Picture {
public:
    Picture(const std::vector<sf::Uint8>& pixels, unsigned width)
        : pixels_(pixels), width_(width) {}

    std::uint32_t at(unsigned x, unsigned y) const {
        std::uint32_t value;
        std::memcpy(&value, pixels_.data() + (std::size_t(y) * width_ + x) * kBytesPerPixel,
                    sizeof value);
        return value;
    }

    sf::Color colour(unsigned x, unsigned y) const {
        const sf::Uint8* p = pixels_.data() + (std::size_t(y) * width_ + x) * kBytesPerPixel;
        return {p[0], p[1], p[2], p[3]};
    }

    bool one_colour(const PixelRect& r) const {
        const std::uint32_t first = at(r.left, r.top);
        for (unsigned y = r.top; y < r.bottom; ++y) {
            for (unsigned x = r.left; x < r.right; ++x) {
                if (at(x, y) != first) return false;
            }
        }
        return true;
    }

private:
    const std::vector<sf::Uint8>& pixels_;
    unsigned width_;
};

// Two triangles over the rectangle; a detailed tile reads the texture at its own pixels.
void append_rect(sf::VertexArray& out, const PixelRect& r, sf::Color colour, bool textured) {
    const sf::Vector2f corners[4] = {{static_cast<float>(r.left), static_cast<float>(r.top)},
                                     {static_cast<float>(r.right), static_cast<float>(r.top)},
                                     {static_cast<float>(r.right), static_cast<float>(r.bottom)},
                                     {static_cast<float>(r.left), static_cast<float>(r.bottom)}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        out.append(sf::Vertex(corners[i], colour, textured ? corners[i] : sf::Vector2f()));
    }
}

// The pixel edges of the tile grid along one axis: the grid lines of the view where they land
// on the target, and the target's own edges.
std::vector<unsigned> tile_edges(const sf::RenderTarget& target, bool across) {
    const sf::View& view = target.getView();
    const sf::IntRect port = target.getViewport(view);
    const float extent = across ? view.getSize().x : view.getSize().y;
    const float first = static_cast<float>(across ? port.left : port.top);
    const float pixels = static_cast<float>(across ? port.width : port.height);
    const unsigned limit = across ? target.getSize().x : target.getSize().y;
    std::vector<unsigned> edges{0, limit};
    for (float d = 0.f; d <= extent; d += kTileSide) {
        // A shape's edge fills the pixels whose centres it passes: the pixel boundary nearest to
        // it is where its colour starts.
        const long at = std::lround(first + d / extent * pixels);
        if (at > 0 && static_cast<unsigned long>(at) < limit) {
            edges.push_back(static_cast<unsigned>(at));
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// A rectangle of tiles of one kind, grown right along a row and then down over rows that
// repeat it.
struct TileRun {
    PixelRect rect;
    bool plain;
    sf::Color colour;
    bool continues(const TileRun& above) const {
        return above.rect.left == rect.left && above.rect.right == rect.right &&
               above.rect.bottom == rect.top && above.plain == plain && above.colour == colour;
    }
};

std::vector<TileRun> row_runs(const Picture& picture, const std::vector<unsigned>& columns,
                              unsigned top, unsigned bottom) {
    std::vector<TileRun> runs;
    for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
        const PixelRect tile{columns[i], top, columns[i + 1], bottom};
        const bool plain = picture.one_colour(tile);
        const sf::Color colour = plain ? picture.colour(tile.left, top) : sf::Color::White;
        if (!runs.empty() && runs.back().plain == plain && runs.back().colour == colour) {
            runs.back().rect.right = tile.right;
        } else {
            runs.push_back({tile, plain, colour});
        }
    }
    return runs;
}

}  // namespace

StaticLayer::StaticLayer() : quad_(*this) {}

StaticLayer::~StaticLayer() = default;

void StaticLayer::set(std::vector<const sf::Drawable*> layers) {
    layers_ = std::move(layers);
    stale_ = true;
}

void StaticLayer::queue() const {
    if (Renderer::composing()) {
        Renderer::queue(&quad_);
        return;
    }
    for (const sf::Drawable* layer : layers_) Renderer::queue(layer);
}

void StaticLayer::release() {
    texture_.reset();
    plain_tiles_.clear();
    detailed_tiles_.clear();
    stale_ = true;
}

std::size_t StaticLayer::bytes() const {
    if (!texture_) return 0;
    const sf::Vector2u size = texture_->getSize();
    return std::size_t(size.x) * size.y * kBytesPerPixel;
}

void StaticLayer::Quad::draw(sf::RenderTarget& target, sf::RenderStates) const {
    if (owner_.stale_ || !owner_.fits(target)) {
        owner_.compose(target);  // leaves the layers drawn on the target
    } else {
        owner_.put_back(target);
    }
}

bool StaticLayer::fits(const sf::RenderTarget& target) const {
    return texture_ && texture_->getSize() == target.getSize() &&
           same_view(view_, target.getView());
}

// Draws the layers onto the freshly cleared target and keeps what they made.
void StaticLayer::compose(sf::RenderTarget& target) {
    for (const sf::Drawable* layer : layers_) {
        if (fills_area(*layer)) {
            batch_.flush(target);
            target.draw(*layer, opaque_shape(*layer) ? sf::BlendNone : sf::BlendAlpha);
        } else {
            batch_.draw(target, *layer);
        }
    }
    batch_.flush(target);
    keep(target);  // or try again next frame
}

bool StaticLayer::keep_over(sf::RenderTarget& target, std::vector<const sf::Drawable*> layers) {
    layers_ = std::move(layers);
    compose(target);
    layers_.clear();
    return !stale_;
}

bool StaticLayer::keep(sf::RenderTarget& target) {
    const sf::Vector2u size = target.getSize();
    const std::vector<sf::Uint8> picture = read_pixels(target);
    if (picture.empty()) return false;
    if (!texture_ || texture_->getSize() != size) {
        texture_ = std::make_unique<sf::Texture>();
        if (!texture_->create(size.x, size.y)) {
            texture_.reset();
            return false;
        }
    }
    texture_->update(picture.data());
    view_ = target.getView();
    split_into_tiles(picture, size, target);
    stale_ = false;
    return true;
}

// Joins neighbouring tiles of one colour, or with detail, into as few rectangles as it can.
void StaticLayer::split_into_tiles(const std::vector<sf::Uint8>& pixels, sf::Vector2u size,
                                   const sf::RenderTarget& target) {
    plain_tiles_.clear();
    detailed_tiles_.clear();
    const Picture picture(pixels, size.x);
    const std::vector<unsigned> columns = tile_edges(target, true);
    const std::vector<unsigned> rows = tile_edges(target, false);
    std::vector<TileRun> open;
    const auto close = [this](const TileRun& run) {
        append_rect(run.plain ? plain_tiles_ : detailed_tiles_, run.rect, run.colour, !run.plain);
    };
    for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
        std::vector<TileRun> runs = row_runs(picture, columns, rows[j], rows[j + 1]);
        // Both rows run left to right: walk them side by side.
        std::size_t k = 0;
        for (TileRun& run : runs) {
            while (k < open.size() && open[k].rect.left < run.rect.left) close(open[k++]);
            if (k < open.size() && run.continues(open[k])) run.rect.top = open[k++].rect.top;
        }
        while (k < open.size()) close(open[k++]);
        open = std::move(runs);
    }
    for (const TileRun& run : open) close(run);
}

// The tiles cover the whole target, pixel for pixel, replacing whatever the frame started with.
void StaticLayer::put_back(sf::RenderTarget& target) const {
    const sf::View view = target.getView();
    const sf::Vector2u size = target.getSize();
    target.setView(
        sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
    if (plain_tiles_.getVertexCount() > 0) target.draw(plain_tiles_, sf::BlendNone);
    if (detailed_tiles_.getVertexCount() > 0) {
        target.draw(detailed_tiles_, sf::RenderStates(sf::BlendNone, sf::Transform::Identity,
                                                      texture_.get(), nullptr));
    }
    target.setView(view);
}
