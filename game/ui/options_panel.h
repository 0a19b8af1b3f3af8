#pragma once

#include "game/ui/options.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <string>
#include <vector>

// The settings screen: display, sound and key rows in one list, driven by keyboard, pad or
// mouse. Volumes and keys take effect at once; display changes only on "Apply display", since
// they recreate the window. Leaving saves the options file. Its own scene shows it from the
// menu; the paused service embeds it over the darkened floor.
class OptionsPanel {
public:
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

    void load(const sf::Font& font, bool in_service);
    // One frame; true once the player has left (the options are saved by then).
    bool update();
    void render();

    void change(int row, int delta);
    void activate(int row);
    void leave();
    void refresh();
    void build_rows();
    std::string label_text(int row) const;
    std::string value_text(int row) const;
    bool display_pending() const;
    void set_message(const std::string& text, bool is_error);
    // While a key is being captured every key belongs to the capture, the screenshot key too.
    bool is_capturing() const { return capture != NotCapturing; }

    const sf::Font* font = nullptr;
    bool in_service = false;
    Options edit;
    std::vector<Row> rows;
    int focus = 0;
    int capture = NotCapturing;
    std::string message;
    bool message_is_error = false;
    float left = 260.f;
    float width = 1400.f;
};
