#include "engine/frame_capture.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

namespace {

// A fill at least this opaque leaves what lies under it unreadable.
constexpr sf::Uint8 kHidingAlpha = 200;

// The view's units to window pixels, as the target maps them (no rotation in this game).
struct ViewToPixels {
    explicit ViewToPixels(const sf::RenderTarget& target) {
        const sf::View& view = target.getView();
        const sf::IntRect port = target.getViewport(view);
        origin = view.getCenter() - view.getSize() / 2.f;
        scale = {static_cast<float>(port.width) / view.getSize().x,
                 static_cast<float>(port.height) / view.getSize().y};
        offset = {static_cast<float>(port.left), static_cast<float>(port.top)};
    }
    sf::FloatRect map(const sf::FloatRect& r) const {
        return {offset.x + (r.left - origin.x) * scale.x, offset.y + (r.top - origin.y) * scale.y,
                r.width * scale.x, r.height * scale.y};
    }
    sf::Vector2f origin, scale, offset;
};

}  // namespace

void FrameCapture::clear() {
    view = {};
    texts.clear();
    boxes.clear();
}

void FrameCapture::note(const sf::RenderTarget& target, const sf::Drawable& drawable) {
    const ViewToPixels to_pixels(target);
    view = to_pixels.map({to_pixels.origin, target.getView().getSize()});
    if (const auto* text = dynamic_cast<const sf::Text*>(&drawable)) {
        const sf::FloatRect ink = text->getGlobalBounds();
        if (text->getFillColor().a == 0 || ink.width <= 0.f || ink.height <= 0.f) return;
        const float pixels =
            static_cast<float>(text->getCharacterSize()) * text->getScale().y * to_pixels.scale.y;
        const auto utf8 = text->getString().toUtf8();
        texts.push_back({std::string(utf8.begin(), utf8.end()), text->getCharacterSize(), pixels,
                         to_pixels.map(ink), texts.size() + boxes.size()});
        return;
    }
    if (const auto* rect = dynamic_cast<const sf::RectangleShape*>(&drawable)) {
        // The filled face, not its outline: a frame drawn around a panel is not room inside it.
        const sf::FloatRect box = rect->getTransform().transformRect({{0.f, 0.f}, rect->getSize()});
        if (rect->getFillColor().a == 0 || box.width <= 0.f || box.height <= 0.f) return;
        boxes.push_back({to_pixels.map(box), texts.size() + boxes.size(),
                         rect->getFillColor().a >= kHidingAlpha});
    }
}
