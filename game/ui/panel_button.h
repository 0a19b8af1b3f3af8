#pragma once

#include "game/display/screen_parts.h"

#include <SFML/Graphics/Rect.hpp>

#include <string>

// A button of the editor's panels (the lab, the coach): a box in the button colour, or the
// primary green, lighter and outlined in white while it has the focus, its label centred on it.
struct PanelButton {
    sf::FloatRect box;
    std::string label;
    bool primary = false;
    bool focused = false;
};

// Queues the button's shapes in `parts` and gives back its box, the button's hit target.
sf::FloatRect add_panel_button(ScreenParts& parts, const PanelButton& button);
