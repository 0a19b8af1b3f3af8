#pragma once

#include "engine/ecm.h"
#include "engine/static_layer.h"
#include "game/display/run_charts.h"
#include "game/play/run_result.h"
#include "game/rules/rules.h"
#include "game/save/save_system.h"
#include "game/screens_common/screens.h"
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

// After a win, the first button's offer of the next harder target when it is the one `chosen`:
// "Play at Standard (3,250 points)"; empty otherwise.
std::string next_target_offer(const RunResult& result, int chosen);

// One line of the rules fired: a role's name (bold) or one of its rules with its count.
struct FiredLine {
    std::string text;
    float x = 0.f, y = 0.f;
    sf::Color colour;
    bool bold = false;
};
// The rules fired role by role from `top`, each role's rules running on from its name as many
// to a line as fit left of `right`; a rule is never split.
std::vector<FiredLine> lay_out_fired(const std::vector<StaffFired>& fired, const sf::Font& font,
                                     float top, float right);
// The button that shows every rule fired when they do not all fit under the tables.
inline constexpr const char* kAllFiredChoice = "All rules fired";

// The causes the results screen lists, the costliest first: at most three, each worth at least a
// point once rounded (a "-0" tells the player nothing).
std::vector<LossCause> shown_losses(const LostPoints& lost);

// "Score 2,256 of 2,250 points (Relaxed)  .  played 06:23  .  Rush 4  .  reputation 88": every
// score on the screen written as the targets are.
std::string score_line(const RunResult& result);
// Why the run ended, as the screen says it: "Reached 2,250 points".
std::string shown_reason(const RunResult& result);
// One row of the high-score box: " 1.  2,256  won  06:23  rush 4  18 served". The date, which
// the box has no room for, is on the high-score screen.
std::string score_row(int index, const SaveSystem::HighScore& entry);

// After a loss, where the run says to look first, from the evidence the coach's search starts
// from (the tasks left with no rule to take them, then the costliest losses): the role, the rule
// of its own job that takes that task, and what the run showed.
struct NextStep {
    Role role = Role::Host;
    Rule rule;
    std::string evidence;  // "Reset table left uncovered 8 times, 4 min in all"
};
std::optional<NextStep> next_step_of(const RunResult& result);
// "Next step: the Runner's rules. Most likely to help: Table empty and dirty -> Reset table
// (Runner: Reset table left uncovered 8 times, 4 min in all)."
std::string next_step_text(const NextStep& step);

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

// The results screen: a static report of the run, the high-score table with this run, and the
// ways on: after a loss, straight into the rule lab or the coach on the role the run points at.
class EndScene : public Scene {
public:
    EndScene(Screens screens, RunResult result);
    ~EndScene() override = default;

    // What the screen needs of one frame's input; `update` reads it from Input, tests build it.
    struct Frame {
        bool screenshot = false;
        bool leave = false;  // Esc, Backspace or the pad's B
        TargetChoice::Frame targets;
        ButtonList::Frame buttons;
    };
    static Frame read_frame();
    // One frame's choices: the target row, then the buttons, then leaving.
    void step(const Frame& frame);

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
    Screens screens_;
    float add_heading_lines();
    void add_restaurant_line();
    void watch_this_run();
    // The target row and its note (end_scene_target.cpp).
    void add_target_row();
    void relabel_play_again();

    // What recording the run found, kept so that coming back from its replay shows the same.
    struct Recorded {
        bool lost_before = false;
        int position = -1;
        int best_before = -1;
        // Restaurants this run opened, by name.
        std::vector<std::string> opened;
    };
    std::optional<Recorded> recorded;
    Recorded record_once();
    // Why the run's recording could not be read when "Watch replay" was pressed; said once.
    std::string replay_unreadable_;
    float add_paragraph(const std::string& text, sf::Color colour, float y);
    float add_notes(float y);
    std::string replay_note(sf::Color& colour) const;
    std::string statistics_text() const;
    std::string decision_text() const;
    void add_points_column(float y);
    void add_waits_column(float y);
    void add_score_box(float top, int position, std::optional<int> previous_best, bool saved,
                       const std::vector<SaveSystem::HighScore>& scores);
    // What lost the points, below the rules fired (end_scene_losses.cpp).
    float add_loss_list(float top);
    // The score and reputation charts beside the losses, down to the panel's foot
    // (end_scene_losses.cpp).
    void add_run_charts(float top);
    void open_editor();
    void press_later_button(const std::string& label);
    void choose(int button);
    // The role "Edit rules" opens on: the one whose uncovered task cost the most time.
    std::optional<Role> edit_role_;
    void compose_report();
    // The rules fired, role by role, across the left of the panel, down to `bottom` at most;
    // their page when they do not fit (end_scene_fired.cpp).
    float add_fired_rows(float top, float bottom);
    float fired_height() const;
    void build_fired_page();
    bool fired_fit_ = true;
    bool showing_fired_ = false;
    sf::RectangleShape fired_page_back_;
    std::vector<sf::Text> fired_page_;
    // The next step's line under the paragraphs, and its two buttons (end_scene_next.cpp).
    float add_next_step(float y);
    std::vector<ButtonList::Item> button_items() const;
    std::optional<NextStep> next_step_;
};
