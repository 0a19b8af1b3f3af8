#pragma once

#include "game/display/screen_parts.h"

#include <SFML/Graphics/Rect.hpp>

#include <string>
#include <vector>

// What a test asks of a screen built from parts: does any label run into another, spill out of
// the box it starts in, or does anything leave the panel? One line per problem, naming the
// labels, so a failing test says what to move. Texts are measured by their ink.
std::vector<std::string> layout_problems(const ScreenParts& parts, const sf::FloatRect& panel);
