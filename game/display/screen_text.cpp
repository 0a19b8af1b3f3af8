#include "game/display/screen_text.h"

sf::Text screen_text(const sf::Font& font, const std::string& utf8, unsigned size,
                     const sf::Color& colour, bool bold) {
    sf::Text t(sf::String::fromUtf8(utf8.begin(), utf8.end()), font, size);
    t.setFillColor(colour);
    if (bold) t.setStyle(sf::Text::Bold);
    return t;
}

void centre_text_on(sf::Text& text, float centre_x, float y) {
    const sf::FloatRect b = text.getLocalBounds();
    text.setPosition(centre_x - b.width / 2.f - b.left, y);
}
