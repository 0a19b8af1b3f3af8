#pragma once

#include "engine/ecm.h"
#include "engine/static_layer.h"
#include "game/save/save_system.h"
#include "game/ui/button_list.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <string>
#include <vector>

// One fixed-width line of the table, `index` 0-based:
// " 1.   5200  won  05:12  rush 4   37 served  05/03/2025".
std::string high_score_line(int index, const SaveSystem::HighScore& entry);

// The ten best runs, best first, and a way back to the menu.
class HighScoresScene : public Scene {
public:
    void load() override;
    void update(const float& dt) override;
    void render() override;

    sf::Font font;
    sf::RectangleShape background;
    sf::RectangleShape panel;
    std::vector<sf::Text> texts;
    ButtonList buttons;
    // The chosen row (Left / Right), whose recording "Watch replay" plays; -1 for an empty table.
    int selected = -1;
    bool offers_replay = false;
    std::vector<SaveSystem::HighScore> scores;
    sf::RectangleShape selection;
    sf::Text notice;
    // Everything but the button.
    StaticLayer static_layer;

private:
    void select_row(int row);
    void watch_selected();
    void add_text(const std::string& text, unsigned size, sf::Color colour, float x, float y,
                  bool bold);
};
