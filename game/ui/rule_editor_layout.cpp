/*
 * Composes the rule editor's screen from the current rules, the focus and the message, as lists of
 * rectangles, triangles, texts and hit boxes. build() empties the lists and refills them from the
 * background up, so it has to run after a change for the screen and the clickable areas to follow.
 * It ends in note_looks(), which raises a version number when the result looks different. render()
 * queues the lists and lets the lab and the coach draw themselves on top, unless one of them is
 * showing its results, which then replace the whole screen.
 */
#include "game/ui/rule_editor_panel.h"

#include "engine/input.h"
#include "engine/renderer.h"
#include "game/common/text_format.h"
#include "game/common/text_size.h"
#include "game/common/win_targets.h"
#include "game/display/screen_parts.h"
#include "game/display/screen_text.h"
#include "game/rules/conditions.h"
#include "game/rules/rule_book.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/rule_editor_style.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace rule_editor;

namespace {

// Appends the value's raw bytes, which are compared within the running program and not stored. It
// suits plain values without padding or pointers, such as the numbers, vectors and colours given
// to it here.
template <typename T>
void put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Points are relative to the shape, so the position is written too. The point count is left out
// because it is fixed for each list: 4 for a rectangle, 3 for a triangle. A property used in
// drawing but not written here would change without being noticed.
void put_shape(std::string& out, const sf::Shape& shape) {
    put(out, shape.getPosition());
    put(out, shape.getFillColor());
    put(out, shape.getOutlineColor());
    put(out, shape.getOutlineThickness());
    for (std::size_t i = 0; i < shape.getPointCount(); ++i) put(out, shape.getPoint(i));
}

// The length goes before the characters so that the bytes show where the string ends. A character
// takes four bytes, so 5 of them add 20.
void put_text(std::string& out, const sf::Text& text) {
    const sf::String& s = text.getString();
    put(out, s.getSize());
    out.append(reinterpret_cast<const char*>(s.getData()), s.getSize() * sizeof(sf::Uint32));
    put(out, text.getPosition());
    put(out, text.getCharacterSize());
    put(out, text.getStyle());
    put(out, text.getFillColor());
}

}  // namespace

void RuleEditorPanel::render() {
    // The lab's results cover the whole screen.
    if (lab.state() == RuleLabPanel::State::Showing) {
        lab.render();
        return;
    }
    // Reached when the lab is not showing results, so the lab's results win if both have some.
    if (coach.state() == CoachPanel::State::Showing) {
        coach.render();
        return;
    }
    for (const auto& r : rects) Renderer::queue(&r);
    for (const auto& t : triangles) Renderer::queue(&t);
    for (const auto& t : texts) Renderer::queue(&t);
    render_changing();
}

// The coach's button sits in the footer, which a running trial dims and the lab's results cover.
void RuleEditorPanel::render_changing() {
    lab.render();
    if (lab.state() == RuleLabPanel::State::Editing) coach.render();
}

// The same order as in render(): rectangles, triangles, texts. The pointers hold until the next
// build(), which clears the lists. The lab and the coach are not among them and are drawn by
// render_changing().
std::vector<const sf::Drawable*> RuleEditorPanel::layers() const {
    std::vector<const sf::Drawable*> all;
    all.reserve(rects.size() + triangles.size() + texts.size());
    for (const auto& r : rects) all.push_back(&r);
    for (const auto& t : triangles) all.push_back(&t);
    for (const auto& t : texts) all.push_back(&t);
    return all;
}

// Rectangles and triangles are preceded by their number, since another list follows; the texts
// come last and need none. Hit boxes are not recorded, so moving one without a visible change
// keeps the version. The old size is a good guess for the new one and saves regrowing the string.
void RuleEditorPanel::note_looks() {
    std::string looks;
    looks.reserve(looks_.size());
    put(looks, rects.size());
    for (const auto& r : rects) put_shape(looks, r);
    put(looks, triangles.size());
    for (const auto& t : triangles) put_shape(looks, t);
    for (const auto& t : texts) put_text(looks, t);
    if (looks != looks_) ++looks_version_;
    looks_ = std::move(looks);
}

// Drawing: the screen is rebuilt as shapes, texts and hit boxes after every change, then queued.

sf::RectangleShape& RuleEditorPanel::add_rect(float x, float y, float w, float h,
                                              const sf::Color& fill) {
    // Callers set the outline through the returned reference. Finish with it before adding another
    // rectangle, since the list may move its elements as it grows.
    return add_rect_to(rects, x, y, w, h, fill);
}

// Needs a font, which build() checks before it calls the builders.
sf::Text& RuleEditorPanel::add_text(const std::string& s, float x, float y, unsigned size,
                                    const sf::Color& colour, bool bold) {
    return add_text_to(texts, *font, s, x, y, size, colour, bold);
}

void RuleEditorPanel::add_triangle(sf::Vector2f a, sf::Vector2f b, sf::Vector2f c,
                                   const sf::Color& colour) {
    triangles.emplace_back(3);
    sf::ConvexShape& t = triangles.back();
    t.setPoint(0, a);
    t.setPoint(1, b);
    t.setPoint(2, c);
    t.setFillColor(colour);
}

// `r` is the rule's row, or -1 for tabs and footer buttons; `index` is the tab or button, or -1
// for a rule's controls. Mind the order: the stored hit has the index before the row.
void RuleEditorPanel::add_hit(float x, float y, float w, float h, Hit kind, int r, int index) {
    hits.push_back({{x, y, w, h}, kind, index, r});
}

void RuleEditorPanel::build() {
    rects.clear();
    triangles.clear();
    texts.clear();
    hits.clear();
    // Without a font nothing is drawn or clickable, and the version stays as it was.
    if (!font) return;
    // The header goes first because it adds the background that fills the view; rectangles added
    // before it would be hidden.
    build_header();
    for (int i = 0; i < kTabs; ++i) build_tab(i);
    build_decision_strip();
    build_tip();
    build_headings();
    for (int r = 0; r < rule_count(); ++r) build_row(r);
    build_side_panel();
    build_message();
    build_footer();
    // Row -1 is the tabs, 0 to rule_count() - 1 are the rules and rule_count() is the footer. The
    // footer row is shared: a negative lab_focus leaves the focus with a footer button,
    // kCoachButton gives it to the coach and other values go to the lab.
    const bool on_footer = row == rule_count();
    lab.set_focus(on_footer && lab_focus != kCoachButton ? lab_focus : -1);
    coach.set_focus(on_footer && lab_focus == kCoachButton);
    build_help();
    note_looks();
}

namespace {

// With its size of 36 the title spans about 22 to 58, and the summary at size 20 about 34 to 54.
constexpr float kTitleY = 22.f, kSummaryY = 34.f;

}  // namespace

void RuleEditorPanel::build_header() {
    add_rect(0, 0, kViewW, kViewH, mode == MidRun ? kBgMidRun : kBg);
    // Mid-run the paused floor's top bar shows through the background: the title and the
    // summary keep within its 60 units.
    add_text(mode == MidRun ? "SERVICE PAUSED . STAFF RULES" : "BEFORE SERVICE . STAFF RULES", 50,
             kTitleY, 36, sf::Color::White, true);
    std::string summary = std::to_string(conditions().size()) + " conditions . " +
                          std::to_string(all_actions().size()) + " actions . up to " +
                          std::to_string(kMaxRules) + " rules per role";
    if (RuleBook::override_active()) summary += "  [--rules test preset: not saved]";
    sf::Text& t = add_text(summary, 0, kSummaryY, 20, kHelp);
    const sf::FloatRect b = t.getLocalBounds();
    // Aligned right once the width is known. Local bounds may start beside 0, so b.left counts
    // too: with left 2 and width 500 the text starts 502 units before the edge. Rounding keeps the
    // glyphs sharp.
    t.setPosition(std::round(kRightEdge - (b.left + b.width)), kSummaryY);
}

void RuleEditorPanel::build_tab(int i) {
    const float x = kTabX0 + kTabPitch * i;
    const bool edited = i == tab;
    // `i` also picks the role's name and colour, so the rule sets, staff_roles and kRoleColours
    // have to keep the same order.
    const RuleSet& set = RuleBook::current()[i];
    sf::RectangleShape& box = add_rect(x, kTabY, kTabW, kTabH, edited ? kActive : kTab);
    if (edited && row == -1) {
        box.setOutlineColor(kTabFocus);
        box.setOutlineThickness(4);
    } else {
        box.setOutlineColor(edited ? sf::Color::White : kTabBorder);
        box.setOutlineThickness(3);
    }
    add_rect(x, 170, kTabW, 6, kRoleColours[i]);
    const bool valid = set.validate();
    add_text(std::string(role_name(staff_roles[i])) + (valid ? "" : "  (!)"), x + 18, 102, 24,
             valid ? sf::Color::White : kTabInvalid, true);
    // Rules switched off do not count towards the decision time.
    const int n = set.enabled_count();
    add_text(plural(n, "rule") + " . decide " + fmt_decision(decision_time(n)), x + 18, 136,
             kLeastTextSize, kTabSubline);
    add_hit(x, kTabY, kTabW, kTabH, Hit::Tab, -1, i);
}

void RuleEditorPanel::build_decision_strip() {
    const int n = RuleBook::current()[tab].enabled_count();
    const float t = decision_time(n);
    // The slow case is tested first, because a slow time is also above 0 and would otherwise get
    // the middle colours.
    const StripColours& c = t >= kSlowDecision ? kStripSlow : (t > 0 ? kStripSome : kStripNone);
    add_rect(kLeft, 192, kListWidth, 38, c.back);
    add_rect(kLeft, 192, 6, 38, c.accent);
    std::string text = plural(n, "enabled rule") + " -> staff think " +
                       (t > 0 ? fmt_decision(t) : "0 s") + " before each task  (first " +
                       std::to_string(kFreeRules) + " free; ";
    // Lists the thinking time for each number of rules past the free ones. The last pass closes
    // the bracket opened above: with 2 free and 4 at most it would give "3: ..., 4: ...)".
    for (int k = kFreeRules + 1; k <= kMaxRules; ++k) {
        text += std::to_string(k) + ": " + fmt_decision(decision_time(k));
        text += k < kMaxRules ? ", " : ")";
    }
    add_text(text, 66, 201, kLeastTextSize, c.text, t >= kSlowDecision);
}

namespace {

// The tip and the help at the least readable size, wrapped to the rule list's and the screen's
// widths.
constexpr std::size_t kTipChars = 120, kHelpChars = 166;
// Lines start at 970, 992, 1014 and 1036; a fifth would start at 1058.
constexpr float kHelpTop = 970.f, kHelpStep = 22.f;

}  // namespace

// The tip nudges a new player away from the house defaults; it has no place mid-service.
void RuleEditorPanel::build_tip() {
    // Looks at the whole rule book, so a change to one role's rules hides the tip on every tab.
    if (mode == MidRun || !is_default_rules(RuleBook::current())) return;
    // The box ends at 290 and the lines start at 241 and 263, which leaves room for two; a third
    // would start at 285 and run towards the headings at 298.
    add_rect(kLeft, 238, kListWidth, 52, kTipFill);
    add_rect(kLeft, 238, 6, 52, kTipAccent);
    const auto lines = word_wrap(kTipText, kTipChars);
    for (std::size_t k = 0; k < lines.size(); ++k)
        add_text(lines[k], 66, 241 + 22 * k, kLeastTextSize, kTipInk);
}

void RuleEditorPanel::build_headings() {
    // These places are set by hand to match the cells' texts, so moving a cell means moving its
    // heading too.
    const struct {
        const char* text;
        float x;
    } headings[] = {
        {"#", 62}, {"ON", 108}, {"IF (condition)", 196}, {"VALUE", 810}, {"THEN (action)", 1070}};
    for (const auto& h : headings) add_text(h.text, h.x, 298, kLeastTextSize, kHeading, true);
    if (rule_count() == 0) {
        add_text(
            "No rules. This staff member will stay at their station. Press A / Insert (pad Y) "
            "to add one.",
            kLeft, 342, 20, kHelp);
    }
}

void RuleEditorPanel::build_row(int r) {
    const Rule& rule = RuleBook::current()[tab].rules[r];
    const float y = kRowY0 + kRowPitch * r;
    const bool focused = r == row;
    const sf::Color ink = rule.enabled ? kInk : kInkDim;
    sf::RectangleShape& box = add_rect(kLeft, y, kListWidth, kRowH, rule.enabled ? kRow : kRowOff);
    const bool problem = !rule_problem(rule, role()).empty();
    // A problem's colour wins over the focus colour; a focused row with a problem is still told by
    // its highlighted cell.
    box.setOutlineColor(problem ? kBad : (focused ? kFocus : kRowBorder));
    box.setOutlineThickness(problem || focused ? 3 : 2);
    if (focused) {
        // Indexed by `column`: 0 switch, 1 condition, 2 action, 3 value. The value comes last here
        // although it stands before the action on screen, and the tests on `column` in the cells
        // below rely on these numbers. The highlight is added before the cells' contents so that
        // it lies under the switch and the buttons.
        const float cell_x[] = {kSwitchX, kIfX, kThenX, kValueX};
        const float cell_w[] = {kSwitchW, kIfW, kThenW, kValueW};
        sf::RectangleShape& cell =
            add_rect(cell_x[column], y + kCellInset, cell_w[column], kCellH, kFocusCell);
        cell.setOutlineColor(kFocus);
        cell.setOutlineThickness(2);
    }
    add_text(std::to_string(r + 1), 62, y + 24, 24, ink, true);
    build_switch(rule, y, r);
    build_condition_cell(rule, y, r, ink);
    build_value_cell(rule, y, r, ink);
    build_action_cell(rule, y, r, ink);
    build_row_buttons(y, r);
}

void RuleEditorPanel::build_switch(const Rule& rule, float y, int r) {
    add_rect(100, y + 25, 60, 32, rule.enabled ? kSwitchOn : kSwitchOff);
    // The knob keeps 3 units from the track's edges: the track runs from 100 to 160, the knob from
    // 131 to 157 when on and from 103 to 129 when off.
    add_rect(rule.enabled ? 131 : 103, y + 28, 26, 26, sf::Color::White);
    add_hit(kSwitchX, y, kSwitchW, kRowH, Hit::Switch, r, -1);
}

void RuleEditorPanel::build_condition_cell(const Rule& rule, float y, int r, const sf::Color& ink) {
    // An unknown condition loses its group label but still gets its text, its problem line and its
    // hit box, so it can be changed.
    if (const Condition* c = find_condition(rule.condition)) {
        add_text(condition_group_label(c->group, role()), 198, y + 4, kLeastTextSize,
                 rule.enabled ? kBtn : kInkDim);
    }
    add_text(rule.shown_condition(), 198, y + 28, 18, ink);
    const std::string problem = rule_problem(rule, role());
    if (!problem.empty()) add_text("! " + problem, 198, y + 56, kLeastTextSize, kBad, true);
    if (r == row && column == 1) add_text("<  >", 734, y + 6, kLeastTextSize, kFocus, true);
    add_hit(kIfX, y, kIfW, kRowH, Hit::Condition, r, -1);
}

void RuleEditorPanel::build_value_cell(const Rule& rule, float y, int r, const sf::Color& ink) {
    const Condition* c = find_condition(rule.condition);
    // A condition that takes no value leaves the cell empty and without hit boxes, so there is
    // nothing to click.
    if (!c || !c->has_value) return;
    for (float x : {kMinusX, kPlusX}) {
        sf::RectangleShape& box = add_rect(x, y + 21, kStepBox, kStepBox, kBoxFill);
        box.setOutlineColor(kHeading);
        box.setOutlineThickness(1);
    }
    add_text("-", 820, y + 24, 24, ink, true);
    add_text("+", 974, y + 24, 24, ink, true);
    sf::Text& t = add_text(value_text(rule, *c), 0, y + 29, 19, ink, true);
    const sf::FloatRect b = t.getLocalBounds();
    // Centres the visible glyphs: with left 1 and width 40 the text starts 21 units before
    // kValueCentre.
    t.setPosition(std::round(kValueCentre - (b.left + b.width / 2)), std::round(y + 29));
    add_hit(kValueX, y, kValueW, kRowH, Hit::Value, r, -1);
    // Where the buttons overlap the cell's own hit box, theirs come later in `hits`.
    add_hit(kMinusX, y + 21, kStepBox, kStepBox, Hit::Minus, r, -1);
    add_hit(kPlusX, y + 21, kStepBox, kStepBox, Hit::Plus, r, -1);
}

void RuleEditorPanel::build_action_cell(const Rule& rule, float y, int r, const sf::Color& ink) {
    const ActionInfo& info = action_info(rule.action);
    const bool outside = info.role != role();
    add_text("->", 1018, y + 26, 22, ink, true);
    // The label moves up 10 units when the warning needs the line beneath it. The factor in that
    // warning is fixed text, not worked out from the rules.
    add_text(info.label, 1072, outside ? y + 18 : y + 28, 18, ink, true);
    if (outside) add_text("x1.5 outside role", 1072, y + 48, kLeastTextSize, kWarn);
    if (r == row && column == 2) add_text("<  >", 1230, y + 6, kLeastTextSize, kFocus, true);
    add_hit(kThenX, y, kThenW, kRowH, Hit::Action, r, -1);
}

void RuleEditorPanel::build_row_buttons(float y, int r) {
    const float top = y + 26;
    const float half = kButtonSize / 2;
    // The first rule cannot go up nor the last one down; a single rule has both arrows greyed.
    const bool arrow_on[] = {r > 0, r < rule_count() - 1};
    const float arrow_x[] = {kMoveUpX, kMoveDownX};
    const Hit arrow_hit[] = {Hit::MoveUp, Hit::MoveDown};
    for (int k = 0; k < 2; ++k) {
        sf::RectangleShape& box =
            add_rect(arrow_x[k], top, kButtonSize, kButtonSize, arrow_on[k] ? kBoxFill : kBoxOff);
        box.setOutlineColor(kHelp);
        box.setOutlineThickness(1);
        const float cx = arrow_x[k] + half, cy = top + half;
        const float s = k == 0 ? 1.f : -1.f;  // the down arrow mirrors the up arrow
        // For the up arrow the tip is at cy - 8 and the base at cy + 5.6; with `s` at -1 the tip
        // is at cy + 8 and the base at cy - 5.6.
        add_triangle({cx, cy - 8 * s}, {cx - 8, cy + 5.6f * s}, {cx + 8, cy + 5.6f * s},
                     arrow_on[k] ? kInk : kArrowOff);
        // Added for a greyed arrow as well, so the code that handles the hit has to check that the
        // move is possible.
        add_hit(arrow_x[k], top, kButtonSize, kButtonSize, arrow_hit[k], r, -1);
    }
    sf::RectangleShape& remove = add_rect(kRemoveX, top, kButtonSize, kButtonSize, kRemoveFill);
    remove.setOutlineColor(kHelp);
    remove.setOutlineThickness(1);
    add_text("x", 1369, y + 27, 20, kBad, true);
    add_hit(kRemoveX, top, kButtonSize, kButtonSize, Hit::Remove, r, -1);
}

namespace {

// The side panel's texts at the least readable size (12 pixels in a 1280 x 720 window), wrapped
// to the panel's inner width of 408 units.
constexpr unsigned kSideSize = kLeastTextSize;
// Counted in characters, so they depend on the font and the size: 408 / 37 is about 11 units a
// character. The message is bold and wider, hence 34, or 12 units.
constexpr std::size_t kSideChars = 37, kMessageChars = 34;
constexpr float kSideTextX = 1446.f, kSideTextY = 206.f, kSideStep = 23.f, kMessageStep = 24.f;
constexpr float kSidePad = 14.f;
constexpr std::size_t kMessageLines = 12;

}  // namespace

// The message stands at the panel's foot and grows upwards, however long it is (a worker's
// failure names its reason); the panel's own text gives way to it, ending in "..." when cut.
void RuleEditorPanel::build_side_panel() {
    add_rect(kSideX, kSideY, kSideW, kSideH, kPanel);
    std::string text = kBeforeServiceNotes + rules_for_text(play_.restaurant_name()) +
                       win_targets::win_at_text(play_.win_score, play_.targets()) +
                       kBeforeServiceSkills;
    // Mid-run the notes give way entirely to the evidence and the edited role's count of fired
    // rules.
    if (mode == MidRun) {
        text = evidence + "\n\n" + role_name(role()) + " rules fired so far:";
        for (const auto& [label, count] : fired[tab])
            text += "\n" + label + " x" + std::to_string(count);
        if (fired[tab].empty()) text += "\nnone yet";
    }
    const float bottom = message_top() - kSidePad;
    // Part of a line does not count: 240 units hold 240 / 23 = 10 lines. The lower bound of 0
    // matters because a negative float cannot be converted to an unsigned size.
    const auto room = static_cast<std::size_t>(std::max(0.f, (bottom - kSideTextY) / kSideStep));
    std::vector<std::string> lines = word_wrap(text, kSideChars);
    if (lines.size() > room) {
        // With 12 lines and room for 10, nine stay and the tenth becomes "...". With no room the
        // list is empty and has no last line to replace.
        lines.resize(room);
        if (!lines.empty()) lines.back() = "...";
    }
    for (std::size_t k = 0; k < lines.size(); ++k)
        add_text(lines[k], kSideTextX, kSideTextY + kSideStep * k, kSideSize, kEvidence);
}

// Both the message's top and its drawing take their lines from here, so the space kept free
// matches what is written. At 12 lines of 24 units it takes 288 at most.
std::vector<std::string> RuleEditorPanel::message_lines() const {
    if (message.empty()) return {};
    std::vector<std::string> lines = word_wrap(message, kMessageChars);
    if (lines.size() > kMessageLines) lines.resize(kMessageLines);
    return lines;
}

float RuleEditorPanel::message_top() const {
    const std::size_t n = message_lines().size();
    // Without a message this is the padding above the panel's foot; three lines raise it by 72.
    return kSideY + kSideH - kSidePad - kMessageStep * static_cast<float>(n);
}

void RuleEditorPanel::build_message() {
    const std::vector<std::string> lines = message_lines();
    const float top = message_top();
    for (std::size_t k = 0; k < lines.size(); ++k)
        add_text(lines[k], kSideTextX, top + kMessageStep * k, kSideSize,
                 message_is_error ? kErrorText : kMsg, true);
}

void RuleEditorPanel::build_footer() {
    const std::string name = role_name(role());
    float x = kLeft;
    const struct {
        float w;
        std::string label;
    } left[] = {{240, "Add rule"}, {420, "Reset " + name + " to default"}, {200, "Back"}};
    // Mid-run there is no Back button. The position in `left` is the button's footer index and the
    // start button takes footer_count() - 1, so footer_count() has to be left_count + 1 for the
    // indexes to run on without a gap.
    const int left_count = mode == MidRun ? 2 : 3;
    for (int i = 0; i < left_count; ++i) {
        build_footer_button(i, x, left[i].w, left[i].label);
        x += left[i].w + kFooterGap;
    }
    build_footer_button(
        footer_count() - 1, kRightEdge - kStartW, kStartW,
        mode == MidRun ? "RESUME SERVICE (apply rules)" : "START SERVICE (locks rules)");
}

void RuleEditorPanel::build_footer_button(int index, float x, float w, const std::string& label) {
    const bool primary = index == footer_count() - 1;
    // With the rules at their limit the button is greyed but can still be focused and hit, so
    // pressing it has to be handled.
    const bool add_full = index == 0 && rule_count() >= kMaxRules;
    sf::Color fill = primary ? kPrimary : (add_full ? kAddDisabled : kBtn);
    // The lab's and the coach's buttons share this row, so a footer button has the focus only
    // while lab_focus is negative.
    const bool focused = row == rule_count() && footer == index && lab_focus < 0;
    sf::RectangleShape& box = add_rect(x, kFooterY, w, kFooterH, focused ? lighter(fill) : fill);
    if (focused) {
        box.setOutlineColor(sf::Color::White);
        box.setOutlineThickness(3);
    }
    sf::Text& t =
        add_text(label, 0, 0, primary ? 22 : 20, add_full ? kHelp : sf::Color::White, primary);
    // The label is added at 0, 0 because its place depends on its size.
    centre_label_in(t, {x, kFooterY, w, kFooterH}, kLabelPadding);
    add_hit(x, kFooterY, w, kFooterH, Hit::Footer, -1, index);
}

// Keys, pad and mouse, each wrapped to the screen's width at the least readable size: four lines
// under the footer's buttons.
void RuleEditorPanel::build_help() {
    const std::string leave = mode == MidRun ? "resume" : "back";
    // These four keys are looked up, so the help follows their bindings; the other keys are
    // written out and need editing by hand.
    const auto key = [](Input::Action a) { return Input::key_name(Input::primary_key(a)); };
    const std::string parts[] = {
        "Keys: Q/E/Tab role . Up/Down row . Enter next field . Left/Right change . "
        "Shift+Up/Down move . Ins/A add . Del remove . T on/off . D defaults . " +
            key(Input::TryRules) + " try . " + key(Input::CopyRules) + "/" +
            key(Input::PasteRules) + " copy/paste . " + key(Input::CoachRules) + " coach . Esc " +
            leave,
        "Pad: LB/RB role . D-pad/stick row + change . A next field / press . LT/RT change . "
        "right stick move . Y add . View remove . X on/off . B " +
            leave,
        "Mouse: click tabs, switches, fields (right-click = back), - / +, arrows and buttons; "
        "wheel over a field changes it"};
    // Runs on through the parts, so a part that wraps onto one more line pushes the following ones
    // down by 22.
    float y = kHelpTop;
    for (const std::string& part : parts) {
        for (const std::string& line : word_wrap(part, kHelpChars)) {
            add_text(line, kLeft, y, kLeastTextSize, kHelp);
            y += kHelpStep;
        }
    }
}
