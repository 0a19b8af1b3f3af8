#pragma once

#include "engine/ecm.h"
#include "engine/static_layer.h"
#include "game/screens_common/screens.h"
#include "game/ui/button_list.h"
#include "game/ui/target_choice.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <string>

// The title screen and hub of the front end: every other screen starts from here and returns
// here.
class MenuScene : public Scene {
public:
    enum Choice : int { Play = 0, EditRules, HighScores, OptionsItem, Quit };

    explicit MenuScene(Screens screens);

    // What the menu needs of one frame's input; `update` reads it from Input, tests build it.
    struct Frame {
        bool screenshot = false;
        TargetChoice::Frame targets;
        ButtonList::Frame buttons;
    };

    void load() override;
    void update(const float& dt) override;
    void render() override;
    // One frame's choices: the target row first, then the buttons.
    void step(const Frame& frame);
    static Frame read_frame();

    sf::Font font;
    sf::RectangleShape background;
    // Every other 60 x 60 square, as one batch of quads.
    sf::VertexArray checker{sf::Quads};
    sf::RectangleShape panel;
    sf::Text title;
    sf::Text pitch;
    sf::Text controls;
    // A problem the screen that led here could not show any more (a failed save).
    sf::Text notice;
    std::string arrival_notice;
    float notice_left = 0.f;
    ButtonList buttons;
    // Which target Play plays to, under the buttons.
    TargetChoice targets;
    // Everything but the buttons and the notice, which change while the menu is up.
    StaticLayer static_layer;

private:
    void choose(int choice);
    Screens screens_;
    void build_checker();
    void relabel_play();
};
