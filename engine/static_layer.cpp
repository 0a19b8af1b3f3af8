#include "engine/static_layer.h"

#include "engine/opaque_cover.h"
#include "engine/renderer.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kBytesPerPixel = 4;

bool same_view(const sf::View& a, const sf::View& b) {
    return a.getCenter() == b.getCenter() && a.getSize() == b.getSize() &&
           a.getRotation() == b.getRotation() && a.getViewport() == b.getViewport();
}

// Vertex arrays and wide shapes fill large areas: drawn on their own they need no texture
// look-up, which in a merged draw they would. Small shapes cost less merged than alone.
bool fills_area(const sf::RenderTarget& target, const sf::Drawable& drawable) {
    if (dynamic_cast<const sf::VertexArray*>(&drawable) != nullptr) return true;
    const auto* shape = dynamic_cast<const sf::Shape*>(&drawable);
    if (shape == nullptr) return false;
    const sf::View& view = target.getView();
    const sf::IntRect port = target.getViewport(view);
    const sf::FloatRect bounds = shape->getGlobalBounds();
    const float across = bounds.width / view.getSize().x * static_cast<float>(port.width);
    const float down = bounds.height / view.getSize().y * static_cast<float>(port.height);
    return across * down > kWideShapePixels;
}

// A plain shape whose every pixel is opaque replaces what lies under it, so blending it would
// only cost time: with an alpha of 255 the blend gives the shape's own colour.
bool opaque_shape(const sf::Drawable& drawable) {
    const auto* shape = dynamic_cast<const sf::Shape*>(&drawable);
    if (shape == nullptr || shape->getTexture() != nullptr) return false;
    if (shape->getFillColor().a != 255) return false;
    return shape->getOutlineThickness() == 0.f || shape->getOutlineColor().a == 255;
}

// Two triangles over the rectangle, reading the texture from `at` on. The rectangle's rows lie
// there bottom first, as they were read.
void append_detail(sf::VertexArray& out, const PixelRect& r, sf::Vector2u at) {
    const float left = static_cast<float>(r.left), right = static_cast<float>(r.right);
    const float top = static_cast<float>(r.top), bottom = static_cast<float>(r.bottom);
    const float u = static_cast<float>(at.x), v = static_cast<float>(at.y);
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    const sf::Vertex corners[4] = {{{left, top}, {u, v + h}},
                                   {{right, top}, {u + w, v + h}},
                                   {{right, bottom}, {u + w, v}},
                                   {{left, bottom}, {u, v}}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.append(corners[i]);
}

// Gathers the rectangles' pixels at their places and sends them in one go, just as they were
// read, bottom row first, blue before red: the software renderer stores them as a plain copy,
// and each separate sending costs it more than the copying here.
void upload(const sf::Texture& texture, const TargetPixels& pixels,
            const std::vector<PixelRect>& rects, const std::vector<sf::Vector2u>& places,
            unsigned height) {
    const unsigned width = texture.getSize().x;
    const std::size_t row = std::size_t(width) * kBytesPerPixel;
    std::vector<std::uint8_t> packed(row * height);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const PixelRect& r = rects[i];
        const std::size_t bytes = std::size_t(r.width()) * kBytesPerPixel;
        for (unsigned k = 0; k < r.height(); ++k) {
            const std::size_t from =
                (std::size_t(pixels.size().y - r.bottom + k) * pixels.size().x + r.left) *
                kBytesPerPixel;
            const std::size_t to = (places[i].y + k) * row + places[i].x * kBytesPerPixel;
            std::memcpy(packed.data() + to, pixels.data() + from, bytes);
        }
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture.getNativeHandle());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width),
                    static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_BYTE, packed.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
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
    size_ = {};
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
    return size_ == target.getSize() && same_view(view_, target.getView());
}

// Draws the layers onto the freshly cleared target and keeps what they made.
void StaticLayer::compose(sf::RenderTarget& target) {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (fills_area(target, *layers_[i])) {
            batch_.flush(target);
            draw_alone(target, i);
        } else {
            batch_.draw(target, *layers_[i]);
        }
    }
    batch_.flush(target);
    keep(target);  // or try again next frame
}

// An opaque layer replaces what lies under it without blending, and a plain rectangle is drawn
// only where no later opaque one covers it.
void StaticLayer::draw_alone(sf::RenderTarget& target, std::size_t index) const {
    const sf::Drawable& layer = *layers_[index];
    const sf::BlendMode blend = opaque_shape(layer) ? sf::BlendNone : sf::BlendAlpha;
    if (const sf::RectangleShape* rect = plain_square_rect(layer)) {
        const std::vector<sf::FloatRect> holes = holes_in(layers_, index, target);
        if (!holes.empty()) {
            target.draw(outside_holes(*rect, holes),
                        sf::RenderStates(blend, rect->getTransform(), nullptr, nullptr));
            return;
        }
    }
    target.draw(layer, blend);
}

bool StaticLayer::keep_over(sf::RenderTarget& target, std::vector<const sf::Drawable*> layers) {
    layers_ = std::move(layers);
    compose(target);
    layers_.clear();
    return !stale_;
}

bool StaticLayer::keep(sf::RenderTarget& target) {
    const TargetPixels pixels(target);
    if (pixels.empty()) return false;
    LayerTiles tiles = split_into_tiles(pixels, target);
    if (!keep_detail(pixels, tiles.detailed)) return false;
    plain_tiles_ = std::move(tiles.plain);
    size_ = target.getSize();
    view_ = target.getView();
    stale_ = false;
    return true;
}

// The detailed tiles packed into the texture, which grows when they need more room.
bool StaticLayer::keep_detail(const TargetPixels& pixels, const std::vector<PixelRect>& rects) {
    detailed_tiles_.clear();
    if (rects.empty()) return true;
    std::vector<sf::Vector2u> places;
    const unsigned width = pixels.size().x;
    const unsigned height = pack_rows(rects, width, places);
    if (!texture_ || texture_->getSize().x != width || texture_->getSize().y < height) {
        texture_ = std::make_unique<sf::Texture>();
        if (!texture_->create(width, height)) {
            texture_.reset();
            return false;
        }
    }
    upload(*texture_, pixels, rects, places, height);
    for (std::size_t i = 0; i < rects.size(); ++i)
        append_detail(detailed_tiles_, rects[i], places[i]);
    return true;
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
