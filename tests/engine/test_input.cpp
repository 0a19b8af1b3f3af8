/*
 * Exercises the static Input interface by feeding it made-up events, pad samples and scripted
 * keys, then asking what the frame saw. A frame here always opens with begin_frame, which clears
 * the last frame's flags; events, update_devices or a pad sample then fill them, and hold_over,
 * when a screen changes, comes after those. Input keeps its state between calls, so the fixtures
 * reset it before and after each test. The plain fixture runs without a window, and the mouse
 * fixture adds a real one for mapping window pixels to view positions. The name and pad tests need
 * no fixture, since they check what the calls return for given arguments.
 */
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "tests/support/key_events.h"

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using K = sf::Keyboard;
using Key = Input::Key;

// --- key names -----------------------------------------------------------------------------

struct NameCase {
    const char* name;
    Key key;
    // Expected even when the key itself is not recognised: "shift+" yields Unknown with shift set.
    bool shift;
};

// Covers the edges of parsing as well as plain names. F15 is the last function key accepted, so
// F0, F16 and a number too long for an integer give Unknown, while trailing text after a valid
// number is ignored ("f1x" is F1). A bare "5" means the top row and "num5" the keypad.
const NameCase kNameCases[] = {
    {"shift+e", K::E, true},      {"SHIFT+E", K::E, true},
    {"e", K::E, false},           {"F15", K::F15, false},
    {"F16", K::Unknown, false},   {"F0", K::Unknown, false},
    {"f1x", K::F1, false},        {"f99999999999999999999", K::Unknown, false},
    {"num5", K::Numpad5, false},  {"NUM5", K::Numpad5, false},
    {"numx", K::Unknown, false},  {"5", K::Num5, false},
    {"Return", K::Enter, false},  {"esc", K::Escape, false},
    {"PGDN", K::PageDown, false}, {"Plus", K::Equal, false},
    {"shift+Tab", K::Tab, true},  {"shift+", K::Unknown, true},
    {"", K::Unknown, false},      {"-", K::Unknown, false},
    {"Nope", K::Unknown, false},
};

TEST(InputKeyNames, ParsesNamesCaseInsensitivelyWithOptionalShift) {
    for (const NameCase& c : kNameCases) {
        // Starts as the opposite of the expected value, so a call that left the flag unwritten
        // would fail, also for names that give Unknown.
        bool shift = !c.shift;
        EXPECT_EQ(Input::key_from_name(c.name, shift), c.key) << c.name;
        EXPECT_EQ(shift, c.shift) << c.name;
    }
}

// Several names can parse to one key ("Return" and "Enter" both give Enter), but printing settles
// on one of them. A key without a name prints as an empty string.
TEST(InputKeyNames, PrintsTheFirstNameOfAKeyOrNothing) {
    const std::pair<Key, const char*> cases[] = {
        {K::Enter, "Enter"},
        {K::Escape, "Esc"},
        {K::Delete, "Delete"},
        {K::PageDown, "PageDown"},
        {K::LSystem, ""},
        {K::Unknown, ""},
        {K::A, "A"},
        {K::Z, "Z"},
        {K::Num7, "7"},
        {K::Numpad3, "Num3"},
        {K::F12, "F12"},
        {K::Hyphen, "Minus"},
        {K::Multiply, "NumMul"},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(Input::key_name(key), name) << key;
}

TEST(InputKeyNames, EveryNamedKeyRoundTripsInAnyCase) {
    int named = 0;
    // Codes run from 0, so Unknown, which is -1 in SFML, is not visited.
    for (int code = 0; code < K::KeyCount; ++code) {
        const Key key = static_cast<Key>(code);
        const std::string name = Input::key_name(key);
        // Skipping unnamed keys would also hide a name that got lost; the total checked at the end
        // catches that.
        if (name.empty()) continue;
        ++named;
        std::string lowered = name;
        for (char& ch : lowered) ch = static_cast<char>(std::tolower(ch));
        // Set to true so that the first parse has to clear it for a name without the prefix.
        bool shift = true;
        EXPECT_EQ(Input::key_from_name(name, shift), key) << name;
        EXPECT_FALSE(shift);
        EXPECT_EQ(Input::key_from_name(lowered, shift), key) << lowered;
    }
    // 26 letters, 10 digits, 10 keypad digits, 15 function keys and 36 distinct named keys.
    EXPECT_EQ(named, 97);
}

// --- events and per-frame flags ------------------------------------------------------------

class InputFrame : public ::testing::Test {
protected:
    // Resetting here as well as in TearDown keeps a test independent of whatever ran earlier in
    // the same process.
    void SetUp() override {
        Input::reset_for_tests();
        // No window: anything that reaches for it throws, which shows when it was touched.
        Renderer::shutdown();
    }
    void TearDown() override { Input::reset_for_tests(); }

    static sf::Event key_event(Key key, bool shift = false) {
        return test_keys::key_event(key, shift);
    }

    // Collects the whole set of actions flagged in this frame, so a comparison fails on an extra
    // action as well as on a missing one. The casts rely on the actions being numbered from 0 to
    // kActions - 1.
    static std::set<Input::Action> pressed() {
        std::set<Input::Action> out;
        for (std::size_t a = 0; a < Input::kActions; ++a) {
            if (Input::was_pressed(static_cast<Input::Action>(a))) {
                out.insert(static_cast<Input::Action>(a));
            }
        }
        return out;
    }
};

TEST_F(InputFrame, AKeyPressesEveryActionBoundToIt) {
    const std::pair<Key, std::set<Input::Action>> cases[] = {
        {K::Escape, {Input::Pause, Input::Cancel}},
        {K::A, {Input::Left, Input::AddRule}},
        {K::Enter, {Input::Interact, Input::Confirm}},
        {K::Backspace, {Input::Back, Input::RemoveRule}},
        {K::Subtract, {Input::Decrease}},
        {K::LSystem, {}},
    };
    for (const auto& [key, actions] : cases) {
        // Without a new frame, Escape's Pause and Cancel would still be set when the case for A is
        // compared.
        Input::begin_frame();
        Input::handle_event(key_event(key));
        EXPECT_EQ(pressed(), actions) << Input::key_name(key);
        // The last key is recorded even when no action is bound to it, as the LSystem case shows.
        EXPECT_EQ(Input::last_key_pressed(), key);
    }
}

TEST_F(InputFrame, ShiftIsRecordedPerPressAndFlagsLastOneFrame) {
    Input::begin_frame();
    Input::handle_event(key_event(K::Tab, true));
    EXPECT_TRUE(Input::was_pressed(Input::NextRole));
    EXPECT_TRUE(Input::was_pressed_shift(Input::NextRole));

    // A frame without events: the press, its shift flag and the last key must all be gone,
    // although no release was ever sent.
    Input::begin_frame();
    EXPECT_FALSE(Input::was_pressed(Input::NextRole));
    EXPECT_FALSE(Input::was_pressed_shift(Input::NextRole));
    EXPECT_EQ(Input::last_key_pressed(), K::Unknown);

    // Same action without shift: the flag has to come from this press and not linger from the
    // shifted one.
    Input::handle_event(key_event(K::Tab));
    EXPECT_TRUE(Input::was_pressed(Input::NextRole));
    EXPECT_FALSE(Input::was_pressed_shift(Input::NextRole));
}

TEST_F(InputFrame, MouseButtonsAndOnlyTheVerticalWheelAreCounted) {
    sf::Event press{};
    press.type = sf::Event::MouseButtonPressed;
    press.mouseButton = {sf::Mouse::Right, 10, 20};
    sf::Event wheel{};
    wheel.type = sf::Event::MouseWheelScrolled;
    wheel.mouseWheelScroll = {sf::Mouse::VerticalWheel, 1.5f, 0, 0};
    // A copy with the same delta of 1.5. The two vertical events add up to 3, so counting this one
    // too would give 4.5.
    sf::Event sideways = wheel;
    sideways.mouseWheelScroll.wheel = sf::Mouse::HorizontalWheel;

    Input::begin_frame();
    for (const sf::Event& e : {press, wheel, wheel, sideways}) Input::handle_event(e);
    EXPECT_TRUE(Input::mouse_pressed(sf::Mouse::Right));
    EXPECT_FALSE(Input::mouse_released(sf::Mouse::Right));
    EXPECT_FALSE(Input::mouse_pressed(sf::Mouse::Left));
    // 7 lies past SFML's last mouse button; the query has to answer false for it.
    EXPECT_FALSE(Input::mouse_pressed(static_cast<sf::Mouse::Button>(7)));
    EXPECT_FLOAT_EQ(Input::mouse_wheel(), 3.f);

    Input::begin_frame();
    EXPECT_FALSE(Input::mouse_pressed(sf::Mouse::Right));
    EXPECT_FLOAT_EQ(Input::mouse_wheel(), 0.f);
}

// A 400 x 400 window showing the 1920 x 1080 view letterboxed: the picture fills rows 87.5 to
// 312.5 and the bars above and below map outside the view.
class InputMouse : public InputFrame {
protected:
    // The base SetUp has to run first, because it shuts the renderer down and would undo the
    // initialise below. On a skip window_ stays null, and TearDown still runs.
    void SetUp() override {
        InputFrame::SetUp();
        if (!platform::display_available()) GTEST_SKIP() << "no display";
        // Made only once a display is known to be there: any window opens the display as it is
        // constructed, and aborts without one.
        window_ = std::make_unique<sf::RenderWindow>(sf::VideoMode(400, 400), "input test",
                                                     sf::Style::None);
        sf::View view(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f));
        // The picture keeps 1920:1080 across 400 pixels, so it is 400 * 1080 / 1920 = 225 high, or
        // 0.5625 of the window. Half of the remainder, 0.21875, is the top bar of 87.5 pixels.
        view.setViewport(sf::FloatRect(0.f, 0.21875f, 1.f, 0.5625f));
        window_->setView(view);
        Renderer::initialise(*window_);
    }
    // The renderer is shut down while window_ still exists; the window goes later, with the
    // fixture object.
    void TearDown() override {
        Renderer::shutdown();
        InputFrame::TearDown();
    }

    // Opens a frame of its own, so flags set before the call are lost and mouse_moved speaks for
    // this move alone. The real pointer stays where it is.
    static void move_to(int x, int y) {
        sf::Event e{};
        e.type = sf::Event::MouseMoved;
        e.mouseMove = {x, y};
        Input::begin_frame();
        Input::handle_event(e);
    }

    // The window rounds the viewport to whole pixels, so a mapped position is exact to about one
    // window pixel (4.8 view units here).
    static constexpr float kOnePixel = 5.f;

    std::unique_ptr<sf::RenderWindow> window_;
};

TEST_F(InputMouse, LetterboxBarsAreOutsideTheViewButStillMapToAPosition) {
    EXPECT_FALSE(Input::mouse_in_view());  // no mouse event yet

    // The window's centre is the view's centre: x is 200 / 400 * 1920 = 960 and y is (200 - 87.5)
    // / 225 * 1080 = 540.
    move_to(200, 200);
    EXPECT_TRUE(Input::mouse_moved());
    EXPECT_TRUE(Input::mouse_in_view());
    EXPECT_NEAR(Input::mouse_position().x, 960.f, kOnePixel);
    EXPECT_NEAR(Input::mouse_position().y, 540.f, kOnePixel);

    // One point in each bar. Row 10 maps to (10 - 87.5) * 4.8 = -372 and row 390 to (390 - 87.5) *
    // 4.8 = 1452, both outside 0 to 1080.
    for (const sf::Vector2i bar : {sf::Vector2i{200, 10}, sf::Vector2i{200, 390}}) {
        move_to(bar.x, bar.y);
        EXPECT_FALSE(Input::mouse_in_view()) << bar.y;
        const float y = Input::mouse_position().y;
        EXPECT_TRUE(y < 0.f || y >= 1080.f) << y;
    }

    // Goes back inside first, so that the false below can come only from the pointer leaving the
    // window.
    move_to(200, 200);
    sf::Event left{};
    left.type = sf::Event::MouseLeft;
    Input::handle_event(left);
    EXPECT_FALSE(Input::mouse_in_view());
}

// --- bindings ------------------------------------------------------------------------------

TEST_F(InputFrame, PrimaryKeyCanBeRemappedAndReset) {
    Input::set_primary_key(Input::Up, K::I);
    EXPECT_EQ(Input::primary_key(Input::Up), K::I);
    EXPECT_EQ(Input::default_primary_key(Input::Up), K::W);
    // Remapping replaces the primary key alone: the arrow key, the second binding of Up, keeps
    // working while W stops.
    for (const auto& [key, presses_up] : {std::pair{K::I, true}, {K::Up, true}, {K::W, false}}) {
        Input::begin_frame();
        Input::handle_event(key_event(key));
        EXPECT_EQ(Input::was_pressed(Input::Up), presses_up) << Input::key_name(key);
    }

    Input::reset_keys();
    EXPECT_EQ(Input::primary_key(Input::Up), K::W);
    Input::begin_frame();
    Input::handle_event(key_event(K::W));
    EXPECT_TRUE(Input::was_pressed(Input::Up));
}

TEST_F(InputFrame, BindWithoutASecondKeyLeavesOneKey) {
    Input::bind(Input::Calm, K::C, K::Unknown);
    // The empty second slot holds Unknown, so an event carrying that code must not count as a
    // match for it.
    for (const auto& [key, presses] : {std::pair{K::C, true}, {K::Q, false}, {K::Unknown, false}}) {
        Input::begin_frame();
        Input::handle_event(key_event(key));
        EXPECT_EQ(Input::was_pressed(Input::Calm), presses) << key;
    }
    // An unbound action never matches the "no key" code of an unknown key press.
    Input::bind(Input::Debug, K::Unknown, K::Unknown);
    EXPECT_EQ(Input::primary_key(Input::Debug), K::Unknown);
    Input::begin_frame();
    Input::handle_event(key_event(K::Unknown));
    EXPECT_FALSE(Input::was_pressed(Input::Debug));
}

// --- scripted keys -------------------------------------------------------------------------

class InputScript : public InputFrame {
protected:
    // Runs one frame at run time `t` and returns what the frame logged.
    static std::string frame(float t) {
        ::testing::internal::CaptureStdout();
        // Must precede update_devices, which sets the flags of injected keys; the other way round
        // they would be wiped before the test could look.
        Input::begin_frame();
        Input::update_devices(t);
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(InputScript, InjectedPressIsLoggedAndCountsOnlyInItsFrame) {
    Input::schedule_key(0.1f, K::E, false, 0.f);
    Input::schedule_key(0.1f, K::Tab, true, 0.f);
    EXPECT_EQ(frame(0.05f), "");
    EXPECT_FALSE(Input::was_pressed(Input::Interact));

    // Both keys were due at 0.1 but come out in the first frame past that time, and the log gives
    // the frame's time. The numbers are SFML key codes: 4 is E and 60 is Tab.
    EXPECT_EQ(frame(0.12f), "[keys] t=0.120 inject key 4\n[keys] t=0.120 inject key 60 +shift\n");
    EXPECT_TRUE(Input::was_pressed(Input::Interact));
    EXPECT_TRUE(Input::was_pressed_shift(Input::NextRole));
    // With two presses in one frame, the later one is reported as the last key.
    EXPECT_EQ(Input::last_key_pressed(), K::Tab);
    EXPECT_FALSE(Input::pad_active());

    EXPECT_EQ(frame(0.14f), "");
    EXPECT_FALSE(Input::was_pressed(Input::Interact));
}

TEST_F(InputScript, DueKeysComeOutInTimeOrderWithTiesInGivenOrder) {
    Input::schedule_key(0.2f, K::B, false, 0.f);
    Input::schedule_key(0.1f, K::A, false, 0.f);
    Input::schedule_key(0.2f, K::C, false, 0.f);
    Input::schedule_key(std::nanf(""), K::D, false, 0.f);  // can never come due
    Input::schedule_key(0.3f, K::E, false, 0.f);
    // One late frame releases everything due by then: A from 0.1 first, then B and C, which share
    // 0.2, in the order they were scheduled. E at 0.3 has to wait.
    EXPECT_EQ(frame(0.25f),
              "[keys] t=0.250 inject key 0\n[keys] t=0.250 inject key 1\n"
              "[keys] t=0.250 inject key 2\n");
    // The time is cut to five characters, hence "1000." here. E comes out although the entry with
    // no valid time is still waiting.
    EXPECT_EQ(frame(1000.f), "[keys] t=1000. inject key 4\n");
    // Shows that no key is injected twice and that the NaN entry does not come due even at a huge
    // time.
    EXPECT_EQ(frame(1e30f), "");
}

TEST_F(InputScript, HeldKeyStaysDownWithoutAWindowUntilItsTimeIsUp) {
    // Due at 0.1 and held for 0.5, so the hold ends at 0.6. D is bound to both Right and
    // ResetRole, and both must report it.
    Input::schedule_key(0.1f, K::D, false, 0.5f);
    frame(0.1f);
    EXPECT_TRUE(Input::was_pressed(Input::Right));
    EXPECT_TRUE(Input::was_pressed(Input::ResetRole));
    // Held from the frame's time: down for every frame before 0.6.
    for (float t : {0.1f, 0.3f, 0.59f}) {
        frame(t);
        EXPECT_FALSE(Input::was_pressed(Input::Right)) << t;
        EXPECT_TRUE(Input::is_down(Input::Right)) << t;
        EXPECT_TRUE(Input::is_down(Input::ResetRole)) << t;
    }
    // Nothing scripted holds Left, so the query goes to the real keyboard and throws for want of a
    // window. That proves the answers above came from the hold.
    EXPECT_THROW(Input::is_down(Input::Left), std::runtime_error);
    // The end is exclusive: down at 0.59, over at exactly 0.6.
    frame(0.6f);
    // The hold is over, so the query falls through to the real keyboard, which needs the window.
    EXPECT_THROW(Input::is_down(Input::Right), std::runtime_error);
}

// --- screens changing ----------------------------------------------------------------------

// One frame as the loop runs it: its events, the pad's sample, and the change of screen when the
// frame makes one; then what the screen of that frame sees.
// What a frame does and what its screen sees, as flags.
enum ChangeFlag : int {
    kChanges = 1,   // the frame changes the screen
    kInteract = 2,  // Interact is pressed (E, Enter or pad button 0)
    kClick = 4,     // the left mouse button is released
};

struct ChangeFrame {
    std::vector<sf::Event> events;
    // The pad inputs that are on in this frame. It is a full sample and not a list of changes, so
    // leaving an input out means it has been let go.
    std::vector<Input::Pad> pad_on;
    // ChangeFlag bits. The two expectations are checked both ways: a missing kInteract or kClick
    // means that it must not be seen.
    int flags;
};

struct ChangeCase {
    const char* what;
    std::vector<ChangeFrame> frames;
};

// A release can be made from a press by changing the type, as SFML keeps the data of both in the
// event's key member.
sf::Event key(Key code, bool down) {
    sf::Event e = test_keys::key_event(code);
    if (!down) e.type = sf::Event::KeyReleased;
    return e;
}

sf::Event left_button(bool down) {
    sf::Event e{};
    e.type = down ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
    e.mouseButton = {sf::Mouse::Left, 10, 10};
    return e;
}

sf::Event focus_lost() {
    sf::Event e{};
    e.type = sf::Event::LostFocus;
    return e;
}

// Each case plays its frames in order. In "a key held over, let go, then pressed", E counts in
// frame 0, is held over by the change in frame 1, is released in frame 2 and counts again in frame
// 3. A frame that makes the change expects no press even if the key went down in it, since the
// checks stand for what the new screen sees.
TEST_F(InputFrame, WhatIsDownAsTheScreenChangesPressesNothingOnTheNextUntilLetGo) {
    const sf::Event e_down = key(K::E, true), e_up = key(K::E, false);
    const sf::Event m_down = left_button(true), m_up = left_button(false);
    const std::vector<Input::Pad> a = {Input::Button0};
    // Nothing happens and nothing is expected, which shows that a swallowed press does not turn up
    // a frame late. Between two pad samples it also serves as the release.
    const ChangeFrame idle = {{}, {}, 0};
    const ChangeCase cases[] = {
        {"a key pressed in the frame of the change", {{{e_down}, {}, kChanges}, idle}},
        {"a key held over, let go, then pressed",
         {{{e_down}, {}, kInteract},
          {{}, {}, kChanges},
          {{e_up}, {}, 0},
          {{e_down}, {}, kInteract}}},
        {"a key held over pressed again: its release went unseen",
         {{{e_down}, {}, kChanges}, {{e_down}, {}, kInteract}}},
        {"another key while one is held over",
         {{{e_down}, {}, kChanges}, {{key(K::Enter, true)}, {}, kInteract}}},
        {"a pad button pressed in the frame of the change, let go, then pressed",
         {{{}, a, kChanges}, {{}, a, 0}, idle, {{}, a, kInteract}}},
        {"a mouse button held over: its release clicks nothing, the next click does",
         {{{m_down}, {}, kChanges}, {{m_up}, {}, 0}, {{m_down}, {}, 0}, {{m_up}, {}, kClick}}},
        {"a click made in the frame of the change", {{{m_down, m_up}, {}, kChanges}, idle}},
        {"a button held while the window loses the focus is forgotten",
         {{{m_down}, {}, kChanges}, {{focus_lost()}, {}, 0}, {{m_up}, {}, kClick}}},
        {"nothing held over: a press on the new screen counts",
         {{{e_down, e_up}, {}, kInteract}, {{}, {}, kChanges}, {{e_down}, {}, kInteract}}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Keys still held over from one case would otherwise swallow the first press of the next.
        Input::reset_for_tests();
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const ChangeFrame& f = c.frames[i];
            Input::begin_frame();
            for (const sf::Event& e : f.events) Input::handle_event(e);
            Input::PadInputs pad{};
            for (Input::Pad p : f.pad_on) pad[p] = true;
            // Called even with nothing on, because the pad sends no release event here: letting go
            // shows only as a difference between samples.
            Input::take_pad_sample(pad);
            // Has to follow the events and the pad sample, so that what went down in this very
            // frame is held over too, and precede the checks.
            if (f.flags & kChanges) Input::hold_over();
            EXPECT_EQ(Input::was_pressed(Input::Interact), (f.flags & kInteract) != 0) << i;
            EXPECT_EQ(Input::mouse_released(sf::Mouse::Left), (f.flags & kClick) != 0) << i;
        }
    }
}

// A scripted hold is a key held down like any other: held over, it is not down on the new
// screen until its time is up, and a new scripted press then counts.
TEST_F(InputMouse, AScriptedHoldOverTheChangeIsNotDownOnTheNextScreen) {
    // Like InputScript's frame, with a change of screen at its end. This test uses the fixture
    // with a window because is_down asks the real keyboard when no scripted hold answers.
    const auto frame = [](float t, bool change) {
        ::testing::internal::CaptureStdout();
        Input::begin_frame();
        Input::update_devices(t);
        if (change) Input::hold_over();
        ::testing::internal::GetCapturedStdout();
    };
    // Two holds of the same key, from 0.1 to 0.6 and from 1.0 to 1.5, with the change falling
    // inside the first.
    Input::schedule_key(0.1f, K::Right, false, 0.5f);
    Input::schedule_key(1.f, K::Right, false, 0.5f);
    frame(0.1f, false);
    EXPECT_TRUE(Input::is_down(Input::Right));
    frame(0.2f, true);
    // Both times are still within the first hold, yet the new screen must not see the key as down.
    for (float t : {0.2f, 0.59f}) {
        frame(t, false);
        EXPECT_FALSE(Input::is_down(Input::Right)) << t;
    }
    // No frame ran between 0.59 and 1.0, so this single update has to both end the first hold and
    // start the second. The new press must not be taken for the one held over.
    frame(1.f, false);
    EXPECT_TRUE(Input::was_pressed(Input::Right));
    EXPECT_TRUE(Input::is_down(Input::Right));
}

// --- gamepad -------------------------------------------------------------------------------

struct AxisStep {
    float value;
    // Whether the input is on after this value, given the steps before it.
    bool on;
};

struct AxisCase {
    Input::Pad pad;
    // A member pointer, so one loop can drive whichever axis the case names.
    float Input::PadReading::*axis;
    std::vector<AxisStep> steps;
};

// The gap between the thresholds keeps an axis resting near one of them from flickering.
// StickRight turns on at 60, stays on at 40, goes off at 30, is still off at 50 and comes on again
// at 56. The pov axes have no such gap in these cases: 51 is on and 50 is off.
TEST(InputPad, AxisInputsTurnOnPastOneThresholdAndOffPastAnother) {
    using R = Input::PadReading;
    // The smallest float above 30. It must already read as off while 30.1 still reads as on, which
    // pins the Z axis's lower threshold to just above 30.
    const float just_above_30 = std::nextafter(30.f, 31.f);
    const AxisCase cases[] = {
        {Input::StickRight, &R::x, {{60, true}, {40, true}, {30, false}, {50, false}, {56, true}}},
        {Input::StickLeft, &R::x, {{-55, false}, {-56, true}, {-34, true}, {-33, false}}},
        {Input::StickUp, &R::y, {{-60, true}, {-33.5f, true}, {-33, false}}},
        {Input::StickDown, &R::y, {{60, true}, {33, false}}},
        {Input::RightStickPlus, &R::w, {{56, true}, {34, true}, {33, false}}},
        {Input::RightStickMinus, &R::w, {{-56, true}, {-33, false}}},
        {Input::ZPlus, &R::z, {{50, false}, {51, true}, {31, true}, {just_above_30, false}}},
        {Input::ZMinus, &R::z, {{-51, true}, {-30.1f, true}, {-just_above_30, false}}},
        {Input::PovYPlus, &R::pov_y, {{100, true}, {51, true}, {50, false}}},
        {Input::PovXMinus, &R::pov_x, {{-100, true}, {-50, false}}},
    };
    for (const AxisCase& c : cases) {
        Input::PadInputs previous{};
        for (const AxisStep& step : c.steps) {
            // A fresh reading for each step leaves the other axes at their defaults, so only the
            // axis of the case can act.
            Input::PadReading reading;
            reading.*c.axis = step.value;
            // The result is fed back as the previous state. Without that, 40 would be judged as if
            // from rest and could not show that the input stays on.
            previous = Input::pad_inputs(reading, previous);
            EXPECT_EQ(previous[c.pad], step.on) << "pad " << c.pad << " at " << step.value;
        }
    }
}

TEST(InputPad, ButtonsFollowThePadAndAxesAtRestAreOff) {
    Input::PadReading reading;
    reading.buttons[3] = true;
    // Starting with everything on is the harder case: axes at rest have to switch off, and buttons
    // have to follow the reading and ignore their earlier state. Only input 3 stays on, so a
    // button's number is also its index among the inputs.
    Input::PadInputs all_on;
    all_on.fill(true);
    const Input::PadInputs now = Input::pad_inputs(reading, all_on);
    for (std::size_t i = 0; i < Input::kPadInputs; ++i) EXPECT_EQ(now[i], i == 3) << i;
}

}  // namespace
