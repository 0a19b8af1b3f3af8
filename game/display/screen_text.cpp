/*
 * Makes labels and places them by their measured bounds. A label's string, size and style must be
 * final before it is placed, since a later change shifts its ink; centre_label_in() alone sets the
 * size itself.
 */
#include "game/display/screen_text.h"

#include <cmath>

sf::Text screen_text(const sf::Font& font, const std::string& utf8, unsigned size,
                     const sf::Color& colour, bool bold) {
    sf::Text t(sf::String::fromUtf8(utf8.begin(), utf8.end()), font, size);
    t.setFillColor(colour);
    if (bold) t.setStyle(sf::Text::Bold);
    return t;
}

void centre_text_on(sf::Text& text, float centre_x, float y) {
    const sf::FloatRect b = text.getLocalBounds();
    // The ink may start off the origin: with left 2 and width 100, centring on 300 sets x to 248.
    text.setPosition(centre_x - b.width / 2.f - b.left, y);
}

void centre_ink_below(sf::Text& text, float centre_x, float ink_top) {
    const sf::FloatRect b = text.getLocalBounds();
    text.setPosition(centre_x - b.width / 2.f - b.left, ink_top - b.top);
}

void centre_ink_on(sf::Text& text, sf::Vector2f centre) {
    const sf::FloatRect b = text.getLocalBounds();
    text.setPosition(centre.x - b.width / 2.f - b.left, centre.y - b.height / 2.f - b.top);
}

void right_align_on(sf::Text& text, float right, float y) {
    const sf::FloatRect b = text.getLocalBounds();
    text.setPosition(right - b.width - b.left, y);
}

void centre_label_in(sf::Text& label, const sf::FloatRect& box, float padding) {
    const float room = box.width - 2.f * padding;
    // Stops at kSmallestLabel even if the label is still too wide.
    while (label.getCharacterSize() > kSmallestLabel && label.getLocalBounds().width > room)
        label.setCharacterSize(label.getCharacterSize() - 1);
    // Measured afresh, because the loop may have changed the size.
    const sf::FloatRect ink = label.getLocalBounds();
    label.setPosition(std::round(box.left + box.width / 2.f - (ink.left + ink.width / 2.f)),
                      std::round(box.top + box.height / 2.f - (ink.top + ink.height / 2.f)));
}
