#pragma once

#include <SFML/Graphics/Rect.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace sf {
class Drawable;
class RenderTarget;
}  // namespace sf

// One text as it landed on the window.
struct CapturedText {
    std::string utf8;
    // The character size asked for, in view units, and what it came to on the window.
    unsigned size = 0;
    float pixels = 0.f;
    // The ink, in window pixels.
    sf::FloatRect bounds;
    // Its place in the frame's drawing order, counted over texts and boxes together.
    std::size_t order = 0;
};

// One filled rectangle as it landed on the window.
struct CapturedBox {
    sf::FloatRect bounds;  // the face, without its outline, in window pixels
    std::size_t order = 0;
    // Its fill hides what was drawn under it.
    bool opaque = false;
};

// What one flush of the draw queue put on the window, for tests that judge a screen's layout:
// every visible text and every filled rectangle, in queue order and in window pixels, so a
// check at 1280 x 720 sees the sizes a player sees there.
struct FrameCapture {
    // The part of the window the view is shown in (inside the letterbox bars).
    sf::FloatRect view;
    std::vector<CapturedText> texts;
    std::vector<CapturedBox> boxes;

    void clear();
    // Notes `drawable` if it is a text or a filled rectangle, as `target` shows it now.
    void note(const sf::RenderTarget& target, const sf::Drawable& drawable);
};
