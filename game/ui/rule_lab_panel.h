#pragma once

#include "game/display/screen_parts.h"
#include "game/evaluation/rule_lab.h"
#include "game/rules/rules.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/hit_target.h"
#include "game/ui/rule_share.h"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

// The rule lab and the sharing buttons inside the rule editor: "Try these rules" plays the
// edited rules on many services in worker processes while a progress bar runs, then shows the
// results beside the trial before; Copy and Paste pass a rule set through the clipboard. The
// editor hands each frame to the lab first; while a trial runs or its results are up, the lab
// owns the frame.
class RuleLabPanel {
public:
    enum class State { Editing, Running, Showing };
    enum class Button { Try, Copy, Paste, Close };

    // What the editor should say after a frame, if anything.
    struct Note {
        std::string text;
        bool is_error = false;
    };

    RuleLabPanel();

    // `play`: the trials' size and test hooks, and the target in force.
    void load(const sf::Font& font, const PlaySettings& play);
    // What the lab needs of one frame's input; `update` reads it from Input, tests build it.
    struct Frame {
        bool cancel = false;
        bool try_rules = false;
        bool copy = false;
        bool paste = false;
        bool any_key = false;
        bool click = false;  // the left button pressed over the view
        sf::Vector2f pointer;
    };

    // True when the lab took the frame (the editor then ignores its input).
    bool update(RuleSets& rules, Note& note);
    bool update(const Frame& frame, RuleSets& rules, Note& note);
    static Frame read_frame();
    void render();

    // Commands, shared by keys, buttons and tests.
    void try_rules(const RuleSets& rules, Note& note);
    void cancel(Note& note);
    void close();
    void copy(const RuleSets& rules, Note& note);
    void paste(RuleSets& rules, Note& note);
    // The Paste key and button: the first press reads the clipboard and asks, since a paste
    // replaces all four roles; a second press with nothing between replaces them.
    void paste_asking(RuleSets& rules, Note& note);
    bool paste_waiting() const { return pending_paste_ != nullptr; }
    // The button under a point of the view, if any.
    bool button_at(sf::Vector2f point, Button& button) const;
    void press(Button button, RuleSets& rules, Note& note);

    // The footer button the editor's keys have reached (0 Try, 1 Copy, 2 Paste), or -1.
    void set_focus(int button);
    int focus() const { return focus_; }
    State state() const { return state_; }
    const rule_lab::Runner& runner() const { return runner_; }
    // What the lab shows now (for tests that check its layout).
    const ScreenParts& parts() const { return parts_; }

    // Test seams: the clipboard, and where the workers come from.
    std::unique_ptr<Clipboard> clipboard;
    std::filesystem::path worker_exe;
    int jobs = 1;
    int win_score = 0;                  // 0: the service's current win score
    double worker_silence_limit = 0.0;  // 0: the limit the trial's services work out to
    rule_lab::TrialHooks trial;         // from the command line's test switches

private:
    // The settings the editor was opened with; they do not change while it is up.
    PlaySettings play_;
    using Target = HitTarget<Button>;

    void poll(Note& note);
    void finish(Note& note);
    void build();
    void build_buttons();
    void build_progress();
    // "  .  about 00:35 left", from the pace so far; empty until a service is done.
    std::string time_left_text() const;
    void build_results();
    // `other` is the trial the arrows compare with (B's column only), `partner` the trial on
    // show beside this one, whose rules the differing ones are marked against.
    void build_column(const rule_lab::Trial& t, const rule_lab::Trial* other,
                      const rule_lab::Trial* partner, float x, bool is_b,
                      std::pair<int, int> range);
    void build_wins_change(const EvaluationSummary& s, const EvaluationSummary& before, float right,
                           float y);
    float build_trouble(const rule_lab::Trial& t, float x, float y);
    float build_histogram(const rule_lab::Trial& t, float x, float y, std::pair<int, int> range);
    float build_figures(const rule_lab::Trial& t, const rule_lab::Trial* other, float x, float y);
    float build_waits(const rule_lab::Trial& t, const rule_lab::Trial* other, float x, float y);
    float build_differences(const rule_lab::Trial& t, const rule_lab::Trial* partner, bool is_b,
                            float x, float y);
    void build_fired(const rule_lab::Trial& t, const rule_lab::Trial* partner, float x, float y);
    // A trial's lists and which of their rules differ from the trial beside it.
    struct FiredLists {
        const rule_lab::Trial& trial;
        std::array<std::vector<bool>, 4> changed;
    };
    std::string fired_title(const rule_lab::Trial& t, std::size_t role) const;
    float build_fired_list(const FiredLists& lists, std::size_t role, float x, float y, float width,
                           bool whole = true);
    std::size_t fired_chars(float width) const;
    std::size_t fired_lines(const rule_lab::Trial& t, std::size_t role, float width) const;
    void build_button(float x, float y, float w, float h, const std::string& label, Button b,
                      bool primary);
    void add_mark(const rule_lab::Change& c, float x, float y);

    State state_ = State::Editing;
    int focus_ = -1;
    rule_lab::Runner runner_;
    std::chrono::steady_clock::time_point started_;
    int frames_ = 0;
    int shown_done_ = -1;
    ScreenParts parts_;
    std::vector<sf::ConvexShape> marks_;
    std::vector<Target> targets_;
    std::unique_ptr<RuleSets> pending_paste_;
    std::string pending_paste_note_;
};
