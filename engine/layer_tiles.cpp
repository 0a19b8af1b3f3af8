#include "engine/layer_tiles.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {

constexpr std::size_t kBytesPerPixel = 4;
// The tiles' side in view units.
constexpr float kTileSide = 10.f;

// Two triangles over the rectangle, filled with the colour.
void append_rect(sf::VertexArray& out, const PixelRect& r, sf::Color colour) {
    const sf::Vector2f corners[4] = {{static_cast<float>(r.left), static_cast<float>(r.top)},
                                     {static_cast<float>(r.right), static_cast<float>(r.top)},
                                     {static_cast<float>(r.right), static_cast<float>(r.bottom)},
                                     {static_cast<float>(r.left), static_cast<float>(r.bottom)}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.append(sf::Vertex(corners[i], colour));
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

std::vector<TileRun> row_runs(const TargetPixels& pixels, const std::vector<unsigned>& columns,
                              unsigned top, unsigned bottom) {
    std::vector<TileRun> runs;
    for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
        const PixelRect tile{columns[i], top, columns[i + 1], bottom};
        const bool plain = pixels.one_colour(tile);
        const sf::Color colour = plain ? pixels.colour(tile.left, top) : sf::Color::White;
        if (!runs.empty() && runs.back().plain == plain && runs.back().colour == colour) {
            runs.back().rect.right = tile.right;
        } else {
            runs.push_back({tile, plain, colour});
        }
    }
    return runs;
}

}  // namespace

TargetPixels::TargetPixels(sf::RenderTarget& target) : size_(target.getSize()) {
    const std::size_t bytes = std::size_t(size_.x) * size_.y * kBytesPerPixel;
    if (bytes == 0 || !target.setActive(true)) return;
    pixels_.reset(new std::uint8_t[bytes]);
    glReadPixels(0, 0, static_cast<GLsizei>(size_.x), static_cast<GLsizei>(size_.y), GL_BGRA,
                 GL_UNSIGNED_BYTE, pixels_.get());
}

const std::uint8_t* TargetPixels::pixel(unsigned x, unsigned y) const {
    return pixels_.get() + (std::size_t(size_.y - 1 - y) * size_.x + x) * kBytesPerPixel;
}

std::uint32_t TargetPixels::at(unsigned x, unsigned y) const {
    std::uint32_t value;
    std::memcpy(&value, pixel(x, y), sizeof value);
    return value;
}

sf::Color TargetPixels::colour(unsigned x, unsigned y) const {
    const std::uint8_t* p = pixel(x, y);
    return {p[2], p[1], p[0], p[3]};
}

bool TargetPixels::one_colour(const PixelRect& r) const {
    const std::uint32_t first = at(r.left, r.top);
    // Two pixels at a time, a whole row without stopping early: the rows are short.
    const std::uint64_t pair = (std::uint64_t(first) << 32) | first;
    const std::size_t row_bytes = std::size_t(r.width()) * kBytesPerPixel;
    const std::size_t paired = row_bytes & ~std::size_t(7);
    for (unsigned y = r.top; y < r.bottom; ++y) {
        const std::uint8_t* row = pixel(r.left, y);
        std::uint64_t differs = 0;
        for (std::size_t i = 0; i < paired; i += sizeof pair) {
            std::uint64_t value;
            std::memcpy(&value, row + i, sizeof value);
            differs |= value ^ pair;
        }
        if (paired < row_bytes) {
            std::uint32_t value;
            std::memcpy(&value, row + paired, sizeof value);
            differs |= value ^ first;
        }
        if (differs != 0) return false;
    }
    return true;
}

// Joins neighbouring tiles of one colour, or with detail, into as few rectangles as it can.
LayerTiles split_into_tiles(const TargetPixels& pixels, const sf::RenderTarget& target) {
    LayerTiles tiles;
    const std::vector<unsigned> columns = tile_edges(target, true);
    const std::vector<unsigned> rows = tile_edges(target, false);
    std::vector<TileRun> open;
    const auto close = [&tiles](const TileRun& run) {
        if (run.plain) {
            append_rect(tiles.plain, run.rect, run.colour);
        } else {
            tiles.detailed.push_back(run.rect);
        }
    };
    for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
        std::vector<TileRun> runs = row_runs(pixels, columns, rows[j], rows[j + 1]);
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
    return tiles;
}

unsigned pack_rows(const std::vector<PixelRect>& rects, unsigned width,
                   std::vector<sf::Vector2u>& places) {
    std::vector<std::size_t> order(rects.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&rects](std::size_t a, std::size_t b) {
        return rects[a].height() > rects[b].height();
    });
    places.assign(rects.size(), {0, 0});
    unsigned x = 0, top = 0, row_height = 0;
    for (std::size_t i : order) {
        const PixelRect& r = rects[i];
        if (x + r.width() > width && x > 0) {
            top += row_height;
            x = 0;
            row_height = 0;
        }
        places[i] = {x, top};
        x += r.width();
        row_height = std::max(row_height, r.height());
    }
    return top + row_height;
}
