#pragma once

#include <cstddef>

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
};
