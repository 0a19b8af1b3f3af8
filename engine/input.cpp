#include "engine/input.h"

#include "engine/log.h"
#include "engine/renderer.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

using Key = Input::Key;
using K = sf::Keyboard;
using Action = Input::Action;
using Pad = Input::Pad;
constexpr Key kNoKey = sf::Keyboard::Unknown;

// A scripted press: `at` is in run-time seconds, and `hold` is how long is_down keeps reporting
// the key afterwards. With a hold of 0 only the press itself is seen.
struct ScheduledKey {
    float at;
    Key key;
    bool shift;
    float hold;
};

// `until` is a point in run time, not a duration.
struct HeldKey {
    Key key;
    float until;
};

using KeyLists = std::array<std::vector<Key>, Input::kActions>;
using PadLists = std::array<std::vector<Pad>, Input::kActions>;
using KeyFlags = std::array<bool, sf::Keyboard::KeyCount>;
using MouseFlags = std::array<bool, Input::kMouseButtons>;

struct DefaultBinding {
    Action action;
    std::vector<Key> keys;  // the first one is the primary key
    std::vector<Pad> pads;
};

// Several actions share keys on purpose (Escape is both Pause and Cancel): the scene that asks
// decides which one it cares about.
const std::vector<DefaultBinding>& default_table() {
    using I = Input;
    static const std::vector<DefaultBinding> table = {
        {I::Up, {K::W, K::Up}, {I::PovYPlus, I::StickUp}},
        {I::Down, {K::S, K::Down}, {I::PovYMinus, I::StickDown}},
        {I::Left, {K::A, K::Left}, {I::PovXMinus, I::StickLeft}},
        {I::Right, {K::D, K::Right}, {I::PovXPlus, I::StickRight}},
        {I::Interact, {K::E, K::Enter}, {I::Button0}},
        {I::Calm, {K::Q}, {I::Button2}},
        {I::Pause, {K::Escape}, {I::Button7}},
        {I::Debug, {K::F1}, {}},
        {I::Screenshot, {K::F12}, {}},
        {I::Confirm, {K::Enter, K::Space}, {I::Button0}},
        {I::Back, {K::Backspace}, {I::Button1}},
        {I::EditRules, {K::R}, {}},
        {I::Cancel, {K::Escape}, {I::Button1}},
        {I::PrevRole, {K::Q}, {I::Button4}},
        {I::NextRole, {K::E, K::Tab}, {I::Button5}},
        {I::Decrease, {K::Left, K::Hyphen, K::Subtract}, {I::PovXMinus, I::StickLeft, I::ZPlus}},
        {I::Increase, {K::Right, K::Equal, K::Add}, {I::PovXPlus, I::StickRight, I::ZMinus}},
        {I::MoveRuleUp, {K::PageUp}, {I::RightStickMinus}},
        {I::MoveRuleDown, {K::PageDown}, {I::RightStickPlus}},
        {I::AddRule, {K::Insert, K::A}, {I::Button3}},
        {I::RemoveRule, {K::Delete, K::Backspace}, {I::Button6}},
        {I::ToggleRule, {K::T}, {I::Button2}},
        {I::ResetRole, {K::D}, {}},
        {I::Inspect, {K::Tab}, {}},
        // C and V are also what Ctrl+C and Ctrl+V press, so both habits work.
        {I::TryRules, {K::L}, {}},
        {I::CopyRules, {K::C}, {}},
        {I::PasteRules, {K::V}, {}},
        {I::CoachRules, {K::K}, {}},
    };
    return table;
}

// Rows are stored by action, so their order in the table does not matter, and an action without a
// row would keep an empty list.
KeyLists default_keys() {
    KeyLists keys;
    for (const DefaultBinding& d : default_table()) keys[d.action] = d.keys;
    return keys;
}

PadLists default_pads() {
    PadLists pads;
    for (const DefaultBinding& d : default_table()) pads[d.action] = d.pads;
    return pads;
}

struct State {
    KeyLists bindings = default_keys();
    const KeyLists default_bindings = bindings;
    PadLists pad_bindings = default_pads();
    std::array<bool, Input::kActions> pressed{};
    std::array<bool, Input::kActions> pressed_shift{};
    Key last_key = kNoKey;
    Input::PadInputs pad_now{};
    Input::PadInputs pad_prev{};
    bool pad_used = false;
    bool pad_button_pressed = false;
    MouseFlags m_pressed{};
    MouseFlags m_released{};
    // Down as the window's events tell it, and held over from the screen before.
    KeyFlags keys_down{};
    KeyFlags keys_held_over{};
    Input::PadInputs pad_held_over{};
    MouseFlags m_down{};
    MouseFlags m_held_over{};
    sf::Vector2i m_pixel{-1, -1};
    bool m_inside = false;
    bool m_moved = false;
    float m_wheel = 0.f;
    bool focused = false;
    bool focus_lost = false;
    bool scripted = false;
    std::vector<ScheduledKey> scheduled;  // sorted by `at`, equal times in arrival order
    std::vector<HeldKey> held;
};

State& state() {
    // Built on the first call, so code that runs during static initialisation can use Input
    // whatever the order of the source files.
    static State s;
    return s;
}

// An enum variable can hold a value outside its named range, so this guards the array indexing.
// The sign is tested before the cast, which would turn -1 into a huge number.
bool is_action(Action action) {
    return action >= 0 && static_cast<std::size_t>(action) < Input::kActions;
}

bool is_mouse_button(sf::Mouse::Button button) {
    return button >= 0 && static_cast<std::size_t>(button) < Input::kMouseButtons;
}

// Key codes from events, scripts and a hand-edited options file may be out of range.
bool is_key(Key key) { return key >= 0 && key < sf::Keyboard::KeyCount; }

bool held_over(Key key) { return is_key(key) && state().keys_held_over[key]; }

// Shared by real key events and injected keys, so a scripted press is indistinguishable from a
// typed one.
void press_key(Key key, bool shift) {
    State& s = state();
    // Keys do not repeat, so a key held over that goes down again was let go in between, even
    // when the window missed the release: this press is a new one.
    if (is_key(key)) s.keys_held_over[key] = false;
    s.last_key = key;
    for (std::size_t a = 0; a < Input::kActions; ++a) {
        for (Key bound : s.bindings[a]) {
            if (bound == kNoKey || bound != key) continue;
            s.pressed[a] = true;
            if (shift) s.pressed_shift[a] = true;
        }
    }
    s.pad_used = false;
}

void touch_mouse(int x, int y) {
    State& s = state();
    s.m_inside = true;
    s.m_pixel = {x, y};
}

void mouse_button(const sf::Event::MouseButtonEvent& e, bool down) {
    State& s = state();
    touch_mouse(e.x, e.y);
    s.pad_used = false;
    if (!is_mouse_button(e.button)) return;
    s.m_down[e.button] = down;
    // The release of a press made on the screen before would click whatever lies under it here.
    const bool from_before = s.m_held_over[e.button];
    s.m_held_over[e.button] = false;
    if (down || !from_before) (down ? s.m_pressed : s.m_released)[e.button] = true;
}

void release_key(Key key) {
    if (!is_key(key)) return;
    state().keys_down[key] = false;
    state().keys_held_over[key] = false;
}

// Releases made while the window was away never arrive: nothing is known to be held any more.
void forget_held() {
    State& s = state();
    s.keys_down.fill(false);
    s.keys_held_over.fill(false);
    s.m_down.fill(false);
    s.m_held_over.fill(false);
}

// Cuts the text to five characters without rounding: 12.5 prints as "12.500000" and becomes
// "12.50", and 3.14159 becomes "3.141".
std::string time_prefix(float t) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(t));
    return std::string(text).substr(0, 5);
}

void inject_due_keys(float t) {
    State& s = state();
    while (!s.scheduled.empty() && s.scheduled.front().at <= t) {
        // Copied, not referenced, because the erase below destroys the front entry while its
        // fields are still needed.
        const ScheduledKey entry = s.scheduled.front();
        s.scheduled.erase(s.scheduled.begin());
        Log::info("[keys] t=" + time_prefix(t) + " inject key " + std::to_string(entry.key) +
                  (entry.shift ? " +shift" : ""));
        press_key(entry.key, entry.shift);
        // The hold runs from this frame's time, not from the scheduled one: a key due at 1.0 with
        // hold 0.5, first seen at 1.02, stays down until 1.52.
        if (entry.hold > 0.f) s.held.push_back({entry.key, t + entry.hold});
    }
}

void expire_held_keys(float t) {
    State& s = state();
    auto& held = s.held;
    for (const HeldKey& h : held) {
        // A scripted hold that ends is the scripted key let go.
        if (t >= h.until && is_key(h.key) && !s.keys_down[h.key]) s.keys_held_over[h.key] = false;
    }
    held.erase(
        std::remove_if(held.begin(), held.end(), [t](const HeldKey& h) { return t >= h.until; }),
        held.end());
}

// The lowest connected id wins, so with several pads plugged in only that one is read.
int first_connected_pad() {
    for (unsigned int id = 0; id < sf::Joystick::Count; ++id) {
        if (sf::Joystick::isConnected(id)) return static_cast<int>(id);
    }
    return -1;
}

float axis(unsigned int id, sf::Joystick::Axis a) {
    return sf::Joystick::hasAxis(id, a) ? sf::Joystick::getAxisPosition(id, a) : 0.f;
}

Input::PadReading read_pad(unsigned int id) {
    Input::PadReading r;
    for (unsigned int b = 0; b < Input::kPadButtons; ++b) {
        r.buttons[b] = sf::Joystick::isButtonPressed(id, b);
    }
    r.x = axis(id, sf::Joystick::X);
    r.y = axis(id, sf::Joystick::Y);
    r.z = axis(id, sf::Joystick::Z);
    const float rr = axis(id, sf::Joystick::R);
    const float v = axis(id, sf::Joystick::V);
    // Pads put the right stick's vertical on R or on V depending on the driver; the livelier
    // of the two is the one the player is pushing.
    r.w = std::fabs(v) > std::fabs(rr) ? v : rr;
    r.pov_x = axis(id, sf::Joystick::PovX);
    r.pov_y = axis(id, sf::Joystick::PovY);
    return r;
}

Input::PadInputs read_gamepad() {
    const int id = first_connected_pad();
    return id < 0 ? Input::PadInputs{}
                  : Input::pad_inputs(read_pad(static_cast<unsigned int>(id)), state().pad_now);
}

void press_pad_actions() {
    State& s = state();
    bool any_new = false;
    for (std::size_t i = 0; i < Input::kPadInputs; ++i) {
        if (!s.pad_now[i] || s.pad_prev[i]) continue;
        any_new = true;
        if (i <= static_cast<std::size_t>(Input::PovXPlus)) s.pad_button_pressed = true;
        for (std::size_t a = 0; a < Input::kActions; ++a) {
            const auto& pads = s.pad_bindings[a];
            if (std::find(pads.begin(), pads.end(), static_cast<Pad>(i)) != pads.end()) {
                s.pressed[a] = true;
            }
        }
    }
    if (any_new) s.pad_used = true;
}

bool held_injected(const std::vector<Key>& keys) {
    for (const HeldKey& h : state().held) {
        if (held_over(h.key)) continue;
        if (std::find(keys.begin(), keys.end(), h.key) != keys.end()) return true;
    }
    return false;
}

bool physically_down(const std::vector<Key>& keys) {
    for (Key k : keys) {
        // An out-of-range code is simply never down rather than handed to the system.
        if (is_key(k) && !held_over(k) && sf::Keyboard::isKeyPressed(k)) return true;
    }
    return false;
}

}  // namespace

// --- per-frame driving ---------------------------------------------------------------------

void Input::begin_frame() {
    State& s = state();
    s.pressed.fill(false);
    s.pressed_shift.fill(false);
    s.m_pressed.fill(false);
    s.m_released.fill(false);
    s.m_moved = false;
    s.m_wheel = 0.f;
    s.last_key = kNoKey;
    s.focus_lost = false;
    s.pad_button_pressed = false;
}

void Input::handle_event(const sf::Event& event) {
    State& s = state();
    switch (event.type) {
        case sf::Event::KeyPressed:
            press_key(event.key.code, event.key.shift);
            if (is_key(event.key.code)) s.keys_down[event.key.code] = true;
            break;
        case sf::Event::KeyReleased:
            release_key(event.key.code);
            break;
        case sf::Event::MouseWheelScrolled:
            if (event.mouseWheelScroll.wheel != sf::Mouse::VerticalWheel) break;
            touch_mouse(event.mouseWheelScroll.x, event.mouseWheelScroll.y);
            s.m_wheel += event.mouseWheelScroll.delta;
            break;
        case sf::Event::MouseButtonPressed:
            mouse_button(event.mouseButton, true);
            break;
        case sf::Event::MouseButtonReleased:
            mouse_button(event.mouseButton, false);
            break;
        case sf::Event::MouseMoved:
            touch_mouse(event.mouseMove.x, event.mouseMove.y);
            s.m_moved = true;
            s.pad_used = false;
            break;
        case sf::Event::MouseEntered:
            s.m_inside = true;
            break;
        case sf::Event::MouseLeft:
            s.m_inside = false;
            break;
        case sf::Event::GainedFocus:
            s.focused = true;
            break;
        case sf::Event::LostFocus:
            // Only a focus the window really had can be lost: without a window manager the
            // window is told it lost the focus as it opens.
            s.focus_lost = s.focused;
            s.focused = false;
            forget_held();
            break;
        default:
            break;
    }
}

void Input::update_devices(float run_time) {
    inject_due_keys(run_time);
    expire_held_keys(run_time);
    take_pad_sample(read_gamepad());
}

void Input::take_pad_sample(const PadInputs& inputs) {
    State& s = state();
    s.pad_prev = s.pad_now;
    s.pad_now = inputs;
    for (std::size_t i = 0; i < kPadInputs; ++i) {
        if (!s.pad_now[i]) s.pad_held_over[i] = false;
    }
    press_pad_actions();
}

void Input::hold_over() {
    State& s = state();
    s.pressed.fill(false);
    s.pressed_shift.fill(false);
    s.m_pressed.fill(false);
    s.m_released.fill(false);
    s.m_wheel = 0.f;
    s.last_key = kNoKey;
    s.pad_button_pressed = false;
    s.keys_held_over = s.keys_down;
    for (const HeldKey& h : s.held) {
        if (is_key(h.key)) s.keys_held_over[h.key] = true;
    }
    s.pad_held_over = s.pad_now;
    s.m_held_over = s.m_down;
}

// --- queries -------------------------------------------------------------------------------

bool Input::focus_lost() { return state().focus_lost; }

// Stays true after the last scheduled key has fired; only reset_for_tests clears it.
bool Input::is_scripted() { return state().scripted; }

bool Input::was_pressed(Action action) { return is_action(action) && state().pressed[action]; }

bool Input::was_pressed_shift(Action action) {
    return is_action(action) && state().pressed_shift[action];
}

bool Input::is_down(Action action) {
    if (!is_action(action)) return false;
    const State& s = state();
    // Injected holds come first and need no focus, so a scripted run behaves the same when
    // its window is in the background.
    if (held_injected(s.bindings[action])) return true;
    if (!Renderer::get_window().hasFocus()) return false;
    if (physically_down(s.bindings[action])) return true;
    for (Pad p : s.pad_bindings[action]) {
        if (s.pad_now[p] && !s.pad_held_over[p]) return true;
    }
    return false;
}

Input::Key Input::last_key_pressed() { return state().last_key; }

bool Input::pad_connected() { return first_connected_pad() >= 0; }

// Tells which device was used last: a new pad input sets it, and a key press, mouse button or
// mouse movement clears it. The wheel leaves it as it is.
bool Input::pad_active() { return state().pad_used; }

bool Input::pad_button_pressed() { return state().pad_button_pressed; }

bool Input::mouse_pressed(sf::Mouse::Button button) {
    return is_mouse_button(button) && state().m_pressed[button];
}

bool Input::mouse_released(sf::Mouse::Button button) {
    return is_mouse_button(button) && state().m_released[button];
}

bool Input::mouse_down(sf::Mouse::Button button) {
    return Renderer::get_window().hasFocus() && is_mouse_button(button) &&
           !state().m_held_over[button] && sf::Mouse::isButtonPressed(button);
}

sf::Vector2f Input::mouse_position() {
    // Converted on each call through the window's current view, so the result follows a view
    // change even while the mouse rests.
    return Renderer::get_window().mapPixelToCoords(state().m_pixel);
}

bool Input::mouse_moved() { return state().m_moved; }

float Input::mouse_wheel() { return state().m_wheel; }

bool Input::mouse_in_view() {
    const State& s = state();
    const sf::RenderWindow& window = Renderer::get_window();
    if (!s.m_inside || s.m_pixel.x < 0 || s.m_pixel.y < 0) return false;
    // Over a letterbox bar the mapped position lies outside the view, which is what tells the
    // bars apart from the picture.
    const sf::Vector2f p = window.mapPixelToCoords(s.m_pixel);
    const sf::Vector2f size = window.getView().getSize();
    // Treats the view as starting at (0, 0), with the far edges excluded: in a view 1600 wide, x =
    // 1599.5 is inside and x = 1600 is not.
    return p.x >= 0.f && p.y >= 0.f && p.x < size.x && p.y < size.y;
}

// --- bindings ------------------------------------------------------------------------------

void Input::bind(Action action, Key key, Key second) {
    if (!is_action(action)) return;
    auto& keys = state().bindings[action];
    // Replaces the whole list, so earlier secondary keys are gone; passing kNoKey as `second`
    // leaves a single key.
    keys = {key};
    if (second != kNoKey) keys.push_back(second);
}

void Input::bind_pad(Action action, Pad pad) {
    // The range check on `pad` matters later: is_down uses the stored values as indexes into
    // pad_now without checking again.
    if (!is_action(action) || pad < 0 || static_cast<std::size_t>(pad) >= kPadInputs) return;
    // Adds to the existing inputs, where bind replaces the keys. A duplicate entry changes nothing
    // in the answers.
    state().pad_bindings[action].push_back(pad);
}

void Input::set_primary_key(Action action, Key key) {
    if (!is_action(action)) return;
    auto& keys = state().bindings[action];
    if (keys.empty()) {
        keys.push_back(key);
    } else {
        keys.front() = key;
    }
}

Input::Key Input::primary_key(Action action) {
    if (!is_action(action) || state().bindings[action].empty()) return kNoKey;
    return state().bindings[action].front();
}

Input::Key Input::default_primary_key(Action action) {
    if (!is_action(action) || state().default_bindings[action].empty()) return kNoKey;
    return state().default_bindings[action].front();
}

void Input::reset_keys() {
    State& s = state();
    // Pad bindings are left alone; only reset_for_tests restores those.
    s.bindings = s.default_bindings;
}

// --- scripting -----------------------------------------------------------------------------

void Input::schedule_key(float at, Key key, bool shift, float hold) {
    // A time that is not a number can never come due; left as NaN it would break the ordering
    // and could block every later entry, so it is kept at the far end where it never fires.
    if (std::isnan(at)) at = std::numeric_limits<float>::infinity();
    state().scripted = true;
    auto& scheduled = state().scheduled;
    // Inserting after every entry with the same or an earlier time keeps equal times in the
    // order they were given, as a stable sort would.
    const auto pos = std::upper_bound(scheduled.begin(), scheduled.end(), at,
                                      [](float t, const ScheduledKey& e) { return t < e.at; });
    scheduled.insert(pos, {at, key, shift, hold});
}

void Input::reset_for_tests() {
    State& s = state();
    s.bindings = s.default_bindings;
    s.pad_bindings = default_pads();
    s.pad_now = {};
    s.pad_prev = {};
    s.pad_used = false;
    s.m_pixel = {-1, -1};
    s.m_inside = false;
    s.scheduled.clear();
    s.scripted = false;
    s.focused = false;
    s.focus_lost = false;
    s.held.clear();
    forget_held();
    s.pad_held_over = {};
    begin_frame();
}
