// Drawing the rule lab: its buttons in the editor's footer, the progress of a running trial, and
// the results of the trial on show beside the one before.

#include "engine/renderer.h"
#include "game/common/fmt_time.h"
#include "game/common/text_format.h"
#include "game/common/text_size.h"
#include "game/common/win_targets.h"
#include "game/display/palette.h"
#include "game/screens_common/play_settings.h"
#include "game/service/scoring.h"
#include "game/ui/lab_trouble.h"
#include "game/ui/panel_button.h"
#include "game/ui/rule_editor_panel.h"
#include "game/ui/rule_editor_style.h"
#include "game/ui/rule_lab_panel.h"
#include "game/ui/rule_line.h"
#include "game/ui/score_histogram.h"

#include <cmath>
#include <cstdio>

using namespace rule_editor;

namespace {

// The buttons fill the gap between the editor's left footer buttons and its start button.
constexpr float kTryX = 970.f, kTryW = 200.f, kCopyX = 1180.f, kPasteX = 1260.f, kSmallW = 70.f;
constexpr float kButtonY = kFooterY, kButtonH = kFooterH;
// The editor's footer text: 20 for its buttons, 22 for the one that starts or resumes.

constexpr float kBoxX = 560.f, kBoxY = 380.f, kBoxW = 800.f, kBoxH = 230.f;
// The bar sits 50 inside the box on both sides: 610 = 560 + 50 and 700 = 800 - 100.
constexpr float kBarX = 610.f, kBarY = 480.f, kBarW = 700.f, kBarH = 32.f;

// Every text of the results is at least the least readable size: 12 pixels in a 1280 x 720
// window. The columns fill the height the title and the Close button leave.
constexpr unsigned kSmall = kLeastTextSize;
constexpr float kColumnW = 880.f, kColumnAX = 50.f, kColumnBX = 990.f, kColumnY = 104.f;
constexpr float kColumnH = 870.f, kPad = 20.f;
constexpr float kHistH = 80.f, kHistW = kColumnW - 2 * kPad;
constexpr float kCloseX = 1620.f, kCloseY = 985.f, kCloseW = 250.f, kCloseH = 55.f;
constexpr float kMark = 7.f;
constexpr std::size_t kTroubleChars = 77;  // a line of 18 across the column
constexpr float kTroubleStep = 23.f;
constexpr int kTroubleLines = 4;  // three lines, and room for the losses to run onto a fourth
// A list of rules fired: its rules in half a column, the count right-aligned after them, with
// room for a count of five characters ("352.9").
constexpr float kCountRoom = 70.f;
constexpr std::size_t kLinePrefix = 4;  // "*P1 "
constexpr float kFiredStep = 22.f;
constexpr float kFiredBlock = 156.f;  // a role's name and six rules
constexpr float kCountRight = 8.f;
constexpr float kRoleColumn = 200.f;  // "Bartender  51.6" beside its list
const sf::Color& kTrouble = kTroubleText;
const sf::Color& kChanged = kChangedRule;

const sf::Color& kDim = kDimBehindBox;
const sf::Color& kBar = kProgressBar;
const sf::Color& kBarBack = kProgressBack;
const sf::Color kBetter = palette::kLeaf;
const sf::Color kWorse = palette::kRed;
const sf::Color kNeutral = palette::kGrey;
const sf::Color& kColumnFill = kResultCard;
const sf::Color& kAccentA = kChartBar;
const sf::Color kAccentB = palette::kBlue;

std::string fixed(double v, int decimals) {
    // `snprintf` never writes past the buffer, so a huge value comes out cut short instead of
    // overrunning it.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// "+12.5" or "-3.0": how far B moved from A.
std::string delta(double before, double after, int decimals) {
    const double d = after - before;
    // Only the plus has to be added, as a negative number prints its own minus. No change gives
    // "+0", which the callers leave out by printing the text only beside an arrow.
    return (d >= 0 ? "+" : "") + fixed(d, decimals);
}

}  // namespace

// Queues by kind, not in the order built: rectangles, then arrows, then texts, so a fill cannot
// hide a label however late it was added. The addresses point into lists that `build` clears, so
// they hold only until the next build.
void RuleLabPanel::render() {
    for (const auto& r : parts_.rects) Renderer::queue(&r);
    for (const auto& m : marks_) Renderer::queue(&m);
    for (const auto& t : parts_.texts) Renderer::queue(&t);
}

// Rebuilds shapes and targets together from the present state, so the targets match what is drawn.
// Without a font it leaves all three lists empty.
void RuleLabPanel::build() {
    parts_.clear();
    marks_.clear();
    targets_.clear();
    if (!parts_.font) return;
    // The results fill the screen and bring their own Close button, so the footer buttons are
    // neither drawn nor given targets.
    if (state_ == State::Showing) {
        build_results();
        return;
    }
    // Comes before the buttons because its dimming covers the whole view and rectangles are drawn
    // in the order added; the cancel button must land on top of it.
    if (state_ == State::Running) build_progress();
    build_buttons();
}

// In the footer the buttons look like the editor's own there: only its start button stands out,
// and blue is the editor's focus, so no lab button is filled with it.
void RuleLabPanel::build_button(float x, float y, float w, float h, const std::string& label,
                                Button b, bool primary) {
    const bool focused = state_ == State::Editing && static_cast<int>(b) == focus_;
    targets_.push_back({add_panel_button(parts_, {{x, y, w, h}, label, primary, focused}), b});
}

void RuleLabPanel::build_buttons() {
    const bool running = state_ == State::Running;
    build_button(kTryX, kButtonY, kTryW, kButtonH, running ? "Cancel trial" : "Try these rules",
                 Button::Try, false);
    // Copy and Paste get no target during a trial; the first button stays in place and acts as the
    // cancel button.
    if (running) return;
    build_button(kCopyX, kButtonY, kSmallW, kButtonH, "Copy", Button::Copy, false);
    build_button(kPasteX, kButtonY, kSmallW, kButtonH, "Paste", Button::Paste, false);
}

void RuleLabPanel::build_progress() {
    parts_.rect(0, 0, kViewW, kViewH, kDim);
    sf::RectangleShape& box = parts_.rect(kBoxX, kBoxY, kBoxW, kBoxH, kPanel);
    box.setOutlineColor(kActive);
    box.setOutlineThickness(3);
    parts_.text("Trying these rules on " + std::to_string(runner_.total()) + " services", kBarX,
                kBoxY + 28, 26, sf::Color::White, true);
    parts_.rect(kBarX, kBarY, kBarW, kBarH, kBarBack);
    const float share = static_cast<float>(runner_.done()) / runner_.total();
    parts_.rect(kBarX, kBarY, kBarW * share, kBarH, kBar);
    parts_.text(std::to_string(runner_.done()) + " of " + std::to_string(runner_.total()) +
                    " services played" + time_left_text(),
                kBarX, kBarY + 44, 18, kTabSubline);
    parts_.text("Esc, L or the button cancels", kBarX, kBarY + 76, kSmall, kHelp);
}

void RuleLabPanel::build_results() {
    const rule_lab::Trial* b = rule_lab::session().current();
    if (!b) return;
    const rule_lab::Trial* a = rule_lab::session().previous();
    parts_.rect(0, 0, kViewW, kViewH, kBg);
    const int services = static_cast<int>(b->scores.size());
    parts_.text("RULE LAB . " + std::to_string(services) + " services (seeds 0 to " +
                    std::to_string(services - 1) + "), win at " +
                    win_targets::points_text(b->win_score) + " points",
                kLeft, 26, 32, sf::Color::White, true);
    parts_.text(
        "B is these rules, A the trial before. Arrows show B against A: green better, red "
        "worse, grey neither.",
        kLeft, 72, kSmall, kHelp);
    const auto range = rule_lab::shared_range(*b, a, rule_lab::kBins);
    if (a) {
        build_column(*a, nullptr, b, kColumnAX, false, range);
    } else {
        parts_.rect(kColumnAX, kColumnY, kColumnW, kColumnH, kColumnFill);
        parts_.text("A . no earlier trial", kColumnAX + kPad, kColumnY + 14, 24, kAccentA, true);
        parts_.text("Change a rule and try again: the two trials\nwill stand side by side here.",
                    kColumnAX + kPad, kColumnY + 70, 20, kHelp);
    }
    build_column(*b, a, a, kColumnBX, true, range);
    parts_.text(
        "Esc or L closes . the trials of this session are kept: trying the same rules "
        "again shows them at once",
        kLeft, kCloseY + 16, kSmall, kHelp);
    build_button(kCloseX, kCloseY, kCloseW, kCloseH, "Close", Button::Close, true);
}

// Draws an arrow whose top left corner is at x, y. Direction and colour are separate: the way it
// points says whether the number rose or fell, the colour whether that is good, so a red arrow may
// point up.
void RuleLabPanel::add_mark(const rule_lab::Change& c, float x, float y) {
    if (c.direction == 0) return;
    const sf::Color colour = c.verdict > 0 ? kBetter : (c.verdict < 0 ? kWorse : kNeutral);
    marks_.emplace_back(3);
    sf::ConvexShape& m = marks_.back();
    // The sign flips the triangle about its middle. Pointing up, the tip is at y and the base at y
    // + 14; pointing down, the tip is at y + 14 and the base at y.
    const float s = c.direction > 0 ? 1.f : -1.f;
    m.setPoint(0, {x + kMark, y + kMark - kMark * s});
    m.setPoint(1, {x, y + kMark + kMark * s});
    m.setPoint(2, {x + 2 * kMark, y + kMark + kMark * s});
    m.setFillColor(colour);
}

void RuleLabPanel::build_column(const rule_lab::Trial& t, const rule_lab::Trial* other,
                                const rule_lab::Trial* partner, float x, bool is_b,
                                std::pair<int, int> range) {
    const sf::Color accent = is_b ? kAccentB : kAccentA;
    parts_.rect(x, kColumnY, kColumnW, kColumnH, kColumnFill);
    parts_.rect(x, kColumnY, kColumnW, 6, accent);
    parts_.text(is_b ? "B . these rules" : "A . the trial before", x + kPad, kColumnY + 16, 22,
                accent, true);
    std::string counts;
    for (std::size_t i = 0; i < t.rules.size(); ++i)
        counts += (i ? " . " : "") + std::string(role_name(staff_roles[i])) + " " +
                  std::to_string(t.rules[i].rules.size());
    sf::Text& sizes = parts_.text("rules: " + counts, 0, kColumnY + 20, kSmall, kHelp);
    sizes.setPosition(std::round(x + kColumnW - kPad - sizes.getLocalBounds().width),
                      kColumnY + 20);
    const EvaluationSummary& s = t.summary;
    parts_.text(win_targets::wins_line(s.target_wins, s.services, t.win_score, play_.targets()),
                x + kPad, kColumnY + 56, 20, sf::Color::White, true);
    if (other) build_wins_change(s, other->summary, x + kColumnW - kPad, kColumnY + 56);
    float y = build_trouble(t, x + kPad, kColumnY + 90);
    y = build_histogram(t, x + kPad, y + 4, range);
    y = build_figures(t, other, x + kPad, y + 8);
    y = build_waits(t, other, x + kPad, y + 6);
    y = build_differences(t, partner, is_b, x + kPad, y + 4);
    build_fired(t, partner, x + kPad, y + 6);
}

// The arrow judges the wins at the target in force, and says which target that is: the line
// before it lists every target, and the arrow after its last would read as that one's.
void RuleLabPanel::build_wins_change(const EvaluationSummary& s, const EvaluationSummary& before,
                                     float right, float y) {
    const int focus = win_targets::index_of_score(play_.win_score, play_.targets());
    const auto wins_in_force = [focus](const EvaluationSummary& e) {
        return focus >= 0 ? e.target_wins[static_cast<std::size_t>(focus)] : e.wins;
    };
    const rule_lab::Change c = rule_lab::compare(wins_in_force(before), wins_in_force(s), 1);
    if (c.direction == 0) return;
    const std::string name =
        focus >= 0 ? win_targets::at(static_cast<std::size_t>(focus), play_.targets()).name
                   : "wins";
    sf::Text& change = parts_.text(delta(wins_in_force(before), wins_in_force(s), 0) + " " + name,
                                   0, y + 2, kSmall, kHelp);
    const float left = std::round(right - change.getLocalBounds().width);
    change.setPosition(left, y + 2);
    add_mark(c, left - 2 * kMark - 6, y + 6);
}

// What went wrong, in the words of the floor, before how much. The block keeps one height, so
// the two columns below it stay level.
float RuleLabPanel::build_trouble(const rule_lab::Trial& t, float x, float y) {
    float line_y = y;
    int lines = 0;
    for (const std::string& line : lab_trouble_lines(t.summary)) {
        for (const std::string& part : word_wrap(line, kTroubleChars)) {
            if (lines++ == kTroubleLines) return y + kTroubleStep * kTroubleLines;
            parts_.text(part, x, line_y, kSmall, kTrouble);
            line_y += kTroubleStep;
        }
    }
    return y + kTroubleStep * kTroubleLines;
}

float RuleLabPanel::build_histogram(const rule_lab::Trial& t, float x, float y,
                                    std::pair<int, int> range) {
    parts_.text("Final scores, services per bin", x, y, kSmall, kHelp);
    const float top = y + 26;
    ScoreHistogram chart{t.scores, range,          t.win_score, {x, top, kHistW, kHistH},
                         kBg,      play_.targets()};
    return top + kHistH + add_score_histogram(chart, parts_);
}

float RuleLabPanel::build_figures(const rule_lab::Trial& t, const rule_lab::Trial* other, float x,
                                  float y) {
    const EvaluationSummary& s = t.summary;
    const struct {
        const char* name;
        std::string mean, spread;
        double value, before;
        int better;
        std::string change;
    } rows[] = {
        {"Score", fixed(s.mean, 1), fixed(s.p10, 0) + " to " + fixed(s.p90, 0), s.mean,
         other ? other->summary.mean : 0.0, 1, other ? delta(other->summary.mean, s.mean, 1) : ""},
        {"Length", fmt_time(static_cast<float>(s.mean_time)),
         fmt_time(static_cast<float>(s.p10_time)) + " to " +
             fmt_time(static_cast<float>(s.p90_time)),
         s.mean_time, other ? other->summary.mean_time : 0.0, 0,
         other ? delta(other->summary.mean_time, s.mean_time, 0) + " s" : ""},
    };
    for (const auto& r : rows) {
        parts_.text(r.name, x, y, 20, sf::Color::White, true);
        parts_.text("mean " + r.mean, x + 110, y, 20, sf::Color::White);
        parts_.text("10th-90th percentile " + r.spread, x + 460, y + 2, kSmall, kTabSubline);
        if (!other) {
            y += 30;
            continue;
        }
        const rule_lab::Change c = rule_lab::compare(r.before, r.value, r.better);
        add_mark(c, x + 300, y + 6);
        if (c.direction != 0) parts_.text(r.change, x + 322, y + 2, kSmall, kHelp);
        y += 30;
    }
    return y;
}

// Each stage's mean wait against its target, and the share of waits on target; the arrow
// follows that share, and a rise bought by serving fewer groups is not called better.
float RuleLabPanel::build_waits(const rule_lab::Trial& t, const rule_lab::Trial* other, float x,
                                float y) {
    parts_.text("Waits per stage of the groups served: mean / target, then % on target", x, y,
                kSmall, kHelp);
    y += 24;
    const float pitch = kHistW / kStageCount;
    for (int i = 0; i < kStageCount; ++i) {
        const auto stage = static_cast<std::size_t>(i);
        const double v = t.summary.mean_wait[stage];
        const double target = stage_target(static_cast<Stage>(i));
        const double share = t.summary.on_target[stage];
        const float cx = x + pitch * i;
        parts_.text(stage_name(static_cast<Stage>(i)), cx, y, kSmall, kTabSubline, true);
        parts_.text(fixed(v, 1) + " / " + fixed(target, 0) + " s", cx, y + 22, kSmall,
                    v <= target ? sf::Color::White : kWorse);
        // The arrow goes before the share it judges, clear of the next stage's column.
        parts_.text(fixed(share * 100.0, 0) + "%", other ? cx + 2 * kMark + 4 : cx, y + 44, kSmall,
                    kHelp);
        if (other)
            add_mark(rule_lab::compare_on_target(other->summary.on_target[stage], share,
                                                 other->summary.mean_served, t.summary.mean_served),
                     cx, y + 48);
    }
    return y + 68;
}

// The places where the two trials' rules differ, named, and marked in the lists below.
float RuleLabPanel::build_differences(const rule_lab::Trial& t, const rule_lab::Trial* partner,
                                      bool is_b, float x, float y) {
    if (!partner) return y;
    // Cut to the column, measured in bold; the lists below mark every rule it names.
    const std::string head = std::string("Rules unlike ") + (is_b ? "A" : "B") + "'s: ";
    const float advance = parts_.font->getGlyph('M', kSmall, true).advance;
    const auto room = static_cast<std::size_t>(kHistW / advance);
    const std::size_t chars = room > head.size() ? room - head.size() : 1;
    parts_.text(head + clipped(rule_lab::differences_text(t.rules, partner->rules), chars), x, y,
                kSmall, is_b ? kAccentB : kTabSubline, true);
    return y + 24;
}

// Each role's rules and how often each fired, every rule whole. The lists go one under another
// with each role's name beside its list; when that is too tall, each name on a line of its own
// over a list as wide as the column, where no rule needs a second line; a set of lists too long
// for either goes two roles to a row, a line a rule, cut where it must be (the editor beside
// shows it whole). Otherwise a rule wider than its list runs onto a second line. Each
// count stands right-aligned after its rule, whatever the rule's ink: a rule marked as changed
// is bold, and bold runs wider.
void RuleLabPanel::build_fired(const rule_lab::Trial& t, const rule_lab::Trial* partner, float x,
                               float y) {
    parts_.text("Rules fired: tasks each rule chose, per service", x, y, kSmall, kHelp);
    y += 26;
    FiredLists lists{t, partner ? rule_lab::changed_rules(t.rules, partner->rules)
                                : std::array<std::vector<bool>, 4>{}};
    const float room = kColumnY + kColumnH - kPad / 2 - y;
    const float beside_w = kHistW - kRoleColumn;
    std::size_t beside = 0, over = 0;
    for (std::size_t role = 0; role < t.rules.size(); ++role) {
        beside += std::max<std::size_t>(1, fired_lines(t, role, beside_w));
        over += 1 + fired_lines(t, role, kHistW);
    }
    const auto fits = [&](std::size_t lines) {
        return static_cast<float>(lines) * kFiredStep <= room;
    };
    const float half = kHistW / 2;
    for (std::size_t role = 0; role < t.rules.size(); ++role) {
        const std::string title = fired_title(t, role);
        if (fits(beside)) {
            parts_.text(title, x, y, kSmall, kRoleColours[role], true);
            y = std::max(y + kFiredStep,
                         build_fired_list(lists, role, x + kRoleColumn, y, beside_w));
        } else if (fits(over)) {
            parts_.text(title, x, y, kSmall, kRoleColours[role], true);
            y = build_fired_list(lists, role, x, y + kFiredStep, kHistW);
        } else {
            const float cx = x + half * (role % 2);
            const float cy = y + kFiredBlock * (role / 2);
            parts_.text(title, cx, cy, kSmall, kRoleColours[role], true);
            build_fired_list(lists, role, cx, cy + kFiredStep, half, false);
        }
    }
}

// The characters of kSmall a list `width` wide holds for its rules, after its rule numbers and
// before its counts.
std::size_t RuleLabPanel::fired_chars(float width) const {
    const float advance = parts_.font->getGlyph('M', kSmall, false).advance;
    const auto room = static_cast<std::size_t>((width - kCountRoom) / advance);
    return room > kLinePrefix ? room - kLinePrefix : 1;
}

std::size_t RuleLabPanel::fired_lines(const rule_lab::Trial& t, std::size_t role,
                                      float width) const {
    std::size_t lines = 0;
    for (const Rule& rule : t.rules[role].rules)
        lines += rule_lines(rule, fired_chars(width)).size();
    return lines;
}

std::string RuleLabPanel::fired_title(const rule_lab::Trial& t, std::size_t role) const {
    const auto it = t.summary.fired.find(staff_roles[role]);
    const int n = it == t.summary.fired.end() ? 0 : it->second;
    return std::string(role_name(staff_roles[role])) + "  " +
           fixed(static_cast<double>(n) / std::max(1, t.summary.services), 1);
}

// One role's rules in `width` from `x`, a row each from `y`, or two for a rule that needs them
// when `whole`; returns the y under the last.
float RuleLabPanel::build_fired_list(const FiredLists& lists, std::size_t role, float x, float y,
                                     float width, bool whole) {
    const rule_lab::Trial& t = lists.trial;
    const double services = std::max(1, t.summary.services);
    const std::size_t chars = fired_chars(width);
    const std::vector<Rule>& list = t.rules[role].rules;
    const std::vector<int>& counts = t.summary.fired_rules[role];
    const std::vector<bool>& changed = lists.changed[role];
    for (std::size_t k = 0; k < list.size(); ++k) {
        const int n = k < counts.size() ? counts[k] : 0;
        const bool differs = k < changed.size() && changed[k];
        const sf::Color ink = differs ? kChanged : list[k].enabled ? kTabSubline : kInkDim;
        sf::Text& c = parts_.text(fixed(n / services, 1), 0, y, kSmall, sf::Color::White, true);
        c.setPosition(std::round(x + width - kCountRight - c.getLocalBounds().width), y);
        const std::string number = (differs ? "*P" : " P") + std::to_string(k + 1) + " ";
        const std::string indent(number.size(), ' ');
        bool first = true;
        const std::vector<std::string> lines =
            whole ? rule_lines(list[k], chars) : std::vector{rule_line(list[k], chars)};
        for (const std::string& line : lines) {
            parts_.text((first ? number : indent) + line, x, y, kSmall, ink);
            first = false;
            y += kFiredStep;
        }
    }
    if (list.empty()) {
        parts_.text("no rules", x, y, kSmall, kInkDim);
        y += kFiredStep;
    }
    return y;
}
