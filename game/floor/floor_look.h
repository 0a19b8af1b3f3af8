#pragma once

namespace sf {
class Font;
}

// What the floor's own drawing needs from the screen that shows it. A headless service has no
// font, and its entities draw nothing.
struct FloorLook {
    const sf::Font* font = nullptr;
    // The routes and the physics outlines of the debug overlay.
    bool debug = false;
};
