#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

#include <string>

// A label of any screen, read as UTF-8 (a date or a name from the save folder may hold any
// character), at the origin: its caller places it, since screens align by different edges.
sf::Text screen_text(const sf::Font& font, const std::string& utf8, unsigned size,
                     const sf::Color& colour, bool bold = false);

// Puts the ink of `text` centred on `centre_x`, its top line at `y`.
void centre_text_on(sf::Text& text, float centre_x, float y);
