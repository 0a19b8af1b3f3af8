/*
 * Runs the rule coach as a machine of three states. From Idle, coach() either brings back the last
 * report or starts a search; while Running, poll() watches the session until finish() moves on to
 * Showing, or back to Idle on a problem; from Showing the player applies, undoes, searches again
 * or closes. Keys and clicks end in the same commands, and a click is matched against the targets
 * laid down by the last build(). chosen_ and applied_ are places in offered_, which itself holds
 * indices into the report's proposals, so reaching a proposal takes two lookups.
 */
#include "game/ui/coach_panel.h"

#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "game/coach/shown_edits.h"
#include "game/coach/worker_evaluator.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/pointer.h"

#include <algorithm>
#include <thread>

namespace {

// hardware_concurrency() may return 0 when the count is unknown; a search needs at least one
// worker.
int default_jobs() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

bool same_rules(const RuleSets& a, const RuleSets& b) {
    return rule_sets_key(a) == rule_sets_key(b);
}

}  // namespace

CoachPanel::CoachPanel()
    : worker_exe(platform::executable_path()),
      jobs(default_jobs()),
      session_(std::make_unique<CoachSession>()) {}

// Only the font's address is kept, so the font must outlive the panel.
void CoachPanel::load(const sf::Font& font, const PlaySettings& play) {
    play_ = play;
    parts_.font = &font;
    build();
}

CoachPanel::Frame CoachPanel::read_frame() {
    Frame f;
    f.coach = Input::was_pressed(Input::CoachRules);
    f.cancel = Input::was_pressed(Input::Cancel);
    f.up = Input::was_pressed(Input::Up);
    f.down = Input::was_pressed(Input::Down);
    f.confirm = Input::was_pressed(Input::Confirm);
    f.click = pointer_in_view() && Input::mouse_pressed(sf::Mouse::Left);
    if (f.click) f.pointer = Input::mouse_position();
    return f;
}

bool CoachPanel::update(RuleSets& rules, Note& note) { return update(read_frame(), rules, note); }

bool CoachPanel::update(const Frame& frame, RuleSets& rules, Note& note) {
    // Taken before poll() and the commands can change the state, so the return value can still
    // tell who owned the frame when it began.
    const bool owned_before = state_ != State::Idle;
    if (state_ == State::Running) poll(note);
    if (state_ == State::Idle) {
        if (frame.coach) coach(rules, note);
        if (frame.click) {
            Button b = Button::Coach;
            int index = 0;
            if (button_at(frame.pointer, b, index)) press(b, index, rules, note);
        }
    } else if (owned_before) {
        handle_keys(frame, rules, note);
    }
    if (state_ == State::Running) {
        // The box changes as services finish; between them it stands still.
        const int played = session_->services_played();
        // start() sets shown_played_ to -1, which no count equals, so a search started from the
        // results screen draws its box at once although the panel already owned the frame.
        if (played != shown_played_ || !owned_before) {
            shown_played_ = played;
            build();
        }
    } else {
        build();
    }
    // The frame that closed the coach still belongs to it: its Esc must not leave the editor.
    return owned_before || state_ != State::Idle;
}

void CoachPanel::handle_keys(const Frame& frame, RuleSets& rules, Note& note) {
    if (state_ == State::Running) {
        if (frame.cancel || frame.coach) cancel(note);
    } else if (frame.cancel) {
        close();
    } else if (frame.coach) {
        again(rules, note);
    } else if (frame.up) {
        choose(chosen_ - 1);
    } else if (frame.down) {
        choose(chosen_ + 1);
    } else if (frame.confirm) {
        // Confirm toggles: it undoes when the chosen proposal is the applied one and applies
        // otherwise. With nothing offered, chosen_ is 0 and applied_ is -1, so it reaches apply(),
        // which finds nothing shown and returns.
        if (applied_ == chosen_)
            undo(rules, note);
        else
            apply(rules, note);
    }
    // A key may just have closed the panel, while targets_ still holds the buttons of the closed
    // screen; a click in the same frame must not press one of them.
    if (state_ == State::Idle || !frame.click) return;
    Button b = Button::Close;
    int index = 0;
    if (button_at(frame.pointer, b, index)) press(b, index, rules, note);
}

void CoachPanel::coach(const RuleSets& rules, Note& note) {
    // With offered_ = {1, 3} and applied_ = 1 this is proposals[3]. It stays null when nothing is
    // applied.
    const CoachProposal* was =
        applied_ >= 0 ? &report().proposals[static_cast<std::size_t>(offered_[applied_])] : nullptr;
    // close() keeps the report, so pressing Coach again after looking at the editor comes back
    // here without a new search.
    if (has_report_ && (same_rules(rules, from_) || (was && same_rules(rules, was->rules)))) {
        // The same rules, budget and seeds would find the very same proposals.
        state_ = State::Showing;
        return;
    }
    start(rules, note);
}

void CoachPanel::start(const RuleSets& rules, Note& note) {
    CoachSettings s = play_.coach_settings(settings);
    s.worker_stop_at_seed = play_.worker_stop_at_seed;
    // Everything below belongs to one search and is reset with the session: offered_, chosen_ and
    // applied_ would otherwise point into the report of the session just replaced.
    session_ = std::make_unique<CoachSession>();
    session_->start(rules, s, worker_exe, jobs, evaluator);
    // Kept for three uses: undo() restores it, apply() checks against it, and coach() and again()
    // use it to spot a repeated search.
    from_ = rules;
    win_score_ = s.win_score;
    win_targets_ = play_.targets();
    has_report_ = false;
    offered_.clear();
    chosen_ = 0;
    applied_ = -1;
    shown_played_ = -1;
    notice_.clear();
    state_ = State::Running;
    note = {};
    Log::info("Coach: searching with " + std::to_string(s.budget) + " services at win score " +
              std::to_string(s.win_score) + ", on " + std::to_string(jobs) +
              (jobs == 1 ? " worker" : " workers"));
}

// The same rules would only find the same proposals again.
void CoachPanel::again(const RuleSets& rules, Note& note) {
    if (same_rules(rules, from_)) {
        notice_ = offered_.empty()
                      ? "These are the rules this search began from, and the same search "
                        "would find the same: change a rule in the editor first."
                      : "These are the rules this search began from: apply a proposal to "
                        "coach on from it, or change a rule in the editor first.";
        return;
    }
    start(rules, note);
}

void CoachPanel::poll(Note& note) {
    if (session_->finished()) finish(note);
}

void CoachPanel::finish(Note& note) {
    const CoachReport& r = session_->report();
    // A search that ended with a problem leaves has_report_ false, as start() set it, so the next
    // Coach searches anew. A cancelled one ends here without a note or a warning.
    if (!r.problem.empty()) {
        state_ = State::Idle;
        if (r.problem != kCoachCancelled) {
            note = {"The coach stopped: " + r.problem + ". Your rules are unchanged.", true};
            Log::warn("Coach: stopped, " + r.problem);
        }
        return;
    }
    // Keeps the report's order. The list may stay empty; the panel still goes to Showing, where
    // the screen explains why nothing is offered.
    for (std::size_t i = 0; i < r.proposals.size(); ++i)
        if (r.proposals[i].offered) offered_.push_back(static_cast<int>(i));
    has_report_ = true;
    state_ = State::Showing;
    Log::info("Coach: " + std::to_string(r.candidates) + " candidates, " +
              std::to_string(r.services) + " + " + std::to_string(r.holdout_played) +
              " held-out services, " + std::to_string(offered_.size()) +
              (offered_.size() == 1 ? " proposal offered" : " proposals offered"));
}

void CoachPanel::cancel(Note& note) {
    session_->cancel();
    state_ = State::Idle;
    note = {"Coach cancelled. Your rules are unchanged.", false};
    Log::info("Coach: cancelled, its workers ended");
}

// Stops at both ends instead of wrapping: with 3 proposals, choose(-1) gives 0 and choose(3) gives
// 2. The empty case must return first, because std::clamp needs its upper bound to be no less than
// its lower, and here it would be -1.
void CoachPanel::choose(int proposal) {
    notice_.clear();
    if (offered_.empty()) return;
    chosen_ = std::clamp(proposal, 0, static_cast<int>(offered_.size()) - 1);
}

int CoachPanel::edits_shown(const CoachProposal& p) const {
    return static_cast<int>(shown_edits(report().before, report().steps, p.edits).size());
}

const CoachProposal* CoachPanel::shown() const {
    if (!has_report_ || offered_.empty()) return nullptr;
    return &session_->report().proposals[static_cast<std::size_t>(offered_[chosen_])];
}

void CoachPanel::apply(RuleSets& rules, Note& note) {
    const CoachProposal* p = shown();
    if (!p) return;
    const CoachProposal* was =
        applied_ >= 0 ? &report().proposals[static_cast<std::size_t>(offered_[applied_])] : nullptr;
    // The proposal replaces the whole rule set, so it may only go over the rules the search began
    // from or over the proposal applied before; anything else holds edits that would be lost.
    if (!same_rules(rules, from_) && !(was && same_rules(rules, was->rules))) {
        note = {"Your rules changed after the coach began: nothing applied. Coach again.", true};
        return;
    }
    rules = p->rules;
    // from_ is left alone, so after applying one proposal and then another, undo() still returns
    // to the rules from before the first.
    applied_ = chosen_;
    const int edits = edits_shown(*p);
    note = {"Applied " + edits_text(edits) + " of the coach's. Undo on the coach's screen (" +
                Input::key_name(Input::primary_key(Input::CoachRules)) + ") gives your rules back.",
            false};
    Log::info("Coach: proposal " + std::to_string(chosen_ + 1) + " applied, " + edits_text(edits));
}

void CoachPanel::undo(RuleSets& rules, Note& note) {
    if (applied_ < 0) return;
    rules = from_;
    applied_ = -1;
    note = {"Your rules from before the coach are back.", false};
    Log::info("Coach: undone, the rules from before are back");
}

void CoachPanel::close() {
    notice_.clear();
    state_ = State::Idle;
}

// Does nothing without a change of focus, and before load() there is no font to build with.
void CoachPanel::set_focus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (parts_.font) build();
}

// The first target containing the point wins, in the order they were built. On a miss, `button`
// and `index` keep what the caller put in them.
bool CoachPanel::button_at(sf::Vector2f p, Button& button, int& index) const {
    for (const Target& t : targets_) {
        if (t.contains(p)) {
            button = t.kind;
            index = t.index;
            return true;
        }
    }
    return false;
}

// `index` matters only for Proposal, where it is the card's place in offered_.
void CoachPanel::press(Button button, int index, RuleSets& rules, Note& note) {
    switch (button) {
        case Button::Coach:
            coach(rules, note);
            break;
        case Button::Cancel:
            cancel(note);
            break;
        case Button::Apply:
            apply(rules, note);
            break;
        case Button::Undo:
            undo(rules, note);
            break;
        case Button::Again:
            again(rules, note);
            break;
        case Button::Close:
            close();
            break;
        case Button::Proposal:
            choose(index);
            break;
    }
}
