/*
 * Checks two geometry helpers without a window: outside_holes, which cuts a background into
 * triangles around holes, and pack_rows, which places rectangles within a given width. The first
 * is probed with a grid of points counted against the triangles, the second by comparing each pair
 * of placed rectangles. Both are judged by properties of the result, so the exact cut or placement
 * may change.
 */
#include "engine/layer_tiles.h"
#include "engine/opaque_cover.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RectangleShape.hpp>

#include <random>
#include <vector>

namespace {

// How many of the parts' triangles hold the point.
int times_covered(const sf::VertexArray& parts, const sf::Transform& to_view, sf::Vector2f p) {
    int count = 0;
    // Three vertices make a triangle. Adding to i, instead of subtracting from the unsigned count,
    // keeps an empty array from wrapping round.
    for (std::size_t i = 0; i + 2 < parts.getVertexCount(); i += 3) {
        // The parts are in the background's own coordinates, while the holes and the point are in
        // view coordinates.
        const sf::Vector2f a = to_view.transformPoint(parts[i].position);
        const sf::Vector2f b = to_view.transformPoint(parts[i + 1].position);
        const sf::Vector2f c = to_view.transformPoint(parts[i + 2].position);
        const auto side = [&p](sf::Vector2f u, sf::Vector2f v) {
            return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        };
        const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        // Mixed signs mean the point is outside. Either winding passes, and a point on a shared
        // edge would count in both triangles.
        if (!(negative && positive)) ++count;
    }
    return count;
}

bool in_any(const std::vector<sf::FloatRect>& holes, sf::Vector2f p) {
    for (const sf::FloatRect& h : holes) {
        if (h.contains(p)) return true;
    }
    return false;
}

// A moved and scaled background with holes that overlap each other, touch its edge, reach
// past it or lie beside it: every point of it outside the holes is covered exactly once, no point
// in a hole or outside the background at all. Points are taken off every edge.
TEST(LayerGeometry, PartsAroundHolesCoverTheRestOnce) {
    sf::RectangleShape background({400.f, 300.f});
    background.setPosition(100.f, 50.f);
    background.setScale(2.f, 1.5f);
    // The background spans x 100 to 900 and y 50 to 500. The first two holes overlap, the third
    // touches the left and bottom edges, the fourth reaches past the top right corner and the last
    // lies beside it.
    const std::vector<sf::FloatRect> holes = {{200.f, 100.f, 300.f, 120.f},
                                              {450.f, 180.f, 200.f, 200.f},
                                              {100.f, 400.f, 150.f, 100.f},
                                              {850.f, 20.f, 200.f, 100.f},
                                              {950.f, 200.f, 40.f, 40.f}};
    const sf::VertexArray parts = outside_holes(background, holes);
    const sf::Transform to_view = background.getTransform();
    // Steps of 7 from 3.3 never land on the whole-number edges, and the grid runs past the
    // background on all sides.
    for (float y = 3.3f; y < 560.f; y += 7.f) {
        for (float x = 3.7f; x < 1000.f; x += 7.f) {
            const sf::Vector2f p(x, y);
            const bool inside = background.getGlobalBounds().contains(p);
            const int expected = inside && !in_any(holes, p) ? 1 : 0;
            ASSERT_EQ(times_covered(parts, to_view, p), expected) << x << ", " << y;
        }
    }
}

TEST(LayerGeometry, PackedRectanglesStayApartWithinTheWidth) {
    std::mt19937 random(5);
    std::uniform_int_distribution<unsigned> side(1, 300);
    std::vector<PixelRect> rects;
    for (int i = 0; i < 200; ++i) {
        // Widths are 1 to 300, heights 1 to 31.
        const unsigned w = side(random), h = side(random) / 10 + 1;
        rects.push_back({10, 20, 10 + w, 20 + h});
    }
    constexpr unsigned kWidth = 1000;
    std::vector<sf::Vector2u> places;
    const unsigned height = pack_rows(rects, kWidth, places);
    ASSERT_EQ(places.size(), rects.size());
    unsigned area = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_LE(places[i].x + rects[i].width(), kWidth);
        EXPECT_LE(places[i].y + rects[i].height(), height);
        area += rects[i].width() * rects[i].height();
        for (std::size_t j = 0; j < i; ++j) {
            // Rectangles that merely touch count as apart.
            const bool apart = places[i].x + rects[i].width() <= places[j].x ||
                               places[j].x + rects[j].width() <= places[i].x ||
                               places[i].y + rects[i].height() <= places[j].y ||
                               places[j].y + rects[j].height() <= places[i].y;
            ASSERT_TRUE(apart) << i << " and " << j;
        }
    }
    // Rows of like heights waste little.
    EXPECT_LT(height * kWidth, area * 3 / 2);
}

}  // namespace
