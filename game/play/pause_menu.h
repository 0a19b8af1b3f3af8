#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include "game/ui/button_list.h"

// The menu over the dimmed, frozen service: its four buttons, title and key hint. It only reports
// the button chosen; what the choice does to the service is the scene's business.
class PauseMenu {
public:
    // In button order; `update` returns one of these, or -1.
    enum Item : int { Resume = 0, EditRules, Options, Quit };

    explicit PauseMenu(const sf::Font& font);

    // Highlights "Resume" and names the keys bound now, as the menu comes up.
    void open();
    // The options can remap the keys while the menu is up, so the hint is rebuilt whenever the
    // menu comes back.
    void refresh_hint();
    int update();
    // The dimming over the whole view; it lies in the frozen floor's picture.
    void queue_dim() const;
    // The panel, its title, the buttons and the hint, over the dimming.
    void queue();

    int selected() const { return buttons_.selected; }
    const sf::RectangleShape& dim() const { return dim_; }
    const sf::RectangleShape& panel() const { return panel_; }
    const sf::Text& title() const { return title_; }
    const sf::Text& hint() const { return hint_; }

private:
    sf::RectangleShape dim_;
    sf::RectangleShape panel_;
    sf::Text title_;
    sf::Text hint_;
    ButtonList buttons_;
};
