#pragma once

namespace sf {
class Font;
}
class LabelSlots;

// What the floor's own drawing needs from the screen that shows it. A headless service has no
// font, and its entities draw nothing.
struct FloorLook {
    const sf::Font* font = nullptr;
    // The routes and the physics outlines of the debug overlay.
    bool debug = false;
    // Where the labels of this frame go, so they cover neither one another nor a guest; owned
    // by the display, absent without one.
    LabelSlots* labels = nullptr;
};
