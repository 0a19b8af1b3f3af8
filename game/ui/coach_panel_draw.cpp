// Drawing the rule coach: its button in the editor's footer, the progress box of a running
// search, and the proposals with their evidence.

#include "engine/input.h"
#include "engine/renderer.h"
#include "game/coach/shown_edits.h"
#include "game/common/fmt_time.h"
#include "game/common/text_format.h"
#include "game/common/text_size.h"
#include "game/common/win_targets.h"
#include "game/evaluation/rule_lab.h"
#include "game/ui/coach_lists_layout.h"
#include "game/ui/coach_panel.h"
#include "game/ui/coach_search_line.h"
#include "game/ui/panel_button.h"
#include "game/ui/rule_editor_panel.h"
#include "game/ui/rule_editor_style.h"
#include "game/ui/rule_line.h"
#include "game/ui/score_histogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace rule_editor;

namespace {

// The least size a 1280 x 720 window shows at 12 pixels.
constexpr unsigned kSmall = kLeastTextSize;
// The search's account runs across the screen, wrapped at this many characters of kSmall.
constexpr std::size_t kSearchChars = 160;
// The step from line to line for both the search's account and the report's notes.
constexpr float kSearchLine = 22.f;

// Beside the lab's Paste, before the editor's start button.
constexpr float kCoachX = 1340.f, kCoachW = 110.f;

// The box runs 100 past the bar on each side: its bold title is wider than the bar.
constexpr float kBoxX = 410.f, kBoxY = 360.f, kBoxW = 1100.f, kBoxH = 300.f;
constexpr float kBarX = 510.f, kBarY = 450.f, kBarW = 900.f, kBarH = 32.f;
constexpr float kCancelW = 200.f, kCancelH = 50.f;

constexpr float kTop = 150.f;  // under the title, the search's account and a note
// The pitch is the card's height and a gap of 16, so the second card starts at 150 + 166 = 316.
constexpr float kCardX = 50.f, kCardW = 600.f, kCardH = 150.f, kCardPitch = 166.f;
// The cards end at 50 + 600 = 650, which leaves 40 between them and the details.
constexpr float kDetailX = 690.f;
// Each edit takes two lines of text, its evidence 28 below it, and the pitch has to hold both.
constexpr float kEditPitch = 62.f;
constexpr int kEditsShown = 6;
constexpr std::size_t kEditChars = 96;
constexpr std::size_t kEvidenceExtra = 8;  // its text is smaller than the edit over it
constexpr float kListGap = 24.f, kListLine = 22.f, kListColumnW = 590.f, kListBlockGap = 10.f;
constexpr std::size_t kListChars = 48;
constexpr float kListHeadH = 28.f;      // a lists' heading over the first of them
constexpr float kNoticeRoom = 50.f;     // over the footer's buttons, for the coach's notice
// Must stay the place of the cards' column in the `columns` that build_lists_after() makes; the
// heading over that column is drawn by comparing with it.
constexpr std::size_t kLeftColumn = 2;  // of the lists: the one under the proposals' cards
// The second chart starts at 690 + 560 + 60 = 1310 and ends at 1870.
constexpr float kHistY = 590.f, kHistW = 560.f, kHistH = 150.f, kHistGap = 60.f;
constexpr float kFooterButtonsY = 975.f, kFooterButtonsH = 56.f;

const sf::Color& kGain = kChartWinning;
const sf::Color& kAppliedBadge = kChangedRule;

// A rule of a changed list, whole, on as many lines as its column needs.
std::vector<std::string> listed_rule(const Rule& rule) {
    // A rule that is off wraps 6 characters earlier, at 42 instead of 48, so the mark added to its
    // last line stays within the column. There must be at least one line for the mark to go on.
    const std::string off = " (off)";
    std::vector<std::string> lines =
        rule_lines(rule, rule.enabled ? kListChars : kListChars - off.size());
    if (!rule.enabled) lines.back() += off;
    return lines;
}

// `format` must take exactly one double. The buffer holds 47 characters and snprintf cuts anything
// longer; "%+.0f" writes the sign of a gain as well, so 120 becomes "+120".
std::string fixed(double v, const char* format) {
    char buf[48];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

// Lays out nothing itself: what appears is what the last build() left in parts_.
void CoachPanel::render() { parts_.queue(); }

// Rebuilds the drawing and the click targets together, so a button that is no longer drawn cannot
// be pressed. Without a font both are left empty.
void CoachPanel::build() {
    parts_.clear();
    targets_.clear();
    if (!parts_.font) return;
    switch (state_) {
        case State::Idle:
            build_footer_button();
            break;
        case State::Running:
            build_progress();
            break;
        case State::Showing:
            build_results();
            break;
    }
}

void CoachPanel::build_button(float x, float y, float w, float h, const std::string& label,
                              Button b, int index, bool primary) {
    // Only the footer's Coach button can show the editor's focus; the other buttons are built
    // without it.
    const bool focused = b == Button::Coach && focused_;
    // The target takes the rectangle that add_panel_button() returns, and adding it here means a
    // button built this way can be clicked without a further step.
    targets_.push_back(
        {add_panel_button(parts_, {{x, y, w, h}, label, primary, focused}), b, index});
}

void CoachPanel::build_footer_button() {
    build_button(kCoachX, kFooterY, kCoachW, kFooterH, "Coach", Button::Coach, 0, false);
}

void CoachPanel::build_progress() {
    parts_.rect(0, 0, kViewW, kViewH, kDimBehindBox);
    sf::RectangleShape& box = parts_.rect(kBoxX, kBoxY, kBoxW, kBoxH, kPanel);
    box.setOutlineColor(kActive);
    box.setOutlineThickness(3);
    parts_.text("Coaching these rules: searching for edits that win more", kBarX, kBoxY + 24, 26,
                sf::Color::White, true);
    const CoachProgress p = session_->progress();
    const int played = session_->services_played();
    // What is still to play is the session's own count at this moment, so the total can move
    // during the search; the text therefore says "about".
    const int total = played + session_->services_to_play();
    parts_.rect(kBarX, kBarY, kBarW, kBarH, kProgressBack);
    // The zero check avoids a division by zero before any service is known. At 300 of 1200
    // services the bar is 900 * 300 / 1200 = 225 wide.
    parts_.rect(kBarX, kBarY, total > 0 ? kBarW * played / total : 0.f, kBarH, kProgressBar);
    // No candidates yet means the player's own rules are still being played, as the measure for
    // the edits.
    std::string line =
        (p.candidates == 0 ? std::string("Playing your rules first")
                           : std::to_string(p.candidates) + " candidate edits tried") +
        "  .  " + std::to_string(played) + " of about " + std::to_string(total) +
        " services played";
    // A negative value means there is no estimate, and the line then ends without one.
    const double left = session_->seconds_left();
    if (left >= 0) line += "  .  about " + fmt_time(static_cast<float>(left)) + " left";
    parts_.text(line, kBarX, kBarY + 44, 18, kTabSubline);
    parts_.text(p.best.empty() ? "Best so far: nothing beats your rules yet"
                               : "Best so far: " + clipped(p.best, 80),
                kBarX, kBarY + 74, 18, p.best.empty() ? kHelp : kMsg);
    parts_.text("Your rules stay as they are until you apply a proposal.", kBarX, kBarY + 108,
                kSmall, kHelp);
    parts_.text(
        "Esc, " + Input::key_name(Input::primary_key(Input::CoachRules)) + " or the button cancels",
        kBarX, kBarY + 134, kSmall, kHelp);
    // Set into the box's lower right corner, 30 from its side and 24 from its bottom: at 1280,
    // 586.
    build_button(kBoxX + kBoxW - kCancelW - 30, kBoxY + kBoxH - kCancelH - 24, kCancelW, kCancelH,
                 "Cancel coach", Button::Cancel, 0, false);
}

void CoachPanel::build_results() {
    const CoachReport& r = report();
    // Covers the whole view, so the editor does not show through behind the results.
    parts_.rect(0, 0, kViewW, kViewH, kBg);
    // "5,000 points (Expert)": the target's name, when it has one, after the score in points.
    const int target = win_targets::index_of_score(win_score_, win_targets_);
    std::string goal = win_targets::points_text(win_score_) + " points";
    if (target >= 0)
        goal += std::string(" (") +
                win_targets::at(static_cast<std::size_t>(target), win_targets_).name + ")";
    parts_.text("RULE COACH . win at " + goal, kLeft, 26, 32, sf::Color::White, true);
    const CoachSettings& s = settings;
    // The account and the notes push y down line by line, but the cards and details start at kTop
    // regardless: three lines end at 72 + 3 * 22 = 138, still above 150.
    float y = 72;
    for (const std::string& line :
         word_wrap(coach_search_line(r, s, !offered_.empty()), kSearchChars)) {
        parts_.text(line, kLeft, y, kSmall, kHelp);
        y += kSearchLine;
    }
    for (const std::string& n : r.notes) {
        parts_.text(n + ".", kLeft, y, kSmall, kTroubleText);
        y += kSearchLine;
    }
    if (offered_.empty()) {
        // Only the refusal moves with the text over it: after two lines y is 116 and it starts at
        // kTop, after four y is 160 and it starts at 180.
        build_refusal(std::max(y + 20, kTop));
    } else {
        for (int i = 0; i < static_cast<int>(offered_.size()); ++i)
            build_card(i, kTop + kCardPitch * i);
        // shown() cannot be null here: something is offered, and the panel enters Showing only
        // with a report.
        build_edits(*shown(), kDetailX, kTop);
        build_histograms(*shown(), kHistY);
    }
    build_result_buttons();
}

// One proposal's headline figures on the held-out seeds; the chosen one is outlined.
float CoachPanel::build_card(int slot, float y) {
    // `slot` is a place in offered_, like chosen_ and applied_, and not the proposal's index in
    // the report. The numbers the player reads count slots from 1.
    const CoachProposal& p =
        report().proposals[static_cast<std::size_t>(offered_[static_cast<std::size_t>(slot)])];
    const bool chosen = slot == chosen_;
    sf::RectangleShape& card = parts_.rect(kCardX, y, kCardW, kCardH, kResultCard);
    if (chosen) {
        card.setOutlineColor(kActive);
        card.setOutlineThickness(3);
    }
    // The whole card can be clicked, and the slot it carries is what press() hands to choose().
    targets_.push_back({{kCardX, y, kCardW, kCardH}, Button::Proposal, slot});
    parts_.text("Proposal " + std::to_string(slot + 1) + " . " + edits_text(edits_shown(p)),
                kCardX + 20, y + 14, 22, sf::Color::White, true);
    if (slot == applied_)
        parts_.text("APPLIED", kCardX + kCardW - 110, y + 16, 18, kAppliedBadge, true);
    // Before and after were measured on the same held-out services, so the figures can be compared
    // directly.
    const PairedDifference& d = p.holdout;
    parts_.text("Wins " + std::to_string(d.wins_before) + " -> " + std::to_string(d.wins_after) +
                    " of " + std::to_string(d.services) + "  .  mean score " +
                    fixed(d.mean_before, "%.0f") + " -> " + fixed(d.mean_after, "%.0f"),
                kCardX + 20, y + 52, 19, kTabSubline);
    parts_.text(fixed(d.mean_gain, "%+.0f") + " points a service (95%: " + fixed(d.low, "%+.0f") +
                    " to " + fixed(d.high, "%+.0f") + ")",
                kCardX + 20, y + 82, 18, kGain);
    parts_.text(chosen ? "shown on the right" : "click or Up/Down to see it", kCardX + 20, y + 112,
                kSmall, kHelp);
    return y + kCardH;
}

// The edits in the editor's words, each with what it changed on the training seeds.
void CoachPanel::build_edits(const CoachProposal& p, float x, float y) {
    parts_.text("Proposal " + std::to_string(chosen_ + 1) + ": the edits, in order", x, y, 22,
                sf::Color::White, true);
    y += 40;
    // The steps are merged into the edits the player reads, so this list can be shorter than
    // p.edits. The count on the card comes from the same function and agrees with it.
    const std::vector<ShownEdit> edits = shown_edits(report().before, report().steps, p.edits);
    const int count = static_cast<int>(edits.size());
    // With 8 edits, 6 are listed and the line after them counts the other 2.
    const int listed = std::min(count, kEditsShown);
    for (int k = 0; k < listed; ++k) {
        const ShownEdit& edit = edits[static_cast<std::size_t>(k)];
        parts_.text(std::to_string(k + 1) + ". " + clipped(edit.text, kEditChars), x, y, 20,
                    sf::Color::White);
        parts_.text(clipped("Changed: " + edit.evidence, kEditChars + kEvidenceExtra), x + 28,
                    y + 28, kSmall, kTabSubline);
        y += kEditPitch;
    }
    if (count > listed) {
        parts_.text("... and " + edits_text(count - listed) + " more", x, y, kSmall, kHelp);
        y += kListLine;
    }
    // The lists begin wherever the edits end, so each further edit takes 62 from the room they
    // have above the histograms.
    build_lists_after(p, x, y + kListGap);
}

// The lists the proposal changes, as they would stand, the changed rules marked: what Apply
// puts into the editor: two columns above the histograms, a third under the proposals' cards,
// and a word for any list that fits none of them.
void CoachPanel::build_lists_after(const CoachProposal& p, float x, float y) {
    // Three vectors in step, one entry for each changed list. The layout knows only places in
    // them: with roles = {0, 2}, block.index 1 means role 2.
    std::vector<std::size_t> roles;
    std::vector<std::vector<bool>> marks;
    std::vector<int> counts;
    for (std::size_t role = 0; role < p.rules.size(); ++role) {
        std::vector<bool> changed = rules_changed(report().before[role], p.rules[role]);
        // Removing a rule can leave no mark on the rules that remain, so a difference in length
        // also counts as a change.
        const bool touched = std::find(changed.begin(), changed.end(), true) != changed.end() ||
                             changed.size() != report().before[role].rules.size();
        if (!touched) continue;
        roles.push_back(role);
        marks.push_back(std::move(changed));
        int lines = 0;
        // Counted with the same function that draws the rules below; wrapping them differently
        // here would make the heights wrong and let lists overlap.
        for (const Rule& rule : p.rules[role].rules)
            lines += static_cast<int>(listed_rule(rule).size());
        counts.push_back(lines);
    }
    // Beside each other over the histograms, then under the proposals' cards on the left.
    const float right_top = y + kListHeadH;
    // The cards' column starts under the last card: with two proposals at 150 + 2 * 166 + 28 =
    // 510.
    const float left_top = kTop + kCardPitch * static_cast<float>(offered_.size()) + kListHeadH;
    // With two edits listed, the columns on the right run from 366 to 580. A list of 8 rule lines
    // needs 9 * 22 = 198 and fits; one of 9 needs 220 and does not. The cards' column ends at 925,
    // above the notice.
    const std::vector<CoachListsColumn> columns = {
        {x, right_top, kHistY - kListBlockGap},
        {x + kListColumnW, right_top, kHistY - kListBlockGap},
        {kCardX, left_top, kFooterButtonsY - kNoticeRoom},
    };
    const CoachListsLayout layout = lay_out_lists(counts, columns, kListLine, kListBlockGap);
    std::vector<std::string> left_out;
    for (std::size_t i : layout.left_out) left_out.push_back(role_name(staff_roles[roles[i]]));
    // Empty when every list found a place, and the heading then carries no remark.
    const std::string missing = lists_left_out_text(left_out);
    parts_.text("The lists it changes, after it (changed rules in yellow)" +
                    (missing.empty() ? "" : "  .  " + missing),
                x, y, kSmall, kHelp);
    // The second heading appears only when a list really landed under the cards; otherwise it
    // would stand over nothing.
    const bool any_left = std::any_of(layout.shown.begin(), layout.shown.end(),
                                      [](const auto& b) { return b.column == kLeftColumn; });
    if (any_left)
        parts_.text("More lists it changes, after it", kCardX, left_top - kListHeadH, kSmall,
                    kHelp);
    for (const CoachListsLayout::Block& block : layout.shown) {
        const std::size_t role = roles[block.index];
        const std::vector<bool>& changed = marks[block.index];
        const std::vector<Rule>& rules = p.rules[role].rules;
        const float cx = columns[block.column].x;
        // The name goes on the first line and cy moves down before each rule line, so n rule lines
        // take n + 1 lines, the height lay_out_lists() reserved.
        float cy = block.y;
        parts_.text(std::string(role_name(staff_roles[role])) + (rules.empty() ? ": no rules" : ""),
                    cx, cy, kSmall, kRoleColours[role], true);
        for (std::size_t k = 0; k < rules.size(); ++k) {
            const bool is_changed = k < changed.size() && changed[k];
            const std::string number = std::to_string(k + 1) + ". ";
            bool first = true;
            for (const std::string& line : listed_rule(rules[k])) {
                cy += kListLine;
                // Only a rule's first line carries its number; the following ones are padded with
                // as many spaces, 3 for "1. " and 4 for "10. ".
                parts_.text((first ? number : std::string(number.size(), ' ')) + line, cx + 12, cy,
                            kSmall, is_changed ? kChangedRule : kTabSubline);
                first = false;
            }
        }
    }
}

void CoachPanel::build_histograms(const CoachProposal& p, float y) {
    // The rules from before have one set of held-out outcomes, shared by all proposals and kept in
    // the report; each proposal brings its own. Both are judged at the score of the last search.
    const rule_lab::Trial before =
        rule_lab::make_trial(report().before, win_score_, report().holdout_before);
    const rule_lab::Trial after = rule_lab::make_trial(p.rules, win_score_, p.holdout_outcomes);
    // One range for both charts, so that a bar at the same place means the same scores in each and
    // the shift can be seen.
    const auto range = rule_lab::shared_range(before, &after, rule_lab::kBins);
    parts_.text("Final scores on the unseen seeds, services per bin", kDetailX, y, 18, kHelp);
    build_histogram(before.scores, range, "Before: your rules", kDetailX, y + 32);
    build_histogram(after.scores, range, "After: with proposal " + std::to_string(chosen_ + 1),
                    kDetailX + kHistW + kHistGap, y + 32);
}

// `y` is the top of the title, and the chart starts 30 below it. The result is the y under the
// chart, including whatever add_score_histogram() adds beneath the bars.
float CoachPanel::build_histogram(const std::vector<int>& scores, std::pair<int, int> range,
                                  const std::string& title, float x, float y) {
    parts_.text(title, x, y, 18, sf::Color::White, true);
    const float top = y + 30;
    ScoreHistogram chart{scores,      range,       win_score_, {x, top, kHistW, kHistH},
                         kResultCard, win_targets_};
    return top + kHistH + add_score_histogram(chart, parts_);
}

// Why nothing is offered, in the player's terms.
void CoachPanel::build_refusal(float y) {
    const CoachReport& r = report();
    std::string why;
    // Two different refusals: no edit helped even on the training services, or some did but the
    // gain did not hold on the held-out ones. Only the second has figures to show.
    if (r.steps.empty()) {
        why =
            "No edit beat your rules beyond chance on the training services, so the coach has "
            "nothing to propose. Your rules are unchanged.";
    } else {
        const PairedDifference& d = r.holdout;
        const int found = static_cast<int>(r.steps.size());
        why = "The coach found " +
              edits_text(static_cast<int>(shown_edits(r.before, r.steps, found).size())) +
              " that helped on its training services, but on services it never saw they did "
              "not: wins " +
              std::to_string(d.wins_before) + " -> " + std::to_string(d.wins_after) + " of " +
              std::to_string(d.services) + ", mean score " + fixed(d.mean_before, "%.0f") + " -> " +
              fixed(d.mean_after, "%.0f") + ". Nothing is offered; your rules are unchanged.";
    }
    parts_.wrapped(why, 110, {kLeft, y}, 32, 22, sf::Color::White);
}

void CoachPanel::build_result_buttons() {
    float x = kLeft;
    if (!offered_.empty()) {
        // Undo stands only on the applied proposal. Choosing another brings back Apply, which
        // replaces the applied one directly, with no undo between.
        if (applied_ == chosen_) {
            build_button(x, kFooterButtonsY, 420, kFooterButtonsH, "Undo: give my rules back",
                         Button::Undo, 0, false);
        } else {
            build_button(x, kFooterButtonsY, 420, kFooterButtonsH,
                         "Apply proposal " + std::to_string(chosen_ + 1), Button::Apply, 0, true);
        }
        // The button's width of 420 and a gap of 20. With nothing offered, x stays at the left
        // edge.
        x += 440;
    }
    // Only applied rules differ from those the search began from, and only they can be coached
    // further.
    if (applied_ >= 0)
        build_button(x, kFooterButtonsY, 300, kFooterButtonsH, "Coach again from here",
                     Button::Again, 0, false);
    build_button(kRightEdge - 300, kFooterButtonsY, 300, kFooterButtonsH, "Back to the editor",
                 Button::Close, 0, false);
    // Drawn at 935, in the room kept free by ending the cards' column of lists at 925.
    if (!notice_.empty()) parts_.text(notice_, kLeft, kFooterButtonsY - 40, 18, kTroubleText);
    const std::string key = Input::key_name(Input::primary_key(Input::CoachRules));
    // Names only the keys that have something to do now: with nothing offered, only the part about
    // Esc is left.
    parts_.text(std::string(offered_.size() > 1 ? "Up/Down choose a proposal . " : "") +
                    (offered_.empty() ? "" : "Enter applies or undoes . ") +
                    (applied_ >= 0 ? key + " coaches again from the applied rules . " : "") +
                    "Esc back to the editor",
                kLeft, kFooterButtonsY + kFooterButtonsH + 12, kSmall, kHelp);
}
