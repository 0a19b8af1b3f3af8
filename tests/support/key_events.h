#pragma once

#include <SFML/Window/Event.hpp>

#include "engine/input.h"

// Keys reach the game as window events; tests feed them the same way, without a window.
namespace test_keys {

inline sf::Event key_event(sf::Keyboard::Key key, bool shift = false) {
    sf::Event e{};
    e.type = sf::Event::KeyPressed;
    e.key.code = key;
    e.key.shift = shift;
    return e;
}

// A new input frame in which `key` goes down (none for Unknown), as the game loop starts one.
inline void begin_frame(sf::Keyboard::Key key = sf::Keyboard::Unknown, bool shift = false) {
    Input::begin_frame();
    if (key != sf::Keyboard::Unknown) Input::handle_event(key_event(key, shift));
}

}  // namespace test_keys
