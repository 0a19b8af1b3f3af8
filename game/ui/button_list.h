#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The vertical stack of large buttons of every menu. Keyboard, pad (through the input actions)
// and mouse all drive the same highlight; `update` reports the button activated this frame.
class ButtonList {
public:
    struct Item {
        std::string label;
        bool primary = false;
    };

    struct Button {
        bool primary = false;
        sf::RectangleShape shape;
        sf::Text label;
    };

    // What the list needs of one frame's input; `update` reads it from Input, tests build it.
    struct Frame {
        bool up = false;
        bool down = false;
        bool confirm = false;
        bool in_view = false;
        sf::Vector2f pointer;
        bool moved = false;
        bool left_down = false;
        bool left_up = false;
    };

    // The button activated (-1 for none) and the interface sound the frame calls for (null for
    // none).
    struct Outcome {
        int index = -1;
        const char* sound = nullptr;
    };

    static constexpr float kButtonWidth = 360.f;
    static constexpr float kButtonHeight = 64.f;
    static constexpr float kGap = 14.f;
    static constexpr unsigned kTextSize = 26;

    void setup(const sf::Font& font, const std::vector<Item>& items, float centre_x, float top);
    float height() const;
    void select(int i);
    int update();
    // One frame's rules without touching any device or playing anything.
    Outcome step(const Frame& frame);
    void render();
    void refresh();
    int hit(sf::Vector2f p) const;

    static Frame read_frame();

    std::vector<Button> buttons;
    std::int32_t selected = 0;
    std::int32_t pressed = -1;

private:
    void apply_mouse(const Frame& frame, int& result);
};
