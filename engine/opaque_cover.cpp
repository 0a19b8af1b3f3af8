/*
 * Finds which parts of a rectangle shape later opaque rectangles will paint over, and builds
 * triangles for the rest, so the hidden pixels need not be filled. holes_in tests one layer
 * against those after it in the list, which count as drawn on top, and returns the covered areas
 * in world coordinates. outside_holes takes them back through the shape's inverse transform and
 * cuts them out. Its triangles are therefore in the shape's local coordinates and need the shape's
 * transform when drawn.
 */
#include "engine/opaque_cover.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>

namespace {

// How far inside a later fill's edges a hole stays, in target pixels: its pixels on the edge
// depend on rounding that the parts drawn around the hole need not share.
constexpr float kHoleMarginPixels = 2.f;

// Without rotation or mirroring, the bounding box that transformRect returns is exactly the
// shape's area, not a larger box around it.
bool square_on(const sf::Shape& shape) {
    return shape.getRotation() == 0.f && shape.getScale().x > 0.f && shape.getScale().y > 0.f;
}

void append_quad(sf::VertexArray& out, sf::Vector2f a, sf::Vector2f b, sf::Color colour) {
    if (a.x >= b.x || a.y >= b.y) return;
    const sf::Vector2f corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.append(sf::Vertex(corners[i], colour));
}

// The pieces of [from, to) left between the intervals, which are sorted by their start.
std::vector<std::pair<float, float>> gaps(float from, float to,
                                          const std::vector<std::pair<float, float>>& taken) {
    std::vector<std::pair<float, float>> out;
    float x = from;
    for (const auto& [start, end] : taken) {
        if (start >= to) break;
        if (start > x) out.emplace_back(x, start);
        // Intervals may overlap or nest, so the position never moves back: over [0, 10) with (2,
        // 8) and (3, 5) taken, the pieces are (0, 2) and (8, 10).
        x = std::max(x, end);
    }
    if (x < to) out.emplace_back(x, to);
    return out;
}

}  // namespace

// A texture or any alpha below 255 could let lower layers show through, so such a rectangle hides
// nothing. The result is in world coordinates and leaves out the outline.
std::optional<sf::FloatRect> opaque_fill(const sf::Drawable& drawable) {
    const auto* rect = dynamic_cast<const sf::RectangleShape*>(&drawable);
    if (rect == nullptr || rect->getTexture() != nullptr || rect->getFillColor().a != 255 ||
        !square_on(*rect)) {
        return std::nullopt;
    }
    return rect->getTransform().transformRect({{0.f, 0.f}, rect->getSize()});
}

// An outline disqualifies the shape because outside_holes rebuilds the fill alone; a translucent
// fill is accepted.
const sf::RectangleShape* plain_square_rect(const sf::Drawable& drawable) {
    const auto* rect = dynamic_cast<const sf::RectangleShape*>(&drawable);
    if (rect == nullptr || rect->getTexture() != nullptr || rect->getOutlineThickness() != 0.f ||
        !square_on(*rect)) {
        return nullptr;
    }
    return rect;
}

std::vector<sf::FloatRect> holes_in(const std::vector<const sf::Drawable*>& layers,
                                    std::size_t index, const sf::RenderTarget& target) {
    const sf::View& view = target.getView();
    const sf::IntRect port = target.getViewport(view);
    const sf::RectangleShape* outer = plain_square_rect(*layers[index]);
    if (outer == nullptr || view.getRotation() != 0.f || port.width <= 0 || port.height <= 0) {
        return {};
    }
    const sf::FloatRect bounds =
        outer->getTransform().transformRect({{0.f, 0.f}, outer->getSize()});
    // Converts the margin from pixels to view units: a view 800 wide on a 1600 pixel port gives 2
    // * 800 / 1600 = 1 unit.
    const float margin_x = kHoleMarginPixels * view.getSize().x / static_cast<float>(port.width);
    const float margin_y = kHoleMarginPixels * view.getSize().y / static_cast<float>(port.height);
    std::vector<sf::FloatRect> holes;
    for (std::size_t i = index + 1; i < layers.size(); ++i) {
        const std::optional<sf::FloatRect> fill = opaque_fill(*layers[i]);
        if (!fill) continue;
        const sf::FloatRect shrunk(fill->left + margin_x, fill->top + margin_y,
                                   fill->width - 2.f * margin_x, fill->height - 2.f * margin_y);
        sf::FloatRect hole;
        // The sizes are tested first because intersects accepts negative sizes as flipped
        // rectangles, so a fill narrower than its two margins could otherwise yield a hole.
        if (shrunk.width > 0.f && shrunk.height > 0.f && shrunk.intersects(bounds, hole)) {
            holes.push_back(hole);
        }
    }
    return holes;
}

// Cut into bands at every hole's top and bottom; in each band, the spans between the holes
// that cross it.
sf::VertexArray outside_holes(const sf::RectangleShape& rect,
                              const std::vector<sf::FloatRect>& holes) {
    const sf::Vector2f size = rect.getSize();
    const sf::Color colour = rect.getFillColor();
    std::vector<sf::FloatRect> local;
    std::vector<float> edges{0.f, size.y};
    for (const sf::FloatRect& hole : holes) {
        local.push_back(rect.getInverseTransform().transformRect(hole));
        edges.push_back(std::clamp(local.back().top, 0.f, size.y));
        edges.push_back(std::clamp(local.back().top + local.back().height, 0.f, size.y));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    sf::VertexArray out(sf::Triangles);
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        const float top = edges[b], bottom = edges[b + 1];
        std::vector<std::pair<float, float>> taken;
        for (const sf::FloatRect& h : local) {
            // Hole edges are band edges too, so a hole spans a band fully or not at all: with
            // height 100 and a hole from 20 to 50, only the band 20 to 50 is interrupted.
            if (h.top <= top && h.top + h.height >= bottom) {
                taken.emplace_back(h.left, h.left + h.width);
            }
        }
        // Holes arrive in layer order, while gaps needs them sorted by start.
        std::sort(taken.begin(), taken.end());
        for (const auto& [left, right] : gaps(0.f, size.x, taken)) {
            append_quad(out, {left, top}, {right, bottom}, colour);
        }
    }
    return out;
}
