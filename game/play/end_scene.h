#pragma once

#include "engine/ecm.h"
#include "engine/static_layer.h"
#include "game/display/run_charts.h"
#include "game/play/run_result.h"
#include "game/save/save_system.h"
#include "game/ui/button_list.h"
#include "game/ui/target_choice.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// "3 groups", "1 group", "0 tasks".
std::string plural(int n, const std::string& word);
// The advice under the statistics: for a player's first recorded loss, and for every loss with
// the house default rules. Empty when the run calls for none.
std::string advice_text(bool won, bool lost_before, bool default_rules);

// What the run means for the targets: after a win, the next target to try; after a loss, the
// nearest lower target the run would have won and when. Empty when there is nothing to tell.
std::string target_note(const RunResult& result);

// The causes the results screen lists, the costliest first: at most three, each worth at least a
// point once rounded (a "-0" tells the player nothing).
std::vector<LossCause> shown_losses(const LostPoints& lost);

// The heading of the high-score box and the colour it takes.
struct ScoreHeader {
    enum Tone : int { Plain = 0, Gold, Warning };
    std::string text;
    Tone tone = Plain;
};
// `position` is where the run was recorded (-1 outside the top ten), `previous_best` the best
// score before it (none for an empty table: a best of -1 is a score like any other), `saved`
// whether the table on disk holds the run.
ScoreHeader score_header(int position, std::optional<int> previous_best, bool saved);
// The row of `scores` that holds the recording `file`, or -1.
int row_of_recording(const std::string& file, const std::vector<SaveSystem::HighScore>& scores);
// Whether the reloaded table shows the run at the position it was given; a failed write leaves
// the old table behind.
bool run_was_saved(int position, const SaveSystem::HighScore& run,
                   const std::vector<SaveSystem::HighScore>& scores);

// The results screen: a static report of the run, the high-score table with this run, and three
// ways on.
class EndScene : public Scene {
public:
    explicit EndScene(RunResult result);
    ~EndScene() override = default;
    void update(const float& dt) override;
    void render() override;
    void load() override;

    void add_text(const std::string& text, unsigned int size, sf::Color colour, float x, float y,
                  bool bold);

    RunResult result;
    // Where the third button leads instead of the main menu: the screen a watched recording was
    // started from.
    std::function<std::shared_ptr<Scene>()> back_to;
    sf::Font font;
    sf::RectangleShape background;
    sf::RectangleShape panel;
    std::vector<sf::RectangleShape> separators;
    std::vector<sf::Text> texts;
    std::vector<sf::RectangleShape> boxes;
    ButtonList buttons;
    // The target "Play again" plays to, beside the title.
    TargetChoice targets;
    RunCharts charts;
    // The whole report but the buttons.
    StaticLayer static_layer;

private:
    float add_heading_lines();
    void add_restaurant_line();
    void add_replay_note();
    void watch_this_run();
    // The target row and its note (end_scene_target.cpp).
    void add_target_row();
    void relabel_play_again();

    // What recording the run found, kept so that coming back from its replay shows the same.
    struct Recorded {
        bool lost_before = false;
        int position = -1;
        int best_before = -1;
    };
    std::optional<Recorded> recorded;
    Recorded record_once();
    bool told_replay_problem = false;
    float add_paragraph(const std::string& text, sf::Color colour, float y);
    std::string statistics_text() const;
    std::string decision_text() const;
    void add_points_column(float y);
    void add_waits_column(float y);
    void add_score_box(float top, int position, std::optional<int> previous_best, bool saved,
                       const std::vector<SaveSystem::HighScore>& scores);
    // Returns the bottom of the longest column.
    float add_fired_columns(float top);
    // What lost the points, below the rules fired, leaving `reserve` above the panel's foot
    // (end_scene_losses.cpp).
    float add_loss_list(float top, float reserve);
    // The score and reputation charts beside the losses (end_scene_losses.cpp).
    void add_run_charts(float top);
    // The tasks left with no rule to take them, under the losses (end_scene_uncovered.cpp).
    float add_uncovered_list(float top);
    // The height the list needs for its heading and first entry; 0 without one.
    float uncovered_room() const;
    void open_editor();
    // The role "Edit rules" opens on: the one whose uncovered task cost the most time.
    std::optional<Role> edit_role_;
    void compose_report();
};
