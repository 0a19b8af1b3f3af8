#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>

// What a service tells whoever shows it. Nothing here reaches back into the simulation: a
// service without a sink (headless) plays exactly as one with a window.
class ServiceEvents {
public:
    virtual ~ServiceEvents() = default;

    // A text over the floor that rises and fades.
    virtual void flash(sf::Vector2f position, const std::string& text, sf::Color colour,
                       float seconds, unsigned size) = 0;
    virtual void sound(const char* id, bool varied) = 0;
    // After every simulated frame, when the floor has moved on by `dt`.
    virtual void stepped(float dt) = 0;
    // The director has decided; the service's state is final.
    virtual void ended() = 0;
};
