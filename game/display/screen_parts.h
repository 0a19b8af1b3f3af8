#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <string>
#include <vector>

// The builders behind `ScreenParts`, for a screen that keeps its shapes in lists of its own.
sf::RectangleShape& add_rect_to(std::vector<sf::RectangleShape>& rects, float x, float y, float w,
                                float h, const sf::Color& fill);
// At whole pixels, so small text stays sharp.
sf::Text& add_text_to(std::vector<sf::Text>& texts, const sf::Font& font, const std::string& s,
                      float x, float y, unsigned size, const sf::Color& colour, bool bold);

// The shapes and labels of a screen that is rebuilt whenever it changes, queued in the order
// they were added: rectangles under texts.
struct ScreenParts {
    const sf::Font* font = nullptr;
    std::vector<sf::RectangleShape> rects;
    std::vector<sf::Text> texts;

    void clear();
    void queue() const;
    sf::RectangleShape& rect(float x, float y, float w, float h, const sf::Color& fill);
    // At whole pixels, so small text stays sharp.
    sf::Text& text(const std::string& s, float x, float y, unsigned size, const sf::Color& colour,
                   bool bold = false);
    // Bold, centred on `x`.
    sf::Text& centred(const std::string& s, float x, float y, unsigned size,
                      const sf::Color& colour);
    // A paragraph broken into lines of at most `chars` characters (the one word wrapper's
    // rules), a text each, their tops `step` apart from `at`. Gives the top the next line
    // would have.
    float wrapped(const std::string& s, std::size_t chars, sf::Vector2f at, float step,
                  unsigned size, const sf::Color& colour, bool bold = false);
};
