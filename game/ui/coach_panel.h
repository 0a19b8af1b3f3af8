#pragma once

#include "game/coach/coach_session.h"
#include "game/common/win_targets.h"
#include "game/display/screen_parts.h"
#include "game/rules/rules.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/hit_target.h"
#include "game/ui/rule_lab_panel.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The rule coach inside the rule editor: "Coach" searches for better rules on the evaluation
// workers while a progress box runs, then shows what it proposes with its evidence. Nothing
// reaches the player's rules until they press Apply, and Undo gives back the rules from before.
// Like the lab, the panel owns the frame while the search runs or its proposals are up.
class CoachPanel {
public:
    enum class State { Idle, Running, Showing };
    enum class Button { Coach, Cancel, Apply, Undo, Again, Close, Proposal };
    using Note = RuleLabPanel::Note;

    CoachPanel();

    // `play`: the win score the search plays to, its budget and its test hook.
    void load(const sf::Font& font, const PlaySettings& play);
    // What the coach needs of one frame's input; `update` reads it from Input, tests build it.
    struct Frame {
        bool coach = false;
        bool cancel = false;
        bool up = false;
        bool down = false;
        bool confirm = false;
        bool click = false;  // the left button pressed over the view
        sf::Vector2f pointer;
    };

    // True when the coach took the frame (the editor then ignores its input).
    bool update(RuleSets& rules, Note& note);
    bool update(const Frame& frame, RuleSets& rules, Note& note);
    static Frame read_frame();
    void render();

    // Commands, shared by keys, buttons and tests.
    // Starts a search from `rules`, or shows the last one again when it began from these very
    // rules or its proposal is what they are now.
    void coach(const RuleSets& rules, Note& note);
    void cancel(Note& note);
    void choose(int proposal);
    void apply(RuleSets& rules, Note& note);
    void undo(RuleSets& rules, Note& note);
    void close();
    bool button_at(sf::Vector2f point, Button& button, int& index) const;
    void press(Button button, int index, RuleSets& rules, Note& note);

    // Whether the editor's footer focus is on the Coach button.
    void set_focus(bool focused);
    State state() const { return state_; }
    // The proposals worth showing (better on the held-out seeds), as indices into the report's.
    const std::vector<int>& offered() const { return offered_; }
    int chosen() const { return chosen_; }
    // The shown proposal the player's rules hold now, or -1.
    int applied() const { return applied_; }
    const std::string& notice() const { return notice_; }
    const CoachReport& report() const { return session_->report(); }
    int services_played() const { return session_->services_played(); }
    // What the panel drew last, for a test to measure.
    const ScreenParts& parts() const { return parts_; }

    // Test seams: where the workers come from, how many, and the search's settings (its win
    // score is always the one in force; --coach-budget overrides the budget).
    std::filesystem::path worker_exe;
    int jobs = 1;
    CoachSettings settings;
    CoachSession::EvaluatorMaker evaluator;  // empty: the worker processes

private:
    using Target = HitTarget<Button>;

    void start(const RuleSets& rules, Note& note);
    void again(const RuleSets& rules, Note& note);
    void poll(Note& note);
    void finish(Note& note);
    void handle_keys(const Frame& frame, RuleSets& rules, Note& note);
    const CoachProposal* shown() const;
    // How many edits the player reads in `p`: a rule moved on by the next step is one move.
    int edits_shown(const CoachProposal& p) const;

    void build();
    void build_footer_button();
    void build_progress();
    void build_results();
    float build_card(int slot, float y);
    void build_edits(const CoachProposal& p, float x, float y);
    void build_lists_after(const CoachProposal& p, float x, float y);
    void build_histograms(const CoachProposal& p, float y);
    float build_histogram(const std::vector<int>& scores, std::pair<int, int> range,
                          const std::string& title, float x, float y);
    void build_refusal(float y);
    void build_result_buttons();
    void build_button(float x, float y, float w, float h, const std::string& label, Button b,
                      int index, bool primary);

    // The settings the editor was opened with; they do not change while it is up.
    PlaySettings play_;
    int win_score_ = 0;  // of the last search
    win_targets::Scores win_targets_ = win_targets::house_scores();
    State state_ = State::Idle;
    bool focused_ = false;
    // A new session per search: cancelling joins its thread, so none outlives the panel.
    std::unique_ptr<CoachSession> session_;
    bool has_report_ = false;
    RuleSets from_;  // the rules the last search began from
    std::vector<int> offered_;
    int chosen_ = 0;    // among offered_
    int applied_ = -1;  // among offered_
    int shown_played_ = -1;
    std::string notice_;  // under the proposals, for what the editor's message line cannot show
    ScreenParts parts_;
    std::vector<Target> targets_;
};
