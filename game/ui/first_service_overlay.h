#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <string>
#include <utility>
#include <vector>

#include "game/rules/actions.h"

// Four numbered notes over a player's very first service, each with a line to what it names: the
// door, the rule trace, the Manager and the pause key. Any key, click or pad button puts it away
// for good.
class FirstServiceOverlay {
public:
    // The guide never put away, and a run that a person plays: one driven by --keys or
    // --fixed-step, or told when to end by --quit-after, is a script that expects the floor as
    // it always was (unless it asks for the guide).
    static bool due();

    // What the guide needs of one frame's input; `update` reads it from Input, tests build it.
    struct Frame {
        sf::Keyboard::Key key = sf::Keyboard::Unknown;  // the key pressed this frame, if any
        bool pad_button = false;
        bool click = false;  // any mouse button
        bool screenshot = false;
    };

    FirstServiceOverlay(const sf::Font& font, sf::Vector2f door, sf::Vector2f manager_at);
    // True once the guide has been put away; it is then remembered in the options file.
    bool update();
    bool update(const Frame& frame);
    static Frame read_frame();
    // Each staff member's role, in its own colour, over its square: the squares' colours are
    // the roles.
    void name_staff(const std::vector<std::pair<Role, sf::Vector2f>>& staff);
    void queue() const;

private:
    void add_note(int number, const std::string& text, sf::Vector2f at, sf::Vector2f target);

    const sf::Font& font_;
    sf::RectangleShape veil_;
    std::vector<sf::RectangleShape> backs_;
    std::vector<sf::Text> texts_;
    sf::VertexArray pointers_{sf::Lines};
};
