#pragma once

#include "engine/input.h"
#include "game/save/options.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <string>
#include <vector>

// The settings screen: display, sound and key rows in one list, driven by keyboard, pad or
// mouse. Volumes and keys take effect at once; display changes only on "Apply display", since
// they recreate the window. Leaving saves the options file. Its own scene shows it from the
// menu; the paused service embeds it over the darkened floor.
class OptionsPanel {
public:
    // "Could not save options.json (see LOG). The settings still apply to this run."
    static std::string save_failed_text();
    enum Kind : int {
        Resolution = 0,
        WindowMode,
        VSync,
        ApplyDisplay,
        Master,
        Effects,
        Music,
        Key,
        ResetControls,
        Back
    };
    // Key capture: none, started this frame (the Confirm that started it is not the key), or
    // waiting for a key.
    enum Capture : int { NotCapturing = 0, CaptureStarted = 1, CaptureWaiting = 2 };

    struct Row {
        int kind;
        int index;  // position in Options::remappable() for a key row, else -1
        float y;
    };

    // What the panel needs of one frame's input; `update` reads it from Input, tests build it.
    // `back` is Back or Cancel; `cancel` alone is Cancel (pad B cancels a capture); `key` is the
    // last key pressed this frame (Unknown for none); `wheel` is positive upwards.
    struct Frame {
        bool up = false;
        bool down = false;
        bool decrease = false;
        bool increase = false;
        bool confirm = false;
        bool back = false;
        bool cancel = false;
        Input::Key key = sf::Keyboard::Unknown;
        bool in_view = false;
        sf::Vector2f pointer;
        bool moved = false;
        bool left_click = false;
        bool right_click = false;
        float wheel = 0.f;
    };

    // Rows' pointer band and the pointer's x range from `left`.
    static constexpr float kRowBand = 38.f;
    static constexpr float kPointerWidth = 860.f;

    void load(const sf::Font& font, bool in_service);
    // One frame; true once the player has left (the options are saved by then).
    bool update();
    // One frame's rules on a given input, without reading any device.
    bool step(const Frame& frame);
    static Frame read_frame();
    // Everything, in drawing order.
    void render();
    // The parts that stay as they are while the panel is open (the frame, the headings, the
    // controller column, the help), in drawing order; they live until the next `load`.
    std::vector<const sf::Drawable*> still_layers() const;
    // The rest, for drawing over the still layers.
    void render_changing();

    void change(int row, int delta);
    void activate(int row);
    void leave();
    // Rebuilds what changes with the settings, the focus and the message.
    void refresh();
    void build_rows();
    std::string label_text(int row) const;
    std::string value_text(int row) const;
    bool display_pending() const;
    void set_message(const std::string& text, bool is_error);
    // While a key is being captured every key belongs to the capture, the screenshot key too.
    bool is_capturing() const { return capture != NotCapturing; }
    // The row whose band holds the point (x inside the pointer range), or -1.
    int row_at(sf::Vector2f point) const;
    // For a row whose value steps between "<" and ">": -1 with the point over the "<", +1 over
    // the ">", else 0 (the label, the value itself, a row without them).
    int arrow_at(int row, sf::Vector2f point) const;

    const sf::Font* font = nullptr;
    bool in_service = false;
    Options edit;
    std::vector<Row> rows;
    int focus = 0;
    int capture = NotCapturing;
    std::string message;
    bool message_is_error = false;
    // The last save could not write options.json; the screen that follows says so.
    bool save_failed = false;
    float left = 260.f;
    float width = 1400.f;
    // The row whose action the capture is for, -1 while none.
    int capture_row = -1;
    // The interface sounds played since the last frame began, in order (tests hear them here).
    std::vector<std::string> sounds;

    // Drawables, queued by `render` in this order; `refresh` rebuilds those that can change.
    sf::RectangleShape backdrop;
    sf::RectangleShape panel_box;
    sf::Text title;
    std::vector<sf::Text> headings;
    sf::RectangleShape focus_bar;
    std::vector<sf::Text> labels;
    std::vector<sf::RectangleShape> bar_backs;
    std::vector<sf::RectangleShape> bar_fills;
    std::vector<sf::Text> values;
    sf::RectangleShape column_box;
    std::vector<sf::Text> column_lines;
    sf::Text message_text;
    sf::Text help_text;

private:
    void play(const char* sound);
    const Row* row_ptr(int row) const;
    bool navigate(const Frame& frame);
    void pointer(const Frame& frame, bool& leaving);
    void capture_step(const Frame& frame);
    void bind_key(std::size_t action, Input::Key key);
    void step_volume(int kind, int delta);
    void apply_display();
    void reset_controls();
    void start_capture(int row);

    void build_still();
    void build_frame();
    void build_focus_bar();
    void build_headings();
    void build_row(const Row& row);
    void build_volume_bar(const Row& row, int volume);
    void build_controller_column();
    void build_message();
    void build_help();
    sf::Text make_text(const std::string& s, float x, float y, unsigned size,
                       const sf::Color& colour, bool bold = false) const;
};
