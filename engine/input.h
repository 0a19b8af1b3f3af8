#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sf {
class Event;
}  // namespace sf

// Keyboard, mouse and gamepad seen as named actions. Game code asks "was Interact pressed this
// frame", never "was E pressed", so keys can be remapped and scripted runs can inject presses.
// The game loop drives it once per frame: begin_frame, handle_event per event, update_devices.
class Input {
public:
    using Key = sf::Keyboard::Key;

    enum Action : std::int32_t {
        Up,
        Down,
        Left,
        Right,
        Interact,
        Calm,
        Pause,
        Debug,
        Screenshot,
        Confirm,
        Back,
        EditRules,
        Cancel,
        PrevRole,
        NextRole,
        Decrease,
        Increase,
        MoveRuleUp,
        MoveRuleDown,
        AddRule,
        RemoveRule,
        ToggleRule,
        ResetRole,
        Inspect,
        TryRules,
        CopyRules,
        PasteRules,
        CoachRules,
    };
    static constexpr std::size_t kActions = 28;

    enum Pad : std::int32_t {
        Button0,
        Button1,
        Button2,
        Button3,
        Button4,
        Button5,
        Button6,
        Button7,
        PovYPlus,
        PovYMinus,
        PovXMinus,
        PovXPlus,
        StickUp,
        StickDown,
        StickLeft,
        StickRight,
        RightStickMinus,
        RightStickPlus,
        ZPlus,
        ZMinus,
    };
    static constexpr std::size_t kPadInputs = 20;
    static constexpr std::size_t kPadButtons = 8;
    static constexpr std::size_t kMouseButtons = 5;

    using PadInputs = std::array<bool, kPadInputs>;

    // One gamepad sample: buttons 0-7 and axes in -100..100 (0 for an axis the pad lacks).
    // `w` is the right stick's one axis as the pad reports it (R, or V when that is larger).
    struct PadReading {
        std::array<bool, kPadButtons> buttons{};
        float x = 0.f;
        float y = 0.f;
        float z = 0.f;
        float w = 0.f;
        float pov_x = 0.f;
        float pov_y = 0.f;
    };

    // Per-frame driving, called by the game loop only.
    static void begin_frame();
    static void handle_event(const sf::Event& event);
    static void update_devices(float run_time);
    // The screen changes this frame. Whatever went down before it belongs to the screen it
    // ends: this frame's presses are dropped, and each key, pad input and mouse button still
    // down is ignored (no press, not down, no release) until it has been let go.
    static void hold_over();

    // Queries.
    static bool was_pressed(Action action);
    static bool was_pressed_shift(Action action);
    static bool is_down(Action action);
    static Key last_key_pressed();
    static bool pad_connected();
    static bool pad_active();
    // A pad button or a D-pad direction went down this frame. The sticks and triggers are left
    // out: some pads rest them off centre, which would read as a press nobody made.
    static bool pad_button_pressed();
    static bool mouse_pressed(sf::Mouse::Button button);
    static bool mouse_released(sf::Mouse::Button button);
    static bool mouse_down(sf::Mouse::Button button);
    static sf::Vector2f mouse_position();
    static bool mouse_moved();
    static float mouse_wheel();
    static bool mouse_in_view();
    // The window lost the keyboard focus this frame.
    static bool focus_lost();
    // Keys were scheduled by a script: the run is driven without a person, so window focus
    // says nothing about whether anyone is playing.
    static bool is_scripted();

    // Bindings.
    static void bind(Action action, Key key, Key second);
    static void bind_pad(Action action, Pad pad);
    static void set_primary_key(Action action, Key key);
    static Key primary_key(Action action);
    static Key default_primary_key(Action action);
    static void reset_keys();

    // Key names and scripting.
    static std::string key_name(Key key);
    static Key key_from_name(const std::string& name, bool& shift);
    static void schedule_key(float at, Key key, bool shift, float hold);

    // Takes one pad sample as the frame's; update_devices passes the device's, tests their own.
    static void take_pad_sample(const PadInputs& inputs);

    // The pad inputs for one sample, with each axis input held on until its axis comes back
    // past the release threshold (`previous` is last frame's result).
    static PadInputs pad_inputs(const PadReading& reading, const PadInputs& previous);

    // Back to the start-up state: default keys and pad bindings, nothing scheduled or held,
    // every flag clear. For tests, which share one process-wide Input.
    static void reset_for_tests();
};
