/*
 * Runs the rule editor's commands and input against the live rule book, so an edit needs no
 * separate apply step. A frame goes first to the coach, then to the lab, and only if neither takes
 * it do the keys and then the mouse act on the editor itself. Both end in the same commands, which
 * find their target through the shared focus: `tab` picks the role, `row` the line, `column` the
 * field. Commands change rules, focus and message but draw nothing; `build` must follow to renew
 * the picture and the hit boxes. Leaving goes through `commit`, which can refuse.
 */
#include "game/ui/rule_editor_panel.h"

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "game/rules/conditions.h"
#include "game/rules/rule_book.h"
#include "game/save/restaurant_rules.h"
#include "game/save/save_system.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/save_failed_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/ui/pointer.h"
#include "game/ui/rule_editor_style.h"

using namespace rule_editor;

// ---- state and commands -----------------------------------------------------------------------

void RuleEditorPanel::load(const sf::Font& f, Mode m, const PlaySettings& play) {
    font = &f;
    // Must be set before `clamp_focus`, which asks `footer_count`, and that depends on the mode.
    mode = m;
    tab = 0;
    row = 0;
    column = 1;
    // The focus within the footer begins on the button whose id is 3, the one that starts service:
    // index 2 mid-run, index 3 before service, as `footer_id` maps them.
    footer = mode == MidRun ? 2 : 3;
    message.clear();
    message_is_error = false;
    play_ = play;
    lab.load(f, play);
    coach.load(f, play);
    clamp_focus();
    build();
}

// An empty name means there is nothing to tell. The text is made before the name is cleared, and
// the clearing is what keeps a second call silent. It builds by itself because it runs outside
// `update`.
void RuleEditorPanel::tell_rules_copied(PlaySettings& play) {
    if (play.rules_copied_from.empty()) return;
    set_message(rules_copied_text(play.rules_copied_from, play.restaurant_name()), false);
    play.rules_copied_from.clear();
    build();
}

// `tab` indexes both the rule book and `staff_roles`, so the two must list the roles in the same
// order. The reference is to the live set, not a copy.
RuleSet& RuleEditorPanel::rules() { return RuleBook::current()[tab]; }
Role RuleEditorPanel::role() const { return staff_roles[tab]; }
int RuleEditorPanel::rule_count() const {
    return static_cast<int>(RuleBook::current()[tab].rules.size());
}

// False for the tab line, for the footer and for a rule whose condition id is not found, so
// callers can pass the focus row unchecked.
bool RuleEditorPanel::has_value(int r) const {
    if (!valid_row(r)) return false;
    const Condition* c = find_condition(RuleBook::current()[tab].rules[r].condition);
    return c && c->has_value;
}

// Separates real rules from the two other focus rows: -1 is the tab line and `rule_count()` is the
// footer. With three rules, 0 to 2 are valid and 3 is the footer.
bool RuleEditorPanel::valid_row(int r) const { return r >= 0 && r < rule_count(); }
// The pointer goes into the rule vector, so don't hold it across adding, removing or resetting
// rules.
Rule* RuleEditorPanel::rule_at(int r) { return valid_row(r) ? &rules().rules[r] : nullptr; }

void RuleEditorPanel::set_message(const std::string& text, bool is_error) {
    message = text;
    message_is_error = is_error;
}

// Call this after anything that may change the number of rules or a row's condition. With an empty
// set the row can only be -1 or 0, and 0 is then the footer.
void RuleEditorPanel::clamp_focus() {
    row = std::clamp(row, -1, rule_count());
    footer = std::clamp(footer, 0, footer_count() - 1);
    column = std::clamp(column, 0, kColumns - 1);
    // The value column exists only for conditions that take a number; elsewhere the focus falls
    // back to the action beside it.
    if (column == 3 && !has_value(row)) column = 2;
}

int RuleEditorPanel::footer_count() const {
    return mode == MidRun ? kFootersMidRun : kFootersBefore;
}

// The lab's buttons are numbered -1 to -3 in the ring, so the editor's keep their own indices.
void RuleEditorPanel::step_footer(int delta) {
    // The ring holds the editor's buttons except the last, then the lab's, then the last. With
    // three editor buttons it runs 0, 1, -1, -2 and so on, ending in 2; a step right from 1 lands
    // on -1, which is lab button 0.
    std::vector<int> ring;
    for (int i = 0; i + 1 < footer_count(); ++i) ring.push_back(i);
    for (int k = 0; k < kLabButtons; ++k) ring.push_back(-1 - k);
    ring.push_back(footer_count() - 1);
    // -1 - k turns a lab index into its ring number and back again: 2 becomes -3, and -3 becomes
    // 2. While the lab has the focus, `footer` is ignored but keeps its last value.
    const int now = lab_focus >= 0 ? -1 - lab_focus : footer;
    const auto at = std::find(ring.begin(), ring.end(), now);
    const int from = at == ring.end() ? 0 : static_cast<int>(at - ring.begin());
    const int next =
        ring[static_cast<std::size_t>(wrap_index(from + delta, static_cast<int>(ring.size())))];
    lab_focus = next < 0 ? -1 - next : -1;
    if (next >= 0) footer = next;
}

void RuleEditorPanel::press_lab_button() {
    // The coach is handled apart because it is another panel with its own note type, and the table
    // below has no entry for it.
    if (lab_focus == kCoachButton) {
        CoachPanel::Note note;
        coach.press(CoachPanel::Button::Coach, 0, RuleBook::current(), note);
        if (!note.text.empty()) set_message(note.text, note.is_error);
        return;
    }
    constexpr RuleLabPanel::Button kButtons[] = {
        RuleLabPanel::Button::Try, RuleLabPanel::Button::Copy, RuleLabPanel::Button::Paste};
    RuleLabPanel::Note note;
    lab.press(kButtons[std::clamp(lab_focus, 0, kCoachButton - 1)], RuleBook::current(), note);
    // An empty note means the press had nothing to say, and the message already showing stays.
    if (!note.text.empty()) set_message(note.text, note.is_error);
}

// The new rule takes the first condition the role allows and the first action that condition
// allows, so it begins as a permitted pair. If either list is empty nothing is added and nothing
// is said.
void RuleEditorPanel::add_rule() {
    if (rule_count() >= kMaxRules) {
        // The number is spelled out in the text, so it has to change together with `kMaxRules`.
        set_message("Six rules is the maximum.", true);
        return;
    }
    const auto conds = allowed_conditions(role());
    if (conds.empty()) return;
    const auto acts = allowed_actions(*conds.front(), role());
    if (acts.empty()) return;
    rules().rules.push_back(Rule::make(conds.front()->id, acts.front(), true));
    // The focus goes to the new last row, on its condition, ready to be changed.
    row = rule_count() - 1;
    column = 1;
    set_message("Rule added.", false);
}

void RuleEditorPanel::remove_rule(int r) {
    if (!valid_row(r)) return;
    rules().rules.erase(rules().rules.begin() + r);
    set_message("Rule removed.", false);
    // The row number stays, so the focus passes to the rule that moved up. After removing row 2 of
    // three, 2 equals the new count and the focus is on the footer.
    clamp_focus();
}

// Both places must hold rules, so moving the first rule up or the last one down does nothing
// rather than wrap. The focus follows the moved rule, which lets repeated presses carry it along.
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
    // A condition missing from the role's list counts as the first entry, so one step forward
    // gives the second.
    const int pos = at == list.end() ? 0 : static_cast<int>(at - list.begin());
    const Condition& next = *list[wrap_index(pos + direction, static_cast<int>(list.size()))];
    rule->condition = next.id;
    rule->value = next.default_value;
    const auto acts = allowed_actions(next, role());
    // The action is kept if the new condition allows it too; otherwise the first allowed one
    // replaces it, so that the pair stays permitted.
    if (!acts.empty() && std::find(acts.begin(), acts.end(), rule->action) == acts.end())
        rule->action = acts.front();
}

// The choices depend on the rule's condition as well as the role, so a rule with an unknown
// condition is left alone.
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
    // One step is the condition's own step size, and the result is held within its limits: a step
    // past the end stays at the end instead of wrapping.
    rule->value = clamp_value(*c, rule->value + direction * value_range(*c).step);
}

// Maps the focus column to its command. The switch has only two states, so column 0 ignores the
// direction and left and right both flip it.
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
    // The defaults may have fewer rows than the set they replace, or other conditions, so the
    // focus is checked again.
    clamp_focus();
}

// Takes numbers one past either end: with four tabs, -1 gives 3 and 4 gives 0. It clears the
// message, so a caller with something to say must set its message afterwards.
void RuleEditorPanel::set_role(int t) {
    tab = wrap_index(t, kTabs);
    message.clear();
    message_is_error = false;
    clamp_focus();
}

void RuleEditorPanel::next_column(int direction) {
    // A row without a value has three columns, so stepping right from the action returns to the
    // switch.
    const int columns = has_value(row) ? 4 : 3;
    column = wrap_index(column + direction, columns);
}

// Mid-run there is no button back to the menu, so index 2 there means id 3. `press_footer` takes
// ids, while `footer` and the hit boxes hold indices.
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
            // Both ways out commit first, and a refusal keeps the player on this screen.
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
    // Stops at the first invalid set in tab order and shows that tab, so the player sees the rows
    // the message speaks of.
    for (int i = 0; i < kTabs; ++i) {
        if (RuleBook::current()[i].validate()) continue;
        set_role(i);
        const std::string name = role_name(staff_roles[i]);
        set_message(name + " rules are not valid: fix or remove the red rows (D resets).", true);
        Log::warn("Rule editor: blocked leaving, " + name + " rules are not valid");
        return false;
    }
    // Cleared before the override check, so a failure from an earlier attempt does not linger when
    // this one saves nothing.
    save_failed = false;
    if (RuleBook::override_active()) {
        Log::info("Rules: not saved (--rules test preset is overriding the saved rules)");
        return true;
    }
    const std::string here = play_.restaurant_id();
    if (!restaurant_rules::save(here, RuleBook::current())) {
        save_failed = true;
        set_message(save_failed_text(restaurant_rules::path(here).filename().u8string(),
                                     "The rules still apply to this run."),
                    true);
    }
    return true;
}

// ---- keyboard and pad -------------------------------------------------------------------------

// The coach goes first; it acts only while the lab's results are not covering its button.
bool RuleEditorPanel::update_coach(const CoachPanel::Frame& frame) {
    if (lab.state() != RuleLabPanel::State::Editing) return false;
    CoachPanel::Note note;
    // The state is noted before the update because a change of state is one of the two reasons to
    // rebuild while the coach holds the frame.
    const CoachPanel::State before = coach.state();
    const bool owns_frame = coach.update(frame, RuleBook::current(), note);
    if (!note.text.empty()) set_message(note.text, note.is_error);
    if (owns_frame && (!note.text.empty() || coach.state() != before)) {
        clamp_focus();
        build();
    }
    return owns_frame;
}

RuleEditorPanel::Frame RuleEditorPanel::read_frame() {
    Frame f;
    f.coach = CoachPanel::read_frame();
    f.lab = RuleLabPanel::read_frame();
    f.cancel = Input::was_pressed(Input::Cancel);
    f.edit_rules = Input::was_pressed(Input::EditRules);
    f.next_role = Input::was_pressed(Input::NextRole);
    f.next_role_shift = Input::was_pressed_shift(Input::NextRole);
    f.prev_role = Input::was_pressed(Input::PrevRole);
    f.up = Input::was_pressed(Input::Up);
    f.up_shift = Input::was_pressed_shift(Input::Up);
    f.down = Input::was_pressed(Input::Down);
    f.down_shift = Input::was_pressed_shift(Input::Down);
    f.move_up = Input::was_pressed(Input::MoveRuleUp);
    f.move_down = Input::was_pressed(Input::MoveRuleDown);
    f.increase = Input::was_pressed(Input::Increase);
    f.decrease = Input::was_pressed(Input::Decrease);
    f.confirm = Input::was_pressed(Input::Confirm);
    f.toggle = Input::was_pressed(Input::ToggleRule);
    f.add = Input::was_pressed(Input::AddRule);
    f.remove = Input::was_pressed(Input::RemoveRule);
    f.reset = Input::was_pressed(Input::ResetRole);
    f.in_view = pointer_in_view();
    // Outside the view the mouse part keeps its defaults, and `update_frame` skips it.
    if (f.in_view) {
        f.mouse.position = Input::mouse_position();
        f.mouse.moved = Input::mouse_moved();
        f.mouse.left = Input::mouse_pressed(sf::Mouse::Left);
        f.mouse.right = Input::mouse_pressed(sf::Mouse::Right);
        f.mouse.wheel = Input::mouse_wheel();
    }
    return f;
}

int RuleEditorPanel::update() { return update(read_frame()); }

int RuleEditorPanel::update(const Frame& frame) {
    const int outcome = update_frame(frame);
    // Set here, after the frame, because `update_frame` has several early returns; this way each
    // of them reports the state the frame ended in.
    GameSystem::set_background_work(lab.state() == RuleLabPanel::State::Running ||
                                    coach.state() == CoachPanel::State::Running);
    return outcome;
}

int RuleEditorPanel::update_frame(const Frame& frame) {
    if (update_coach(frame.coach)) return Stay;
    RuleLabPanel::Note note;
    const RuleLabPanel::State lab_before = lab.state();
    const bool lab_owns_frame = lab.update(frame.lab, RuleBook::current(), note);
    if (!note.text.empty()) set_message(note.text, note.is_error);
    if (lab_owns_frame) {
        // Under a running trial the editor stands still: rebuilt only when something changed.
        if (!note.text.empty() || lab.state() != lab_before) {
            clamp_focus();
            build();
        }
        return Stay;
    }
    // The coach and the lab have both been handed the live rule book by now, so the focus is
    // brought into range before any key relies on it.
    clamp_focus();
    // Mid-run the key named for editing rules closes the editor as well. Leaving skips the rest of
    // the frame's input.
    if (frame.cancel || (mode == MidRun && frame.edit_rules)) {
        const int outcome = handle_leaving();
        build();
        return outcome;
    }
    handle_tabs(frame);
    handle_rows(frame);
    handle_move_keys(frame);
    int outcome = handle_change_keys(frame);
    handle_shortcuts(frame);
    // When a key has already decided to leave, the mouse is not consulted and cannot change the
    // outcome.
    if (outcome == Stay && frame.in_view) {
        Result r = Stay;
        // The pointer is tested against the boxes of the last build, so a box may name a row the
        // keys have just removed. The commands check their row, and the clamp below corrects the
        // focus.
        apply_mouse(frame.mouse, r);
        outcome = r;
        clamp_focus();
    }
    build();
    return outcome;
}

int RuleEditorPanel::handle_leaving() {
    if (!commit()) return Stay;
    // Cancelling mid-run resumes the service; before service it goes back to the menu. In both
    // cases the rules are committed, not discarded.
    return mode == MidRun ? StartService : BackToMenu;
}

void RuleEditorPanel::handle_tabs(const Frame& frame) {
    if (frame.next_role) set_role(tab + (frame.next_role_shift ? -1 : 1));
    if (frame.prev_role) set_role(tab - 1);
}

void RuleEditorPanel::handle_rows(const Frame& frame) {
    const bool up = frame.up;
    const bool down = frame.down;
    if (up == down) return;  // neither, or both cancelling out
    const int delta = up ? -1 : 1;
    const bool shifted = up ? frame.up_shift : frame.down_shift;
    // Shift carries the rule along. On the tab line or the footer there is no rule to carry, so
    // Shift is ignored and the focus moves as usual.
    if (valid_row(row) && shifted) {
        move_rule(row, delta);
        return;
    }
    // The focus stops at both ends: with three rules, down from row 2 reaches the footer at 3, and
    // another press stays there.
    row = std::clamp(row + delta, -1, rule_count());
}

void RuleEditorPanel::handle_move_keys(const Frame& frame) {
    if (frame.move_up) move_rule(row, -1);
    if (frame.move_down) move_rule(row, 1);
    clamp_focus();
}

// The same keys mean different things by row: on the tab line they switch role, on a rule they
// change the field, in the footer they walk the buttons. Increase and decrease in one frame cancel
// out.
int RuleEditorPanel::handle_change_keys(const Frame& frame) {
    const int delta = (frame.increase ? 1 : 0) - (frame.decrease ? 1 : 0);
    const bool confirm = frame.confirm;
    if (row < 0) {
        if (delta != 0) set_role(tab + delta);
        // With no rules, row 0 is already the footer.
        if (confirm) row = 0;
    } else if (valid_row(row)) {
        if (delta != 0) change_field(row, column, delta);
        if (confirm) next_column(1);
    } else {
        // The step comes before the press, so when both arrive in one frame the newly focused
        // button is pressed.
        if (delta != 0) step_footer(delta);
        if (confirm && lab_focus >= 0) {
            press_lab_button();
        } else if (confirm) {
            return press_footer(footer_id(footer));
        }
    }
    return Stay;
}

// Toggle and remove need the focus on a rule and do nothing elsewhere; add and reset work from any
// row.
void RuleEditorPanel::handle_shortcuts(const Frame& frame) {
    if (frame.toggle) toggle_rule(row);
    if (frame.add) add_rule();
    if (frame.remove) remove_rule(row);
    if (frame.reset) reset_role();
    clamp_focus();
}

// ---- mouse ------------------------------------------------------------------------------------

const RuleEditorPanel::HitBox* RuleEditorPanel::hit_at(sf::Vector2f p) const {
    // Where boxes overlap, the one added later wins, so a small button must be added after the
    // larger area it lies on.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (it->contains(p)) return &*it;
    }
    return nullptr;
}

void RuleEditorPanel::apply_mouse(const MouseFrame& m, Result& result) {
    const HitBox* found = hit_at(m.position);
    if (!found) return;
    // A resting pointer is ignored; otherwise it would pull the focus back to its row each frame
    // and the keys could not move it away.
    if (!m.moved && !m.left && !m.right && m.wheel == 0.f) return;
    // A copy: a command that ever rebuilt the hit list would leave `found` dangling.
    const HitBox target = *found;
    hover(target, m.wheel);
    if (m.left) {
        const int r = click(target, 1, true);
        // Written only when the click leaves, so the caller's result otherwise stands. The right
        // button's result is dropped, since footer buttons answer to the left alone.
        if (r != Stay) result = static_cast<Result>(r);
    }
    if (m.right) click(target, -1, false);
}

void RuleEditorPanel::hover(const HitBox& t, float wheel) {
    // Only the wheel's sign counts, so a fast spin of 3 in one frame is still a single step.
    const int step = wheel > 0.f ? 1 : (wheel < 0.f ? -1 : 0);
    switch (t.kind) {
        case Hit::Tab:
            // Pointing at a tab focuses the tab line without switching role; that takes the wheel
            // or a click.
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
            // These buttons are not a field, so the column stays where it was.
            row = t.row;
            break;
        case Hit::Footer:
            row = rule_count();
            footer = t.index;
            // The focus has to leave the lab's buttons, or confirm would still press one of them
            // instead of this.
            lab_focus = -1;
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
            // The sign comes from the button on screen, so a right click on minus still lowers the
            // value, unlike one on the value itself.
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
