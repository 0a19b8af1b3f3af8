#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <string>
#include <vector>

#include "game/common/win_targets.h"
#include "game/screens_common/play_settings.h"

// The row of win targets wherever a service starts: one chip per target, the one in force lit,
// a won target marked. Left / Right or a click choose; the choice is saved with the options and
// put in force at once. With --win-score the row names that score and takes no choice.
class TargetChoice {
public:
    static constexpr float kChipWidth = 230.f;
    static constexpr float kChipHeight = 58.f;
    static constexpr float kGap = 12.f;

    // `won` marks the targets the player has won on; the chosen one is the target in force in
    // `play`, which a choice changes. The screen that shows the row hands its settings down; the
    // default is for the results screen, which is not yet handed any.
    void setup(const sf::Font& font, float centre_x, float top,
               const std::array<bool, win_targets::kCount>& won, PlaySettings& play);
    // What the row needs of one frame's input; `update` reads it from Input, tests build it.
    struct Frame {
        bool left = false;
        bool right = false;
        bool clicked = false;  // the left button let go over the view
        sf::Vector2f pointer;
    };

    // Reads Left / Right and the mouse; true when the choice changed this frame.
    bool update();
    bool update(const Frame& frame);
    static Frame read_frame();
    // Moves the choice by `step` targets (clamped at either end); true when it changed.
    bool step(int step);
    bool choose(int index);
    int hit(sf::Vector2f p) const;
    // "Play Standard": what a button that starts a service says with this choice.
    std::string play_label(const std::string& verb) const;
    // The targets of the restaurant in force the high-score tables hold a won run for.
    static std::array<bool, win_targets::kCount> won_targets(const PlaySettings& play);
    void render() const;

    // Moves the row so its right edge is at `right`.
    void align_right(float right);
    float row_width() const;

    float chip_width = kChipWidth;
    int chosen = -1;  // -1: a --win-score that is no target
    bool fixed = false;
    std::vector<sf::RectangleShape> chips;
    std::vector<sf::Text> texts;

private:
    void build();
    void add_caption(const std::string& s, unsigned size, sf::Color colour, float right, float y,
                     bool bold);

    const sf::Font* font_ = nullptr;
    PlaySettings* play_ = nullptr;
    float centre_x_ = 0.f;
    float top_ = 0.f;
    std::array<bool, win_targets::kCount> won_{};
    // The restaurant in force's scores, taken at setup.
    win_targets::Scores scores_ = win_targets::house_scores();
};
