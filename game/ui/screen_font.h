#pragma once

#include <SFML/Graphics/Font.hpp>

// Every screen writes in the same typeface. Each scene loads it into a font of its own when it
// opens, so a scene never draws with a font another scene has already let go.
// Throws std::runtime_error naming the file when it is missing or unreadable.
void load_screen_font(sf::Font& font);
