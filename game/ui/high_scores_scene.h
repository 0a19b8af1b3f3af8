#pragma once

#include "engine/ecm.h"
#include "engine/static_layer.h"
#include "game/save/save_system.h"
#include "game/ui/button_list.h"
#include "game/ui/score_tabs.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <string>
#include <vector>

// One fixed-width line of the table, `index` 0-based:
// " 1.   5200  won  05:12  rush 4   37 served  05/03/2025".
std::string high_score_line(int index, const SaveSystem::HighScore& entry);

// One table of the screen: the runs of one restaurant played to one win score.
struct ScoreTable {
    std::string restaurant;
    int win_score = 0;

    bool operator==(const ScoreTable& other) const {
        return restaurant == other.restaurant && win_score == other.win_score;
    }
};

// The tables in the order the tabs show them: each restaurant of `restaurants` in turn with its
// three targets (shown even before a run), then any other win score played there from low to
// high; then the tables of restaurants the list does not name, by id.
std::vector<ScoreTable> score_tables(const std::vector<CampaignEntry>& restaurants,
                                     const std::vector<SaveSystem::HighScore>& scores);

// The ten best runs of each restaurant and target, one table at a time (Left / Right or a click
// on its tab), best first, and a way back to the menu.
class HighScoresScene : public Scene {
public:
    // What the screen needs of one frame's input; `update` reads it from Input, tests build it.
    // The button list's part also carries the pointer and the left button for the tabs.
    struct Frame {
        bool screenshot = false;
        bool back = false;
        bool left = false;
        bool right = false;
        bool prev_row = false;
        bool next_row = false;
        bool confirm = false;  // Enter or the pad's confirm, without Interact
        ButtonList::Frame buttons;
    };

    void load() override;
    void update(const float& dt) override;
    // One frame's rules: the tables, the rows, the tabs and the buttons.
    void step(const Frame& frame);
    static Frame read_frame();
    void render() override;
    // Shows table `index` of `tables`, wrapping at either end.
    void show_table(int index);
    // The table the screen opens on: the one holding the newest run, else the one in force,
    // else the home restaurant's at the default target.
    static int opening_table(const std::vector<ScoreTable>& tables,
                             const std::vector<SaveSystem::HighScore>& scores,
                             const ScoreTable& in_force);

    // The restaurants whose tables show, in the campaign's order; when empty at load, the
    // catalogue's. Runs of a restaurant not among them (one since removed) still get tables,
    // named by id.
    std::vector<CampaignEntry> restaurants;
    // The restaurant being played, whose table of the target in force opens when no run is new.
    std::string playing = restaurant_ids::kHome;

    sf::Font font;
    sf::RectangleShape background;
    sf::RectangleShape panel;
    std::vector<sf::Text> texts;
    ButtonList buttons;
    // The chosen row (Q / E), whose recording "Watch replay" plays; -1 for an empty table.
    int selected = -1;
    bool offers_replay = false;
    // The table on show: its rows, and which of `tables` it is.
    std::vector<SaveSystem::HighScore> scores;
    std::vector<SaveSystem::HighScore> all_scores;
    std::vector<ScoreTable> tables;
    int table = 0;
    ScoreTabs tabs;
    sf::RectangleShape selection;
    sf::Text notice;
    // Everything but the button.
    StaticLayer static_layer;

private:
    void build();
    std::vector<ScoreTabs::Tab> tab_words() const;
    void select_row(int row);
    int newest_row() const;
    int pressed_button(const Frame& frame);
    // Shown again after a replay: the same table and row as when the replay was chosen.
    bool loaded_before_ = false;
    void watch_selected();
    void add_text(const std::string& text, unsigned size, sf::Color colour, float x, float y,
                  bool bold);
};
