#include "game/ui/rule_editor_panel.h"

#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "game/rules/conditions.h"
#include "game/rules/rule_book.h"
#include "game/save/save_system.h"

#include <algorithm>
#include <cmath>

namespace {

const sf::Color kBg(38, 50, 56);
const sf::Color kBgMidRun(38, 50, 56, 250);
const sf::Color kPanel(55, 71, 79);
const sf::Color kTab(55, 71, 79);
const sf::Color kTabBorder(69, 90, 100);
const sf::Color kActive(59, 139, 235);
const sf::Color kRow(255, 255, 255);
const sf::Color kRowOff(236, 239, 241);
const sf::Color kRowBorder(207, 216, 220);
const sf::Color kInk(38, 50, 56);
const sf::Color kInkDim(120, 144, 156);
const sf::Color kFocus(59, 139, 235);
const sf::Color kFocusCell(227, 242, 253);
const sf::Color kBad(229, 57, 53);
const sf::Color kWarn(230, 81, 0);
const sf::Color kSwitchOn(102, 187, 106);
const sf::Color kSwitchOff(189, 189, 189);
const sf::Color kBtn(84, 110, 122);
const sf::Color kPrimary(67, 160, 71);
const sf::Color kEvidence(255, 171, 145);
const sf::Color kMsg(165, 214, 167);
const sf::Color kHelp(176, 190, 197);
const sf::Color kTabFocus(255, 235, 59);
const sf::Color kTabInvalid(255, 205, 210);
const sf::Color kTabSubline(236, 239, 241);
const sf::Color kHeading(144, 164, 174);
const sf::Color kBoxFill(236, 239, 241);
const sf::Color kBoxOff(245, 245, 245);
const sf::Color kArrowOff(207, 216, 220);
const sf::Color kRemoveFill(255, 235, 238);
const sf::Color kAddDisabled(96, 110, 118);
const sf::Color kErrorText(255, 138, 128);
const sf::Color kTipFill(255, 248, 225);
const sf::Color kTipAccent(255, 179, 0);
const sf::Color kTipInk(109, 76, 65);

const sf::Color kRoleColours[] = {{240, 160, 48}, {59, 139, 235}, {60, 196, 124}, {21, 163, 163}};

// Background, text and accent of the decision strip, by how slow deciding has become.
struct StripColours {
    sf::Color back, text, accent;
};
const StripColours kStripSlow{{255, 243, 224}, {191, 54, 12}, {255, 112, 67}};
const StripColours kStripSome{{237, 231, 246}, {69, 39, 160}, {126, 87, 194}};
const StripColours kStripNone{{232, 234, 246}, {40, 53, 147}, {121, 134, 203}};
constexpr float kSlowDecision = 0.7f;

constexpr float kViewW = 1920.f;
constexpr float kViewH = 1080.f;
constexpr float kLeft = 50.f;
constexpr float kListWidth = 1350.f;
constexpr float kTabX0 = 50.f, kTabPitch = 459.f, kTabY = 92.f, kTabW = 443.f, kTabH = 84.f;
constexpr float kRowY0 = 322.f, kRowPitch = 91.f, kRowH = 82.f;
constexpr float kCellInset = 6.f, kCellH = 70.f;
constexpr float kSwitchX = 94.f, kSwitchW = 80.f;
constexpr float kIfX = 186.f, kIfW = 600.f;
constexpr float kValueX = 800.f, kValueW = 210.f;
constexpr float kThenX = 1060.f, kThenW = 222.f;
constexpr float kButtonSize = 30.f;
constexpr float kMoveUpX = 1292.f, kMoveDownX = 1326.f, kRemoveX = 1360.f;
constexpr float kStepBox = 40.f, kMinusX = 808.f, kPlusX = 962.f, kValueCentre = 905.f;
constexpr float kSideX = 1430.f, kSideY = 192.f, kSideW = 440.f, kSideH = 684.f;
constexpr float kFooterY = 900.f, kFooterH = 60.f, kFooterGap = 20.f, kRightEdge = 1870.f;
constexpr float kStartW = 520.f;
constexpr std::size_t kTipWrap = 140, kSideWrap = 40, kMessageWrap = 36, kSideLines = 26;
constexpr int kFocusLighten = 25;
constexpr int kFootersBefore = 4, kFootersMidRun = 3;

constexpr const char* kTipText =
    "Tip: the house default rules usually lose. Reorder them, add an idle helper for each role "
    "or a Complainer check, and keep lists short: every rule past 2 makes staff slower to "
    "decide.";
constexpr const char* kBeforeServiceNotes =
    "Rules lock when service starts. Press R (or Esc, then Edit rules) to pause and change them "
    "mid-service. Staff take the first rule that has a valid task, so order matters, and a long "
    "list can send them after low-value work. Each staff member also pauses to decide before "
    "every task: the longer the list, the longer the pause (shown on each tab). Win at 5000 "
    "points.\n\nOnly the Bartender can make drinks; other roles work 50% slower outside their "
    "own job (x1.5).";

int wrap_index(int i, int n) { return ((i % n) + n) % n; }

std::string plural(int n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

sf::Color lighter(const sf::Color& c) {
    const auto up = [](sf::Uint8 v) {
        return static_cast<sf::Uint8>(std::min(255, static_cast<int>(v) + kFocusLighten));
    };
    return {up(c.r), up(c.g), up(c.b), c.a};
}

// The same number the condition's text shows (num never overflows, even for a damaged value).
std::string value_text(const Rule& rule, const Condition& c) {
    std::string s = num(rule.value);
    if (c.unit && *c.unit) s += std::string(" ") + c.unit;
    return s;
}

bool pointer_in_view() { return Renderer::has_window() && Input::mouse_in_view(); }

}  // namespace

namespace {

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

std::vector<std::string> word_wrap(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : split(text, '\n')) {
        std::string line;
        bool first = true;
        for (const std::string& word : split(paragraph, ' ')) {
            if (!first && line.size() + 1 + word.size() > width) {
                lines.push_back(line);
                line = word;
            } else {
                line += (first ? "" : " ") + word;
            }
            first = false;
        }
        lines.push_back(line);
    }
    return lines;
}

// ---- state and commands -----------------------------------------------------------------------

void RuleEditorPanel::load(const sf::Font& f, Mode m) {
    font = &f;
    mode = m;
    tab = 0;
    row = 0;
    column = 1;
    footer = mode == MidRun ? 2 : 3;
    message.clear();
    message_is_error = false;
    clamp_focus();
    build();
}

RuleSet& RuleEditorPanel::rules() { return RuleBook::current()[tab]; }
Role RuleEditorPanel::role() const { return staff_roles[tab]; }
int RuleEditorPanel::rule_count() const {
    return static_cast<int>(RuleBook::current()[tab].rules.size());
}

bool RuleEditorPanel::has_value(int r) const {
    if (!valid_row(r)) return false;
    const Condition* c = find_condition(RuleBook::current()[tab].rules[r].condition);
    return c && c->has_value;
}

bool RuleEditorPanel::valid_row(int r) const { return r >= 0 && r < rule_count(); }
Rule* RuleEditorPanel::rule_at(int r) { return valid_row(r) ? &rules().rules[r] : nullptr; }

void RuleEditorPanel::set_message(const std::string& text, bool is_error) {
    message = text;
    message_is_error = is_error;
}

void RuleEditorPanel::clamp_focus() {
    row = std::clamp(row, -1, rule_count());
    footer = std::clamp(footer, 0, footer_count() - 1);
    column = std::clamp(column, 0, kColumns - 1);
    if (column == 3 && !has_value(row)) column = 2;
}

int RuleEditorPanel::footer_count() const {
    return mode == MidRun ? kFootersMidRun : kFootersBefore;
}

void RuleEditorPanel::add_rule() {
    if (rule_count() >= kMaxRules) {
        set_message("Six rules is the maximum.", true);
        return;
    }
    const auto conds = allowed_conditions(role());
    if (conds.empty()) return;
    const auto acts = allowed_actions(*conds.front(), role());
    if (acts.empty()) return;
    rules().rules.push_back(Rule::make(conds.front()->id, acts.front(), true));
    row = rule_count() - 1;
    column = 1;
    set_message("Rule added.", false);
}

void RuleEditorPanel::remove_rule(int r) {
    if (!valid_row(r)) return;
    rules().rules.erase(rules().rules.begin() + r);
    set_message("Rule removed.", false);
    clamp_focus();
}

void RuleEditorPanel::move_rule(int r, int delta) {
    if (!valid_row(r) || !valid_row(r + delta)) return;
    std::swap(rules().rules[r], rules().rules[r + delta]);
    row = r + delta;
}

void RuleEditorPanel::toggle_rule(int r) {
    if (Rule* rule = rule_at(r)) rule->enabled = !rule->enabled;
}

// The value restarts at the new condition's default: a number in seconds means nothing in tiles.
void RuleEditorPanel::cycle_condition(int r, int direction) {
    Rule* rule = rule_at(r);
    const auto list = allowed_conditions(role());
    if (!rule || list.empty()) return;
    const auto at = std::find_if(list.begin(), list.end(),
                                 [rule](const Condition* c) { return c->id == rule->condition; });
    const int pos = at == list.end() ? 0 : static_cast<int>(at - list.begin());
    const Condition& next = *list[wrap_index(pos + direction, static_cast<int>(list.size()))];
    rule->condition = next.id;
    rule->value = next.default_value;
    const auto acts = allowed_actions(next, role());
    if (!acts.empty() && std::find(acts.begin(), acts.end(), rule->action) == acts.end())
        rule->action = acts.front();
}

void RuleEditorPanel::cycle_action(int r, int direction) {
    Rule* rule = rule_at(r);
    const Condition* c = rule ? find_condition(rule->condition) : nullptr;
    if (!c) return;
    const auto acts = allowed_actions(*c, role());
    if (acts.empty()) return;
    const auto at = std::find(acts.begin(), acts.end(), rule->action);
    const int pos = at == acts.end() ? 0 : static_cast<int>(at - acts.begin());
    rule->action = acts[wrap_index(pos + direction, static_cast<int>(acts.size()))];
}

void RuleEditorPanel::step_value(int r, int direction) {
    Rule* rule = rule_at(r);
    const Condition* c = rule ? find_condition(rule->condition) : nullptr;
    if (!c || !c->has_value) return;
    rule->value = clamp_value(*c, rule->value + direction * value_range(*c).step);
}

void RuleEditorPanel::change_field(int r, int col, int direction) {
    switch (col) {
        case 0:
            toggle_rule(r);
            break;
        case 1:
            cycle_condition(r, direction);
            break;
        case 2:
            cycle_action(r, direction);
            break;
        case 3:
            step_value(r, direction);
            break;
        default:
            break;
    }
}

void RuleEditorPanel::reset_role() {
    rules() = RuleSet::defaults(role());
    set_message(std::string(role_name(role())) + " reset to the default rules.", false);
    clamp_focus();
}

void RuleEditorPanel::set_role(int t) {
    tab = wrap_index(t, kTabs);
    message.clear();
    message_is_error = false;
    clamp_focus();
}

void RuleEditorPanel::next_column(int direction) {
    const int columns = has_value(row) ? 4 : 3;
    column = wrap_index(column + direction, columns);
}

int RuleEditorPanel::footer_id(int index) const { return mode == MidRun && index == 2 ? 3 : index; }

int RuleEditorPanel::press_footer(int id) {
    switch (id) {
        case 0:
            add_rule();
            return Stay;
        case 1:
            reset_role();
            return Stay;
        case 2:
            return commit() ? BackToMenu : Stay;
        case 3:
            return commit() ? StartService : Stay;
        default:
            return Stay;
    }
}

// Leaving is refused only while a set is invalid; the rules stay in force whether or not they
// could be saved, so a failed save never traps the player here.
bool RuleEditorPanel::commit() {
    for (int i = 0; i < kTabs; ++i) {
        if (RuleBook::current()[i].validate()) continue;
        set_role(i);
        const std::string name = role_name(staff_roles[i]);
        set_message(name + " rules are not valid: fix or remove the red rows (D resets).", true);
        Log::warn("Rule editor: blocked leaving, " + name + " rules are not valid");
        return false;
    }
    if (RuleBook::override_active()) {
        Log::info("Rules: not saved (--rules test preset is overriding the saved rules)");
        return true;
    }
    if (!SaveSystem::save_rules(RuleBook::current())) {
        set_message(
            "Could not save rules.json (see tavolune.log). The rules still apply to this run.",
            true);
    }
    return true;
}

// ---- keyboard and pad -------------------------------------------------------------------------

int RuleEditorPanel::update() {
    clamp_focus();
    if (Input::was_pressed(Input::Cancel) ||
        (mode == MidRun && Input::was_pressed(Input::EditRules))) {
        const int outcome = handle_leaving();
        build();
        return outcome;
    }
    handle_tabs();
    handle_rows();
    handle_move_keys();
    int outcome = handle_change_keys();
    handle_shortcuts();
    if (outcome == Stay && pointer_in_view()) {
        Result r = Stay;
        handle_mouse(r);
        outcome = r;
        clamp_focus();
    }
    build();
    return outcome;
}

int RuleEditorPanel::handle_leaving() {
    if (!commit()) return Stay;
    return mode == MidRun ? StartService : BackToMenu;
}

void RuleEditorPanel::handle_tabs() {
    if (Input::was_pressed(Input::NextRole))
        set_role(tab + (Input::was_pressed_shift(Input::NextRole) ? -1 : 1));
    if (Input::was_pressed(Input::PrevRole)) set_role(tab - 1);
}

void RuleEditorPanel::handle_rows() {
    const bool up = Input::was_pressed(Input::Up);
    const bool down = Input::was_pressed(Input::Down);
    if (up == down) return;  // neither, or both cancelling out
    const int delta = up ? -1 : 1;
    const bool shifted = Input::was_pressed_shift(up ? Input::Up : Input::Down);
    if (valid_row(row) && shifted) {
        move_rule(row, delta);
        return;
    }
    row = std::clamp(row + delta, -1, rule_count());
}

void RuleEditorPanel::handle_move_keys() {
    if (Input::was_pressed(Input::MoveRuleUp)) move_rule(row, -1);
    if (Input::was_pressed(Input::MoveRuleDown)) move_rule(row, 1);
    clamp_focus();
}

int RuleEditorPanel::handle_change_keys() {
    const int delta = (Input::was_pressed(Input::Increase) ? 1 : 0) -
                      (Input::was_pressed(Input::Decrease) ? 1 : 0);
    const bool confirm = Input::was_pressed(Input::Confirm);
    if (row < 0) {
        if (delta != 0) set_role(tab + delta);
        if (confirm) row = 0;
    } else if (valid_row(row)) {
        if (delta != 0) change_field(row, column, delta);
        if (confirm) next_column(1);
    } else {
        if (delta != 0) footer = wrap_index(footer + delta, footer_count());
        if (confirm) return press_footer(footer_id(footer));
    }
    return Stay;
}

void RuleEditorPanel::handle_shortcuts() {
    if (Input::was_pressed(Input::ToggleRule)) toggle_rule(row);
    if (Input::was_pressed(Input::AddRule)) add_rule();
    if (Input::was_pressed(Input::RemoveRule)) remove_rule(row);
    if (Input::was_pressed(Input::ResetRole)) reset_role();
    clamp_focus();
}

// ---- mouse ------------------------------------------------------------------------------------

void RuleEditorPanel::handle_mouse(Result& result) {
    if (!pointer_in_view()) return;
    MouseFrame m;
    m.position = Input::mouse_position();
    m.moved = Input::mouse_moved();
    m.left = Input::mouse_pressed(sf::Mouse::Left);
    m.right = Input::mouse_pressed(sf::Mouse::Right);
    m.wheel = Input::mouse_wheel();
    apply_mouse(m, result);
}

const RuleEditorPanel::HitBox* RuleEditorPanel::hit_at(sf::Vector2f p) const {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (p.x >= it->x && p.x < it->x + it->w && p.y >= it->y && p.y < it->y + it->h) return &*it;
    }
    return nullptr;
}

void RuleEditorPanel::apply_mouse(const MouseFrame& m, Result& result) {
    const HitBox* found = hit_at(m.position);
    if (!found) return;
    if (!m.moved && !m.left && !m.right && m.wheel == 0.f) return;
    // A copy: a command that ever rebuilt the hit list would leave `found` dangling.
    const HitBox target = *found;
    hover(target, m.wheel);
    if (m.left) {
        const int r = click(target, 1, true);
        if (r != Stay) result = static_cast<Result>(r);
    }
    if (m.right) click(target, -1, false);
}

void RuleEditorPanel::hover(const HitBox& t, float wheel) {
    const int step = wheel > 0.f ? 1 : (wheel < 0.f ? -1 : 0);
    switch (t.kind) {
        case Hit::Tab:
            row = -1;
            if (step != 0) set_role(tab - step);  // wheel up shows the previous tab
            break;
        case Hit::Switch:
            row = t.row;
            column = 0;
            break;
        case Hit::Condition:
            row = t.row;
            column = 1;
            if (step != 0) cycle_condition(t.row, step);
            break;
        case Hit::Action:
            row = t.row;
            column = 2;
            if (step != 0) cycle_action(t.row, step);
            break;
        case Hit::Value:
        case Hit::Minus:
        case Hit::Plus:
            row = t.row;
            column = 3;
            if (step != 0) step_value(t.row, step);
            break;
        case Hit::MoveUp:
        case Hit::MoveDown:
        case Hit::Remove:
            row = t.row;
            break;
        case Hit::Footer:
            row = rule_count();
            footer = t.index;
            break;
    }
}

// `direction` is +1 for the left button and -1 for the right; some targets take the left only.
int RuleEditorPanel::click(const HitBox& t, int direction, bool left) {
    switch (t.kind) {
        case Hit::Tab:
            set_role(t.index);
            break;
        case Hit::Switch:
            toggle_rule(t.row);
            break;
        case Hit::Condition:
            cycle_condition(t.row, direction);
            break;
        case Hit::Action:
            cycle_action(t.row, direction);
            break;
        case Hit::Value:
            step_value(t.row, direction);
            break;
        case Hit::Minus:
            step_value(t.row, -1);
            break;
        case Hit::Plus:
            step_value(t.row, 1);
            break;
        case Hit::MoveUp:
            if (left) move_rule(t.row, -1);
            break;
        case Hit::MoveDown:
            if (left) move_rule(t.row, 1);
            break;
        case Hit::Remove:
            if (left) remove_rule(t.row);
            break;
        case Hit::Footer:
            if (left) return press_footer(footer_id(t.index));
            break;
    }
    return Stay;
}

void RuleEditorPanel::render() {
    for (const auto& r : rects) Renderer::queue(&r);
    for (const auto& t : triangles) Renderer::queue(&t);
    for (const auto& t : texts) Renderer::queue(&t);
}

// ---- drawing ----------------------------------------------------------------------------------

sf::RectangleShape& RuleEditorPanel::add_rect(float x, float y, float w, float h,
                                              const sf::Color& fill) {
    rects.emplace_back(sf::Vector2f(w, h));
    sf::RectangleShape& r = rects.back();
    r.setPosition(x, y);
    r.setFillColor(fill);
    return r;
}

sf::Text& RuleEditorPanel::add_text(const std::string& s, float x, float y, unsigned size,
                                    const sf::Color& colour, bool bold) {
    texts.emplace_back(sf::String::fromUtf8(s.begin(), s.end()), *font, size);
    sf::Text& t = texts.back();
    t.setFillColor(colour);
    if (bold) t.setStyle(sf::Text::Bold);
    t.setPosition(std::round(x), std::round(y));
    return t;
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

void RuleEditorPanel::add_hit(float x, float y, float w, float h, Hit kind, int r, int index) {
    hits.push_back({x, y, w, h, kind, r, index});
}

void RuleEditorPanel::build() {
    rects.clear();
    triangles.clear();
    texts.clear();
    hits.clear();
    if (!font) return;
    build_header();
    for (int i = 0; i < kTabs; ++i) build_tab(i);
    build_decision_strip();
    build_tip();
    build_headings();
    for (int r = 0; r < rule_count(); ++r) build_row(r);
    build_side_panel();
    build_message();
    build_footer();
    build_help();
}

void RuleEditorPanel::build_header() {
    add_rect(0, 0, kViewW, kViewH, mode == MidRun ? kBgMidRun : kBg);
    add_text(mode == MidRun ? "SERVICE PAUSED . STAFF RULES" : "BEFORE SERVICE . STAFF RULES", 50,
             26, 36, sf::Color::White, true);
    std::string summary = std::to_string(conditions().size()) + " conditions . " +
                          std::to_string(all_actions().size()) + " actions . up to " +
                          std::to_string(kMaxRules) + " rules per role";
    if (RuleBook::override_active()) summary += "  [--rules test preset: not saved]";
    sf::Text& t = add_text(summary, 0, 40, 20, kHelp);
    const sf::FloatRect b = t.getLocalBounds();
    t.setPosition(std::round(kRightEdge - (b.left + b.width)), 40);
}

void RuleEditorPanel::build_tab(int i) {
    const float x = kTabX0 + kTabPitch * i;
    const bool edited = i == tab;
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
    const int n = set.enabled_count();
    add_text(plural(n, "rule") + " . decide " + fmt_decision(decision_time(n)), x + 18, 138, 15,
             kTabSubline);
    add_hit(x, kTabY, kTabW, kTabH, Hit::Tab, -1, i);
}

void RuleEditorPanel::build_decision_strip() {
    const int n = RuleBook::current()[tab].enabled_count();
    const float t = decision_time(n);
    const StripColours& c = t >= kSlowDecision ? kStripSlow : (t > 0 ? kStripSome : kStripNone);
    add_rect(kLeft, 192, kListWidth, 38, c.back);
    add_rect(kLeft, 192, 6, 38, c.accent);
    std::string text = plural(n, "enabled rule") + " -> staff think " +
                       (t > 0 ? fmt_decision(t) : "0 s") + " before each task  (first " +
                       std::to_string(kFreeRules) + " free; ";
    for (int k = kFreeRules + 1; k <= kMaxRules; ++k) {
        text += std::to_string(k) + ": " + fmt_decision(decision_time(k));
        text += k < kMaxRules ? ", " : ")";
    }
    add_text(text, 66, 201, 16, c.text, t >= kSlowDecision);
}

// The tip nudges a new player away from the house defaults; it has no place mid-service.
void RuleEditorPanel::build_tip() {
    if (mode == MidRun || !is_default_rules(RuleBook::current())) return;
    add_rect(kLeft, 238, kListWidth, 52, kTipFill);
    add_rect(kLeft, 238, 6, 52, kTipAccent);
    const auto lines = word_wrap(kTipText, kTipWrap);
    for (std::size_t k = 0; k < lines.size(); ++k)
        add_text(lines[k], 66, 243 + 21 * k, 15, kTipInk);
}

void RuleEditorPanel::build_headings() {
    const struct {
        const char* text;
        float x;
    } headings[] = {
        {"#", 62}, {"ON", 108}, {"IF (condition)", 196}, {"VALUE", 810}, {"THEN (action)", 1070}};
    for (const auto& h : headings) add_text(h.text, h.x, 298, 16, kHeading, true);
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
    box.setOutlineColor(problem ? kBad : (focused ? kFocus : kRowBorder));
    box.setOutlineThickness(problem || focused ? 3 : 2);
    if (focused) {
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
    add_rect(rule.enabled ? 131 : 103, y + 28, 26, 26, sf::Color::White);
    add_hit(kSwitchX, y, kSwitchW, kRowH, Hit::Switch, r, -1);
}

void RuleEditorPanel::build_condition_cell(const Rule& rule, float y, int r, const sf::Color& ink) {
    if (const Condition* c = find_condition(rule.condition)) {
        add_text(condition_group_label(c->group, role()), 198, y + 8, 13,
                 rule.enabled ? kBtn : kInkDim);
    }
    add_text(rule.condition_text(), 198, y + 28, 18, ink);
    const std::string problem = rule_problem(rule, role());
    if (!problem.empty()) add_text("! " + problem, 198, y + 54, 14, kBad, true);
    if (r == row && column == 1) add_text("<  >", 734, y + 8, 16, kFocus, true);
    add_hit(kIfX, y, kIfW, kRowH, Hit::Condition, r, -1);
}

void RuleEditorPanel::build_value_cell(const Rule& rule, float y, int r, const sf::Color& ink) {
    const Condition* c = find_condition(rule.condition);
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
    t.setPosition(std::round(kValueCentre - (b.left + b.width / 2)), std::round(y + 29));
    add_hit(kValueX, y, kValueW, kRowH, Hit::Value, r, -1);
    add_hit(kMinusX, y + 21, kStepBox, kStepBox, Hit::Minus, r, -1);
    add_hit(kPlusX, y + 21, kStepBox, kStepBox, Hit::Plus, r, -1);
}

void RuleEditorPanel::build_action_cell(const Rule& rule, float y, int r, const sf::Color& ink) {
    const ActionInfo& info = action_info(rule.action);
    const bool outside = info.role != role();
    add_text("->", 1018, y + 26, 22, ink, true);
    add_text(info.label, 1072, outside ? y + 18 : y + 28, 18, ink, true);
    if (outside) add_text("x1.5 outside role", 1072, y + 46, 14, kWarn);
    if (r == row && column == 2) add_text("<  >", 1230, y + 8, 16, kFocus, true);
    add_hit(kThenX, y, kThenW, kRowH, Hit::Action, r, -1);
}

void RuleEditorPanel::build_row_buttons(float y, int r) {
    const float top = y + 26;
    const float half = kButtonSize / 2;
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
        add_triangle({cx, cy - 8 * s}, {cx - 8, cy + 5.6f * s}, {cx + 8, cy + 5.6f * s},
                     arrow_on[k] ? kInk : kArrowOff);
        add_hit(arrow_x[k], top, kButtonSize, kButtonSize, arrow_hit[k], r, -1);
    }
    sf::RectangleShape& remove = add_rect(kRemoveX, top, kButtonSize, kButtonSize, kRemoveFill);
    remove.setOutlineColor(kHelp);
    remove.setOutlineThickness(1);
    add_text("x", 1369, y + 27, 20, kBad, true);
    add_hit(kRemoveX, top, kButtonSize, kButtonSize, Hit::Remove, r, -1);
}

void RuleEditorPanel::build_side_panel() {
    add_rect(kSideX, kSideY, kSideW, kSideH, kPanel);
    std::string text = kBeforeServiceNotes;
    if (mode == MidRun) {
        text = evidence + "\n\n" + role_name(role()) + " rules fired so far:";
        for (const auto& [label, count] : fired[tab])
            text += "\n" + label + " x" + std::to_string(count);
        if (fired[tab].empty()) text += "\nnone yet";
    }
    const auto lines = word_wrap(text, kSideWrap);
    for (std::size_t k = 0; k < lines.size() && k < kSideLines; ++k)
        add_text(lines[k], 1446, 206 + 22 * k, 16, kEvidence);
}

void RuleEditorPanel::build_message() {
    if (message.empty()) return;
    const auto lines = word_wrap(message, kMessageWrap);
    for (std::size_t k = 0; k < lines.size(); ++k)
        add_text(lines[k], 1446, 772 + 23 * k, 17, message_is_error ? kErrorText : kMsg, true);
}

void RuleEditorPanel::build_footer() {
    const std::string name = role_name(role());
    float x = kLeft;
    const struct {
        float w;
        std::string label;
    } left[] = {{240, "Add rule"}, {420, "Reset " + name + " to default"}, {200, "Back"}};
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
    const bool add_full = index == 0 && rule_count() >= kMaxRules;
    sf::Color fill = primary ? kPrimary : (add_full ? kAddDisabled : kBtn);
    const bool focused = row == rule_count() && footer == index;
    sf::RectangleShape& box = add_rect(x, kFooterY, w, kFooterH, focused ? lighter(fill) : fill);
    if (focused) {
        box.setOutlineColor(sf::Color::White);
        box.setOutlineThickness(3);
    }
    sf::Text& t =
        add_text(label, 0, 0, primary ? 22 : 20, add_full ? kHelp : sf::Color::White, primary);
    const sf::FloatRect b = t.getLocalBounds();
    t.setPosition(std::round(x + w / 2 - (b.left + b.width / 2)),
                  std::round(kFooterY + kFooterH / 2 - (b.top + b.height / 2)));
    add_hit(x, kFooterY, w, kFooterH, Hit::Footer, -1, index);
}

void RuleEditorPanel::build_help() {
    const std::string leave = mode == MidRun ? "resume" : "back";
    add_text(
        "Keys: Q/E or Tab/Shift+Tab role . Up/Down row . Enter next field . Left/Right change "
        "field . Shift+Up/Down or PgUp/PgDn move . Ins/A add . Del remove . T on/off . D "
        "defaults . Esc " +
            leave,
        kLeft, 984, 15, kHelp);
    add_text(
        "Pad: LB/RB role . D-pad/stick row + change . A next field / press . LT/RT change . "
        "right stick move . Y add . View remove . X on/off . B " +
            leave,
        kLeft, 1010, 15, kHelp);
    add_text(
        "Mouse: click tabs, switches, fields (right-click = back), - / +, arrows and buttons; "
        "wheel over a field changes it",
        kLeft, 1036, 15, kHelp);
}
