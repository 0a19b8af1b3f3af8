#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>

// A label of any screen, read as UTF-8 (a date or a name from the save folder may hold any
// character), at the origin: its caller places it, since screens align by different edges.
sf::Text screen_text(const sf::Font& font, const std::string& utf8, unsigned size,
                     const sf::Color& colour, bool bold = false);

// The ways a label is centred. The ink, not the line box, is what the eye centres, so each goes
// by the text's local bounds; none rounds, so a label keeps the place it always had.
// Centred on `centre_x` by its ink, its top line at `y`.
void centre_text_on(sf::Text& text, float centre_x, float y);
// Centred on `centre_x` by its ink, the ink's top at `ink_top`: a title over a panel.
void centre_ink_below(sf::Text& text, float centre_x, float ink_top);
// Its ink centred on `centre` both ways: a note floating over a point, a label on a button.
void centre_ink_on(sf::Text& text, sf::Vector2f centre);
// Its ink ending at `right`, its top line at `y`: a caption against a column's right edge.
void right_align_on(sf::Text& text, float right, float y);

// A button's label: a label wider than `box` less `padding` on each side is set smaller until it
// fits (never below `kSmallestLabel`), then its ink is centred in the box at whole pixels, so a
// label without descenders sits level with its neighbours.
void centre_label_in(sf::Text& label, const sf::FloatRect& box, float padding);

constexpr unsigned kSmallestLabel = 12;
