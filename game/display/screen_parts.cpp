/*
 * Builds a screen's rectangles and labels into two lists and queues them for drawing. The
 * ScreenParts methods go through the free add_rect_to() and add_text_to(), so screens with their
 * own lists get the same shapes. A font must be set before any text is added.
 */
#include "game/display/screen_parts.h"

#include "engine/renderer.h"
#include "game/common/text_format.h"
#include "game/display/screen_text.h"

#include <cmath>

// The font stays set, so a rebuild can start at once.
void ScreenParts::clear() {
    rects.clear();
    texts.clear();
}

void ScreenParts::queue() const {
    for (const auto& r : rects) Renderer::queue(&r);
    for (const auto& t : texts) Renderer::queue(&t);
}

sf::RectangleShape& add_rect_to(std::vector<sf::RectangleShape>& rects, float x, float y, float w,
                                float h, const sf::Color& fill) {
    // The returned reference lasts only until the next rectangle is added, as the vector may then
    // move its elements.
    rects.emplace_back(sf::Vector2f(w, h));
    rects.back().setPosition(x, y);
    rects.back().setFillColor(fill);
    return rects.back();
}

sf::Text& add_text_to(std::vector<sf::Text>& texts, const sf::Font& font, const std::string& s,
                      float x, float y, unsigned size, const sf::Color& colour, bool bold) {
    texts.push_back(screen_text(font, s, size, colour, bold));
    sf::Text& t = texts.back();
    t.setPosition(std::round(x), std::round(y));
    return t;
}

sf::RectangleShape& ScreenParts::rect(float x, float y, float w, float h, const sf::Color& fill) {
    return add_rect_to(rects, x, y, w, h, fill);
}

sf::Text& ScreenParts::text(const std::string& s, float x, float y, unsigned size,
                            const sf::Color& colour, bool bold) {
    return add_text_to(texts, *font, s, x, y, size, colour, bold);
}

sf::Text& ScreenParts::centred(const std::string& s, float x, float y, unsigned size,
                               const sf::Color& colour) {
    // The width is known only once the text exists, so x starts at 0 and is set afterwards.
    sf::Text& t = text(s, 0, y, size, colour, true);
    t.setPosition(std::round(x - t.getLocalBounds().width / 2), std::round(y));
    return t;
}

float ScreenParts::wrapped(const std::string& s, std::size_t chars, sf::Vector2f at, float step,
                           unsigned size, const sf::Color& colour, bool bold) {
    // If word_wrap() gives no lines, at.y comes back unchanged.
    for (const std::string& line : word_wrap(s, chars)) {
        text(line, at.x, at.y, size, colour, bold);
        at.y += step;
    }
    return at.y;
}
