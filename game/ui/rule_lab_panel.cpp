/*
 * Runs the rule lab as a machine of three states, Editing, Running and Showing, which update moves
 * once a frame. Trying rules either brings up a trial the session already knows or starts runner_;
 * poll then watches it until finish shows the result or a failure returns to Editing. Keys and
 * clicks end in the same commands, and words for the player go back through the caller's Note.
 * load comes first, since it supplies the font, the settings and the trial hooks.
 */
#include "game/ui/rule_lab_panel.h"

#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "game/common/fmt_time.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/pointer.h"

#include <cstdio>
#include <thread>

namespace {

// Every core plays; the window's few milliseconds a frame still find room beside them.
int default_jobs() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

}  // namespace

// The workers run from this program's own executable. hardware_concurrency may report 0 when the
// count is unknown, so default_jobs gives at least one.
RuleLabPanel::RuleLabPanel()
    : clipboard(std::make_unique<SystemClipboard>()),
      worker_exe(platform::executable_path()),
      jobs(default_jobs()) {}

void RuleLabPanel::load(const sf::Font& font, const PlaySettings& play) {
    play_ = play;
    trial = play.lab_hooks();
    parts_.font = &font;
    build();
}

RuleLabPanel::Frame RuleLabPanel::read_frame() {
    Frame f;
    f.cancel = Input::was_pressed(Input::Cancel);
    f.try_rules = Input::was_pressed(Input::TryRules);
    f.copy = Input::was_pressed(Input::CopyRules);
    f.paste = Input::was_pressed(Input::PasteRules);
    f.any_key = Input::last_key_pressed() != sf::Keyboard::Unknown;
    f.click = pointer_in_view() && Input::mouse_pressed(sf::Mouse::Left);
    if (f.click) f.pointer = Input::mouse_position();
    return f;
}

bool RuleLabPanel::update(RuleSets& rules, Note& note) { return update(read_frame(), rules, note); }

bool RuleLabPanel::update(const Frame& frame, RuleSets& rules, Note& note) {
    // Polling comes before input, so a trial that fails in this frame is already back in Editing
    // when owned_before is taken, and the same frame's keys count as the editor's.
    if (state_ == State::Running) poll(note);
    const bool owned_before = state_ != State::Editing;
    bool asked = false;
    // At most one command runs in a frame: cancel outranks try, then come copy, paste and the
    // click. In Editing the cancel key falls through, and with nothing else pressed update returns
    // false, which leaves it to the editor.
    if (state_ != State::Editing && frame.cancel) {
        if (state_ == State::Running)
            cancel(note);
        else
            close();
    } else if (frame.try_rules) {
        if (state_ == State::Editing)
            try_rules(rules, note);
        else if (state_ == State::Running)
            cancel(note);
        else
            close();
    } else if (state_ == State::Editing && frame.copy) {
        copy(rules, note);
    } else if (state_ == State::Editing && frame.paste) {
        paste_asking(rules, note);
        asked = true;
    } else if (frame.click) {
        Button b = Button::Try;
        if (button_at(frame.pointer, b)) {
            press(b, rules, note);
            asked = b == Button::Paste;
        }
    }
    // Anything else done meanwhile answers the question with no.
    const bool other_input = frame.any_key || frame.click;
    // A frame with neither a key nor a click leaves the question open, so waiting or moving the
    // mouse does not withdraw it. asked spares the very press that raised or answered it.
    if (pending_paste_ && !asked && other_input) pending_paste_.reset();
    build();
    // The frame that closed the lab still belongs to it: its Esc must not leave the editor too.
    return owned_before || state_ != State::Editing;
}

void RuleLabPanel::try_rules(const RuleSets& rules, Note& note) {
    const int score = win_score > 0 ? win_score : play_.trial_win_score();
    rule_lab::Sessions& trials = rule_lab::session();
    const std::string key = rule_lab::trial_key(rules, score, trial.restaurant.get());
    // The key is built from rules, score and restaurant; when it finds an earlier trial, no
    // workers are started and the runner is left alone.
    if (const rule_lab::Trial* known = trials.find(key)) {
        trials.show(*known);
        Log::info("Rule lab: these rules were tried before, result shown at once");
        state_ = State::Showing;
        return;
    }
    if (!runner_.start(rules, score, worker_exe, jobs, worker_silence_limit, trial)) {
        note = {"The trial could not start: " + runner_.failure() + ".", true};
        Log::warn("Rule lab: trial could not start, " + runner_.failure());
        return;
    }
    Log::info("Rule lab: trying the rules on " + std::to_string(trial.services) +
              " services, seeds 0 to " + std::to_string(trial.services - 1) + ", win score " +
              std::to_string(score) + ", on " + std::to_string(jobs) +
              (jobs == 1 ? " worker" : " workers"));
    started_ = std::chrono::steady_clock::now();
    frames_ = 0;
    shown_done_ = -1;
    state_ = State::Running;
}

void RuleLabPanel::poll(Note& note) {
    ++frames_;
    switch (runner_.poll()) {
        case rule_lab::Runner::Status::Finished:
            finish(note);
            break;
        case rule_lab::Runner::Status::Failed:
            note = {"The trial stopped: " + runner_.failure() +
                        ". Try these rules again to start over.",
                    true};
            Log::warn("Rule lab: trial stopped, " + runner_.failure());
            state_ = State::Editing;
            break;
        default:
            break;
    }
}

// The figures go to the log in the very words `--evaluate` prints, so the two can be compared.
void RuleLabPanel::finish(Note& note) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    char speed[120];
    // 1200 frames in 20 s are logged as 60.0 frames per second; a clock that has not advanced
    // gives 0.0 instead of a division by zero.
    std::snprintf(speed, sizeof speed,
                  "Rule lab: trial took %.1f s, the screen drew %.1f frames per second", seconds,
                  seconds > 0 ? frames_ / seconds : 0.0);
    Log::info(speed);
    for (const std::string& line : rule_lab::figure_lines(runner_.result()))
        Log::info("Rule lab: " + line);
    // The result goes to the log and the session before the runner is cancelled, and the note is
    // emptied so that no earlier message stands beside the results.
    rule_lab::session().show(runner_.result());
    runner_.cancel();
    note = {};
    state_ = State::Showing;
}

std::string RuleLabPanel::time_left_text() const {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const double left = rule_lab::time_left(elapsed, runner_.done(), runner_.total());
    if (left < 0.0) return "";
    return "  .  about " + fmt_time(static_cast<float>(left)) + " left";
}

void RuleLabPanel::cancel(Note& note) {
    runner_.cancel();
    state_ = State::Editing;
    note = {"Trial cancelled.", false};
    Log::info("Rule lab: trial cancelled, its workers ended");
}

void RuleLabPanel::set_focus(int button) {
    if (button == focus_) return;
    focus_ = button;
    // Rebuilt at once so that the new focus need not wait for the next update; before load there
    // is no font to build with.
    if (parts_.font) build();
}

void RuleLabPanel::close() { state_ = State::Editing; }

void RuleLabPanel::copy(const RuleSets& rules, Note& note) {
    note = {rule_share::copy(*clipboard, rules), false};
}

void RuleLabPanel::paste(RuleSets& rules, Note& note) {
    bool pasted = false;
    note.text = rule_share::paste(*clipboard, rules, pasted);
    note.is_error = !pasted;
}

void RuleLabPanel::paste_asking(RuleSets& rules, Note& note) {
    // The second press applies the rules read at the first one without looking at the clipboard
    // again, so the player gets what was checked then, even if the clipboard has changed since.
    if (pending_paste_) {
        rules = *pending_paste_;
        pending_paste_.reset();
        note = {pending_paste_note_, false};
        return;
    }
    // Read into a copy, so rules stays untouched until the answer. A refused text leaves nothing
    // pending, and the next press starts afresh.
    auto read = std::make_unique<RuleSets>(rules);
    bool pasted = false;
    const std::string said = rule_share::paste(*clipboard, *read, pasted);
    if (!pasted) {
        note = {said, true};
        return;
    }
    pending_paste_ = std::move(read);
    pending_paste_note_ = said;
    note = {"Paste replaces the rules of all four roles. Paste again (" +
                Input::key_name(Input::primary_key(Input::PasteRules)) +
                ") to replace them; anything else keeps yours.",
            false};
}

bool RuleLabPanel::button_at(sf::Vector2f p, Button& button) const {
    for (const Target& t : targets_) {
        if (t.contains(p)) {
            button = t.kind;
            return true;
        }
    }
    return false;
}

// Try differs from its key here: while results show, it calls try_rules again, where the key
// closes them.
void RuleLabPanel::press(Button button, RuleSets& rules, Note& note) {
    switch (button) {
        case Button::Try:
            if (state_ == State::Running)
                cancel(note);
            else
                try_rules(rules, note);
            break;
        case Button::Copy:
            copy(rules, note);
            break;
        case Button::Paste:
            paste_asking(rules, note);
            break;
        case Button::Close:
            close();
            break;
    }
}
