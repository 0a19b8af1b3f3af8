#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include "game/display/screen_parts.h"
#include "game/ui/button_list.h"

// The menu over the dimmed, frozen service: its four buttons, title and key hint. It only reports
// the button chosen; what the choice does to the service is the scene's business.
class PauseMenu {
public:
    // In button order; `step` reports one of these, or -1.
    enum Item : int { Resume = 0, EditRules, Options, Quit };
    // What the menu needs of one frame's input: its buttons' keys and the pointer over them.
    using Frame = ButtonList::Frame;

    explicit PauseMenu(const sf::Font& font);

    // Highlights "Resume" and names the keys bound now, as the menu comes up.
    void open();
    // The options can remap the keys while the menu is up, so the hint is rebuilt whenever the
    // menu comes back.
    void refresh_hint();
    // One frame's choice, with the sound it calls for; nothing is played here.
    ButtonList::Outcome step(const Frame& frame) { return buttons_.step(frame); }
    static Frame read_frame() { return ButtonList::read_frame(); }
    // The dimming over the whole view; it lies in the frozen floor's picture.
    void queue_dim() const { dim_.queue(); }
    // The panel, its title, the buttons and the hint, over the dimming.
    void queue();

    int selected() const { return buttons_.selected; }
    const sf::RectangleShape& dim() const { return dim_.rects.front(); }
    const sf::RectangleShape& panel() const { return parts_.rects.front(); }
    const sf::Text& title() const { return parts_.texts.at(kTitleText); }
    const sf::Text& hint() const { return parts_.texts.at(kHintText); }
    // The buttons' boxes, where a pointer chooses them.
    const ButtonList& buttons() const { return buttons_; }
    // The panel, the title and the hint, for a test to measure.
    const ScreenParts& parts() const { return parts_; }

private:
    static constexpr std::size_t kTitleText = 0, kHintText = 1;
    void build();

    ScreenParts dim_;
    // The panel under the title and the hint.
    ScreenParts parts_;
    ButtonList buttons_;
};
