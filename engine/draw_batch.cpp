#include "engine/draw_batch.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// Every expression below repeats the media library's own (version 2.5) arithmetic, in the same
// order, so that each vertex lands on the same float the library would have drawn. A build for a
// processor with fused multiply-adds would fuse some of them and round differently.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace {

// Object to clip space, computed as the software renderer does for a draw with its own
// transform: the view and object matrices multiplied first, then the point through the product.
// Transforming the point on its own and leaving the view to the renderer rounds differently,
// enough to move an edge or a glyph's filtering by one level now and then.
class ClipTransform {
public:
    ClipTransform(const sf::Transform& view, const sf::Transform& object) {
        const float* p = view.getMatrix();
        const float* m = object.getMatrix();
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 4; ++col) {
                mvp_[row][col] = p[row] * m[col * 4] + p[4 + row] * m[col * 4 + 1] +
                                 p[8 + row] * m[col * 4 + 2] + p[12 + row] * m[col * 4 + 3];
            }
        }
    }
    sf::Vector2f apply(sf::Vector2f v) const { return {row(0, v), row(1, v)}; }

private:
    // Left to right without fused multiply-adds, as the renderer evaluates it; a fused
    // version still differs in one pixel in a few hundred thousand.
    float row(int r, sf::Vector2f v) const {
        const float* a = mvp_[r];
        return v.x * a[0] + v.y * a[1] + 0.f * a[2] + a[3];
    }
    float mvp_[2][4];
};

// Texture coordinates, in pixels, of the middle of the 2 x 2 white square at a font page's
// top-left corner: a linear-filtered look-up there sees only white.
const sf::Vector2f kWhiteTexel(1.f, 1.f);
constexpr unsigned kWhiteSquareSide = 2;
// Glyph quads reach one pixel beyond the glyph so that filtering at the edge fades smoothly.
constexpr float kGlyphPadding = 1.f;
constexpr unsigned kTabWidthInSpaces = 4;
// How far beyond its vertices an object may be thought to reach, in pixels, before two objects
// count as apart: rounding of the vertices, texture filtering and the rasteriser's pixel centres
// all stay well within it.
constexpr float kReachPixels = 2.f;
// Beyond this many boxes a batch's last box grows to take in the next objects, which keeps the
// look-back cheap on a crowded frame at the price of fewer objects passing.
constexpr std::size_t kMaxBoxesPerBatch = 48;

void append(sf::VertexArray& out, const ClipTransform& transform, sf::Vector2f point,
            sf::Color colour, sf::Vector2f tex = kWhiteTexel) {
    out.append(sf::Vertex(transform.apply(point), colour, tex));
}

void append_triangle(sf::VertexArray& out, const ClipTransform& transform,
                     const sf::Vector2f (&corners)[3], sf::Color colour) {
    for (const sf::Vector2f& corner : corners) append(out, transform, corner, colour);
}

// The centre of the points' bounding box, which the fill fans out from.
sf::Vector2f fill_centre(const std::vector<sf::Vector2f>& points) {
    float left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (const sf::Vector2f& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const sf::FloatRect bounds(left, top, right - left, bottom - top);
    return {bounds.left + bounds.width / 2, bounds.top + bounds.height / 2};
}

// The fan around the centre, closed back to the first point, as separate triangles.
void append_fill(sf::VertexArray& out, const ClipTransform& transform,
                 const std::vector<sf::Vector2f>& points, sf::Vector2f centre, sf::Color colour) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        append_triangle(out, transform, {centre, points[i], points[(i + 1) % points.size()]},
                        colour);
    }
}

sf::Vector2f unit_normal(sf::Vector2f p1, sf::Vector2f p2) {
    sf::Vector2f normal(p1.y - p2.y, p2.x - p1.x);
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y);
    if (length != 0.f) normal /= length;
    return normal;
}

float dot(sf::Vector2f a, sf::Vector2f b) { return a.x * b.x + a.y * b.y; }

// The outer edge of the outline at point i: the point pushed out along both neighbouring
// edges' normals, each turned away from the centre.
sf::Vector2f outline_offset(const std::vector<sf::Vector2f>& points, std::size_t i,
                            sf::Vector2f centre) {
    const std::size_t count = points.size();
    const sf::Vector2f p0 = points[(i + count - 1) % count];
    const sf::Vector2f p1 = points[i];
    const sf::Vector2f p2 = points[(i + 1) % count];
    sf::Vector2f n1 = unit_normal(p0, p1);
    sf::Vector2f n2 = unit_normal(p1, p2);
    if (dot(n1, centre - p1) > 0) n1 = -n1;
    if (dot(n2, centre - p1) > 0) n2 = -n2;
    const float factor = 1.f + (n1.x * n2.x + n1.y * n2.y);
    return (n1 + n2) / factor;
}

// The outline strip (inner and outer point per corner, closed by repeating the first pair) as
// separate triangles.
void append_outline(sf::VertexArray& out, const ClipTransform& transform,
                    const std::vector<sf::Vector2f>& points, sf::Vector2f centre, float thickness,
                    sf::Color colour) {
    std::vector<sf::Vector2f> strip;
    strip.reserve(points.size() * 2 + 2);
    for (std::size_t i = 0; i < points.size(); ++i) {
        strip.push_back(points[i]);
        strip.push_back(points[i] + outline_offset(points, i, centre) * thickness);
    }
    strip.push_back(strip[0]);
    strip.push_back(strip[1]);
    for (std::size_t i = 0; i + 2 < strip.size(); ++i) {
        append_triangle(out, transform, {strip[i], strip[i + 1], strip[i + 2]}, colour);
    }
}

void append_shape(sf::VertexArray& out, const sf::Shape& shape, const sf::Transform& view) {
    std::vector<sf::Vector2f> points(shape.getPointCount());
    // The library draws nothing of a shape with fewer than three points.
    if (points.size() < 3) return;
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = shape.getPoint(i);
    const sf::Vector2f centre = fill_centre(points);
    const ClipTransform transform(view, shape.getTransform());
    append_fill(out, transform, points, centre, shape.getFillColor());
    const float thickness = shape.getOutlineThickness();
    if (thickness != 0.f) {
        append_outline(out, transform, points, centre, thickness, shape.getOutlineColor());
    }
}

// One glyph's quad; `outline` shifts an outlined glyph back by its thickness, since its bounds
// grow only to the right and down.
void append_glyph(sf::VertexArray& out, const ClipTransform& transform, sf::Vector2f pen,
                  const sf::Glyph& glyph, sf::Color colour, float outline) {
    const float left = glyph.bounds.left - kGlyphPadding;
    const float top = glyph.bounds.top - kGlyphPadding;
    const float right = glyph.bounds.left + glyph.bounds.width + kGlyphPadding;
    const float bottom = glyph.bounds.top + glyph.bounds.height + kGlyphPadding;
    const sf::IntRect& rect = glyph.textureRect;
    const float u1 = static_cast<float>(rect.left) - kGlyphPadding;
    const float v1 = static_cast<float>(rect.top) - kGlyphPadding;
    const float u2 = static_cast<float>(rect.left + rect.width) + kGlyphPadding;
    const float v2 = static_cast<float>(rect.top + rect.height) + kGlyphPadding;
    const sf::Vector2f top_left(pen.x + left - outline, pen.y + top - outline);
    const sf::Vector2f top_right(pen.x + right - outline, pen.y + top - outline);
    const sf::Vector2f bottom_left(pen.x + left - outline, pen.y + bottom - outline);
    const sf::Vector2f bottom_right(pen.x + right - outline, pen.y + bottom - outline);
    append(out, transform, top_left, colour, {u1, v1});
    append(out, transform, top_right, colour, {u2, v1});
    append(out, transform, bottom_left, colour, {u1, v2});
    append(out, transform, bottom_left, colour, {u1, v2});
    append(out, transform, top_right, colour, {u2, v1});
    append(out, transform, bottom_right, colour, {u2, v2});
}

// Lays the text out as the library does and appends one quad per visible character, with the
// glyphs of the given outline thickness (0 for the fill).
void append_glyphs(sf::VertexArray& out, const sf::Text& text, const sf::Transform& view,
                   float outline, sf::Color colour) {
    const sf::Font& font = *text.getFont();
    const unsigned size = text.getCharacterSize();
    const bool bold = (text.getStyle() & sf::Text::Bold) != 0;
    float whitespace = font.getGlyph(L' ', size, bold).advance;
    const float letter_spacing = (whitespace / 3.f) * (text.getLetterSpacing() - 1.f);
    whitespace += letter_spacing;
    const float line_spacing = font.getLineSpacing(size) * text.getLineSpacing();
    const ClipTransform transform(view, text.getTransform());
    sf::Vector2f pen(0.f, static_cast<float>(size));
    sf::Uint32 previous = 0;
    for (const sf::Uint32 c : text.getString()) {
        pen.x += font.getKerning(previous, c, size);
        previous = c;
        if (c == L' ' || c == L'\t' || c == L'\n') {
            if (c == L' ') pen.x += whitespace;
            if (c == L'\t') pen.x += whitespace * kTabWidthInSpaces;
            if (c == L'\n') pen = {0.f, pen.y + line_spacing};
            continue;
        }
        const sf::Glyph& glyph = font.getGlyph(c, size, bold, outline);
        append_glyph(out, transform, pen, glyph, colour, outline);
        pen.x += glyph.advance + letter_spacing;
    }
}

// Styles other than bold add lines or slant the glyphs; those texts are drawn on their own.
bool plain_layout(const sf::Text& text) {
    if ((text.getStyle() & ~sf::Uint32(sf::Text::Bold)) != 0) return false;
    const sf::String& s = text.getString();
    return std::find(s.begin(), s.end(), sf::Uint32('\r')) == s.end();
}

bool has_visible_glyph(const sf::Text& text) {
    const sf::String& s = text.getString();
    return std::any_of(s.begin(), s.end(),
                       [](sf::Uint32 c) { return c != L' ' && c != L'\t' && c != L'\n'; });
}

// One pixel of the target's viewport, in clip-space units along each axis.
sf::Vector2f clip_pixel(const sf::RenderTarget& target) {
    const sf::IntRect port = target.getViewport(target.getView());
    return {2.f / static_cast<float>(port.width), 2.f / static_cast<float>(port.height)};
}

// The box of the vertices grown by `margin`; a vertex that is not a finite number makes the box
// cover everything, since nothing can be said of where it lands.
DrawBatch::Box reach(const sf::VertexArray& vertices, sf::Vector2f margin) {
    constexpr float kHuge = std::numeric_limits<float>::infinity();
    DrawBatch::Box box{kHuge, kHuge, -kHuge, -kHuge};
    for (std::size_t i = 0; i < vertices.getVertexCount(); ++i) {
        const sf::Vector2f p = vertices[i].position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {-kHuge, -kHuge, kHuge, kHuge};
        box.grow_to({p.x, p.y, p.x, p.y});
    }
    if (!std::isfinite(margin.x) || !std::isfinite(margin.y)) return {-kHuge, -kHuge, kHuge, kHuge};
    return {box.left - margin.x, box.top - margin.y, box.right + margin.x, box.bottom + margin.y};
}

float pixel_area(const DrawBatch::Box& box, sf::Vector2f pixel) {
    return (box.right - box.left) / pixel.x * ((box.bottom - box.top) / pixel.y);
}

bool white_corner(const sf::Texture& texture) {
    const sf::Image image = texture.copyToImage();
    const sf::Vector2u size = image.getSize();
    if (size.x < kWhiteSquareSide || size.y < kWhiteSquareSide) return false;
    for (unsigned y = 0; y < kWhiteSquareSide; ++y) {
        for (unsigned x = 0; x < kWhiteSquareSide; ++x) {
            if (image.getPixel(x, y) != sf::Color::White) return false;
        }
    }
    return true;
}

}  // namespace

bool DrawBatch::Box::overlaps(const Box& other) const {
    // Boxes that only touch count as overlapping: when in doubt, keep the order.
    return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
}

void DrawBatch::Box::grow_to(const Box& other) {
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

bool DrawBatch::Batch::overlaps(const Box& box) const {
    if (!bounds.overlaps(box)) return false;
    return std::any_of(parts.begin(), parts.end(),
                       [&box](const Box& part) { return part.overlaps(box); });
}

void DrawBatch::Batch::cover(const Box& box) {
    if (parts.empty()) bounds = box;
    bounds.grow_to(box);
    if (parts.size() < kMaxBoxesPerBatch) {
        parts.push_back(box);
    } else {
        parts.back().grow_to(box);
    }
}

void DrawBatch::draw(sf::RenderTarget& target, const sf::Drawable& drawable) {
    if (const auto* shape = dynamic_cast<const sf::Shape*>(&drawable)) {
        if (add_shape(target, *shape)) return;
    } else if (const auto* text = dynamic_cast<const sf::Text*>(&drawable)) {
        if (add_text(target, *text)) return;
    }
    // Nothing is known of where other drawables land: all that came before goes first.
    flush(target);
    target.draw(drawable);
    ++draws_;
}

void DrawBatch::flush(sf::RenderTarget& target) {
    if (open_ == 0) return;
    // The vertices are already in clip space: draw them through a view that leaves them be.
    const sf::View view = target.getView();
    sf::View clip_space(sf::Vector2f(0.f, 0.f), sf::Vector2f(2.f, -2.f));
    clip_space.setViewport(view.getViewport());
    target.setView(clip_space);
    for (std::size_t i = 0; i < open_; ++i) {
        Batch& batch = batches_[i];
        target.draw(batch.vertices, sf::RenderStates(batch.texture));
        ++draws_;
        batch.vertices.clear();
        batch.parts.clear();
        batch.texture = nullptr;
        batch.wide = false;
    }
    target.setView(view);
    open_ = 0;
}

bool DrawBatch::add_shape(sf::RenderTarget& target, const sf::Shape& shape) {
    if (shape.getTexture() != nullptr) return false;
    append_shape(pending_, shape, target.getView().getTransform());
    place_pending(target, nullptr);
    return true;
}

bool DrawBatch::add_text(sf::RenderTarget& target, const sf::Text& text) {
    if (text.getFont() == nullptr) return true;  // the library draws nothing either
    if (!plain_layout(text)) return false;
    if (!has_visible_glyph(text)) return true;
    const sf::Texture* page = &text.getFont()->getTexture(text.getCharacterSize());
    const float outline = text.getOutlineThickness();
    const sf::Transform& view = target.getView().getTransform();
    if (outline != 0.f) append_glyphs(pending_, text, view, outline, text.getOutlineColor());
    append_glyphs(pending_, text, view, 0.f, text.getFillColor());
    place_pending(target, page);
    return true;
}

// Sinks the object into the oldest batch that can take it and that it reaches by passing only
// batches it stays clear of; the first batch in the way ends the search. Sinking as far as it
// goes, rather than stopping at the newest taker, lets a label's background shape and the label
// travel together to the label's page.
void DrawBatch::place_pending(sf::RenderTarget& target, const sf::Texture* texture) {
    if (pending_.getVertexCount() == 0) return;
    const sf::Vector2f pixel = clip_pixel(target);
    const Box bounds = reach(pending_, pixel * kReachPixels);
    const bool wide = texture == nullptr && pixel_area(bounds, pixel) > kWideShapePixels;
    Batch* home = nullptr;
    for (std::size_t i = open_; i-- > 0;) {
        if (accepts(batches_[i], texture, wide)) home = &batches_[i];
        if (batches_[i].overlaps(bounds)) break;
    }
    if (home == nullptr) home = &open_batch();
    home->cover(bounds);
    home->wide = home->wide || wide;
    if (texture != nullptr) home->texture = texture;
    for (std::size_t i = 0; i < pending_.getVertexCount(); ++i) home->vertices.append(pending_[i]);
    pending_.clear();
}

// Shapes join any batch whose texture has the white square, wide shapes only batches of shapes;
// a text joins its own page's batch, or one of small shapes alone if its page has the square.
bool DrawBatch::accepts(const Batch& batch, const sf::Texture* texture, bool wide) {
    if (texture == nullptr)
        return wide ? batch.texture == nullptr : shares_with_shapes(batch.texture);
    if (batch.texture == texture) return true;
    return batch.texture == nullptr && !batch.wide && shares_with_shapes(texture);
}

DrawBatch::Batch& DrawBatch::open_batch() {
    if (open_ == batches_.size()) batches_.emplace_back();
    return batches_[open_++];
}

bool DrawBatch::shares_with_shapes(const sf::Texture* texture) {
    if (texture == nullptr) return true;
    const auto known = white_square_.find(texture);
    if (known != white_square_.end()) return known->second;
    return white_square_[texture] = white_corner(*texture);
}
