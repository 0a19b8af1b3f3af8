#pragma once

#include <cstddef>

struct FrameCapture;

namespace sf {
class Drawable;
class RenderWindow;
}  // namespace sf

// The draw queue: drawables queued during a frame are drawn, in order, after the scene has
// drawn directly, and none carry over to the next frame.
class Renderer {
public:
    static void initialise(sf::RenderWindow& window);
    static sf::RenderWindow& get_window();
    static bool has_window();
    static void queue(const sf::Drawable* drawable);
    static void render();
    static void update(const float& dt);
    static void shutdown();
    static std::size_t queued();
    // Merging consecutive shapes and texts into shared draws (on by default) gives the same
    // pixels for far fewer texture switches; off draws every queued drawable on its own.
    static void set_batching(bool on);
    static bool batching();
    // Screens keep their unchanging layers composed in a texture (on by default); off draws
    // those layers again every frame, for comparing the two.
    static void set_composing(bool on);
    static bool composing();
    // Draw calls the last render() handed to the window.
    static std::size_t last_draws();
    // For tests that judge a screen's layout: while on, render() notes every text and filled
    // rectangle it draws (composing should be off, or a screen's still layers arrive as one
    // picture). A frame may flush the queue more than once, so the notes gather until taken.
    // Off by default; the game never turns it on.
    static void set_capture(bool on);
    // What was noted since the last take, which starts the next capture empty.
    static FrameCapture take_capture();
};
