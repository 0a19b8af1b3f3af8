/*
 * Runs the settings rows: each frame's input goes either to a key capture in progress or to
 * navigation, and the drawables are refreshed afterwards. `edit` is the panel's working copy and
 * Options::current() holds the settings in force. Volumes and keys are written to both together,
 * while the display fields may differ until they are applied, or dropped on leaving. `load` must
 * run before any frame, since it fills the rows that the focus indexes. Both applying the display
 * and leaving write the options and note the result in `save_failed`.
 */
#include "game/ui/options_panel.h"

#include "engine/log.h"
#include "engine/renderer.h"
#include "game/save/save_system.h"
#include "game/service/sounds.h"
#include "game/ui/pointer.h"
#include "game/ui/save_failed_text.h"

#include <algorithm>

namespace {

constexpr Input::Key kNoKey = sf::Keyboard::Unknown;
constexpr int kModes = 3;
constexpr int kVolumeStep = 10;
constexpr int kMinVolume = 0;
constexpr int kMaxVolume = 100;

constexpr const char* kMove = "ui_move";
constexpr const char* kToggle = "ui_toggle";
constexpr const char* kConfirm = "ui_confirm";
constexpr const char* kBack = "ui_back";
constexpr const char* kError = "ui_error";
// A jingle on the music channel, so a step of the music volume is heard at its new level.
constexpr const char* kMusicSample = "rush";

constexpr const char* kTryAnother = ", try another (Esc cancels)";
constexpr const char* kNamelessKey = "That key cannot be bound, try another (Esc cancels)";

// Adding n before the second remainder handles steps below zero, where % gives a negative result:
// wrap(-1, 3) is (-1 + 3) % 3 = 2. n must not be 0.
int wrap(int i, int n) { return ((i % n) + n) % n; }

std::string quoted(const char* label) { return std::string("\"") + label + "\""; }

std::string size_text(const DisplaySettings& d) {
    return std::to_string(d.width) + " x " + std::to_string(d.height);
}

// Compares the display fields only, as volumes and keys never wait for "Apply display".
bool same_display(const Options& a, const Options& b) {
    return a.resolution == b.resolution && a.window == b.window && a.vsync == b.vsync;
}

void copy_display(const Options& from, Options& to) {
    to.resolution = from.resolution;
    to.window = from.window;
    to.vsync = from.vsync;
}

}  // namespace

void OptionsPanel::load(const sf::Font& f, bool service) {
    // Only the address is kept, so the font must outlive the panel's use of it.
    font = &f;
    in_service = service;
    // Taken afresh on each opening, before the rows are built and refreshed.
    edit = Options::current();
    focus = 0;
    capture = NotCapturing;
    capture_row = -1;
    message.clear();
    message_is_error = false;
    sounds.clear();
    build_rows();
    build_still();
    refresh();
}

void OptionsPanel::play(const char* sound) {
    sounds.emplace_back(sound);
    Sounds::play(sound);
}

void OptionsPanel::set_message(const std::string& text, bool is_error) {
    message = text;
    message_is_error = is_error;
    if (is_error) play(kError);
}

const OptionsPanel::Row* OptionsPanel::row_ptr(int row) const {
    // A row of -1, or one past the end, becomes null, which makes `change` and `activate` do
    // nothing.
    if (row < 0 || row >= static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<std::size_t>(row)];
}

bool OptionsPanel::display_pending() const { return !same_display(edit, Options::current()); }

// ---- commands ---------------------------------------------------------------------------------

void OptionsPanel::change(int row, int delta) {
    const Row* r = row_ptr(row);
    if (!r) return;
    switch (r->kind) {
        case Resolution:
            edit.resolution =
                wrap(edit.resolution + delta, static_cast<int>(Options::kResolutions));
            play(kToggle);
            break;
        case WindowMode:
            edit.window = static_cast<DisplaySettings::Mode>(wrap(edit.window + delta, kModes));
            play(kToggle);
            break;
        case VSync:
            // With two states both directions flip the value, so the sign of delta is ignored.
            edit.vsync = !edit.vsync;
            play(kToggle);
            break;
        case Master:
        case Effects:
        case Music:
            step_volume(r->kind, delta);
            break;
        default:
            break;
    }
}

void OptionsPanel::step_volume(int kind, int delta) {
    // A reference into `edit`, so the clamped value below lands in the field of the chosen
    // channel.
    int& volume = kind == Master ? edit.master : (kind == Effects ? edit.effects : edit.music);
    // A step past either end stops there: 95 goes up to 100, not 105.
    volume = std::clamp(volume + kVolumeStep * delta, kMinVolume, kMaxVolume);
    // Only the volumes are copied, so display changes still waiting in `edit` are not put in force
    // by a volume step.
    Options& current = Options::current();
    current.master = edit.master;
    current.effects = edit.effects;
    current.music = edit.music;
    current.apply(false);
    // Comes after `apply`, so the sample is heard at the new level.
    if (kind == Music) play(kMusicSample);
    play(kToggle);
}

void OptionsPanel::activate(int row) {
    const Row* r = row_ptr(row);
    if (!r) return;
    switch (r->kind) {
        case ApplyDisplay:
            apply_display();
            break;
        case Key:
            start_capture(row);
            break;
        case ResetControls:
            reset_controls();
            break;
        case Back:
            leave();
            break;
        default:
            // Confirm on a row that holds a value steps it forward, like the increase key.
            change(row, +1);
            break;
    }
}

void OptionsPanel::apply_display() {
    Options& current = Options::current();
    // Copied before `apply`, which works from the current options; volumes and keys are already
    // the same in both.
    copy_display(edit, current);
    current.apply(true);
    save_failed = !SaveSystem::save_options(current);
    play(kConfirm);
    // The chosen and the applied display are kept apart, because the window may not get the size
    // that was asked for and the message reports what it got.
    const DisplaySettings chosen = current.display();
    const DisplaySettings d = applied_display(chosen);
    std::string applied = "Display applied: " + size_text(d) + ", " + window_mode_name(d.mode) +
                          ", VSync " + (d.vsync ? "on" : "off");
    // A borderless window always fills the desktop; a fullscreen size the monitor lacks falls
    // back to it, which the player would not guess from the resolution row.
    if (d.mode == DisplaySettings::Fullscreen && size_text(d) != size_text(chosen))
        applied += " (the monitor has no " + size_text(chosen) + " mode)";
    // The window has changed either way; the player must not believe it will come back so.
    if (save_failed)
        set_message(applied + ". " + save_failed_text(), true);
    else
        set_message(applied, false);
}

void OptionsPanel::start_capture(int row) {
    // CaptureStarted makes `capture_step` pass over one call before it listens for a key.
    capture = CaptureStarted;
    capture_row = row;
    play(kConfirm);
    // Only a key row has a usable index here; the others hold -1, which would turn into a huge
    // position.
    const auto& entry = Options::remappable()[static_cast<std::size_t>(rows[row].index)];
    set_message("Press a key for " + quoted(entry.label) + "  (Esc or pad B cancels)", false);
}

// Saved only when the panel is left, like every other change.
void OptionsPanel::reset_controls() {
    const auto defaults = Options::defaults().keys;
    // `edit` must be reset too: `bind_key` copies all its keys into the current options, so the
    // old ones would come back with the next binding.
    edit.keys = defaults;
    Options::current().keys = defaults;
    Input::reset_keys();
    Options::current().apply(false);
    play(kConfirm);
    set_message("Controls reset to the defaults", false);
}

void OptionsPanel::leave() {
    // Must be asked before the copy below, which makes the two displays equal.
    if (display_pending()) Log::info("Options: display changes not applied were dropped");
    copy_display(Options::current(), edit);
    // Saves the settings in force, not `edit`, so an unapplied resolution never reaches the file.
    save_failed = !SaveSystem::save_options(Options::current());
    play(kBack);
}

// ---- key capture ------------------------------------------------------------------------------

void OptionsPanel::capture_step(const Frame& f) {
    // The Confirm that started the capture is still this frame's key: skip it.
    if (capture == CaptureStarted) {
        capture = CaptureWaiting;
        return;
    }
    // Cancel together with a key means a keyboard key bound to Cancel, which may be the key the
    // player wants to bind; Cancel without one comes from the pad.
    if (f.key == sf::Keyboard::Escape || (f.cancel && f.key == kNoKey)) {
        capture = NotCapturing;
        capture_row = -1;
        play(kBack);
        set_message("Unchanged", false);
        return;
    }
    if (f.key == kNoKey) return;
    // The capture stays open after a refused key, here and for reserved ones, so the player can
    // simply press another.
    if (Input::key_name(f.key).empty()) {
        set_message(kNamelessKey, true);
        return;
    }
    const std::string reserved = Options::reserved(f.key);
    if (!reserved.empty()) {
        set_message(reserved + kTryAnother, true);
        return;
    }
    bind_key(static_cast<std::size_t>(rows[capture_row].index), f.key);
}

// Another action holding the key takes this one's old key, so no two actions ever share one.
void OptionsPanel::bind_key(std::size_t i, Input::Key key) {
    const auto& list = Options::remappable();
    // Read before anything is overwritten. With Up on W and Down on S, binding Up to S gives Down
    // the W. Binding an action to the key it already has swaps nothing.
    const Input::Key old = edit.keys[i];
    const std::string name = Input::key_name(key);
    std::string swaps;
    for (std::size_t j = 0; j < Options::kRemappable; ++j) {
        if (j == i || edit.keys[j] != key) continue;
        edit.keys[j] = old;
        swaps += ", " + quoted(list[j].label) + " now uses " + Input::key_name(old);
    }
    edit.keys[i] = key;
    Options::current().keys = edit.keys;
    Options::current().apply(false);
    capture = NotCapturing;
    capture_row = -1;
    play(kToggle);
    set_message(quoted(list[i].label) + " is now " + name + swaps, false);
    Log::info(std::string("Options: ") + list[i].id + " -> " + name);
}

// ---- frames -----------------------------------------------------------------------------------

OptionsPanel::Frame OptionsPanel::read_frame() {
    Frame f;
    f.up = Input::was_pressed(Input::Up);
    f.down = Input::was_pressed(Input::Down);
    f.decrease = Input::was_pressed(Input::Decrease);
    f.increase = Input::was_pressed(Input::Increase);
    f.confirm = Input::was_pressed(Input::Confirm);
    f.cancel = Input::was_pressed(Input::Cancel);
    f.back = f.cancel || Input::was_pressed(Input::Back);
    f.key = Input::last_key_pressed();
    f.in_view = pointer_in_view();
    // Outside the view the pointer fields keep their defaults, so no click or wheel step gets
    // through.
    if (f.in_view) {
        f.pointer = Input::mouse_position();
        f.moved = Input::mouse_moved();
        f.left_click = Input::mouse_pressed(sf::Mouse::Left);
        f.right_click = Input::mouse_pressed(sf::Mouse::Right);
        f.wheel = Input::mouse_wheel();
    }
    return f;
}

bool OptionsPanel::update() { return step(read_frame()); }

bool OptionsPanel::step(const Frame& f) {
    sounds.clear();
    bool leaving = false;
    // A capture takes the whole frame, and `leaving` stays false, so the panel cannot be left
    // until the capture ends.
    if (capture != NotCapturing) {
        capture_step(f);
    } else {
        leaving = navigate(f);
    }
    refresh();
    return leaving;
}

bool OptionsPanel::navigate(const Frame& f) {
    const int before = focus;
    const int count = static_cast<int>(rows.size());
    // Moves past either end wrap round, and the value changes below act on the row just reached.
    if (f.up) focus = wrap(focus - 1, count);
    if (f.down) focus = wrap(focus + 1, count);
    if (f.decrease) change(focus, -1);
    if (f.increase) change(focus, +1);
    bool leaving = false;
    // Confirm wins over back when both arrive in one frame, so `leave` is not run twice.
    if (f.confirm) {
        leaving = rows[focus].kind == Back;
        activate(focus);
    } else if (f.back) {
        leave();
        leaving = true;
    }
    // Once a capture has begun every input belongs to it, the pointer too.
    if (f.in_view && capture == NotCapturing) pointer(f, leaving);
    // Silent when the same frame leaves the panel or starts a capture, which have sounds of their
    // own.
    if (focus != before && !leaving && capture == NotCapturing) play(kMove);
    return leaving;
}

int OptionsPanel::row_at(sf::Vector2f p) const {
    if (p.x < left || p.x > left + kPointerWidth) return -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The band includes its top but not its bottom: a row at y 100 holds 100 up to, but not
        // including, 138. A point in a gap between bands gives -1.
        if (rows[i].y <= p.y && p.y < rows[i].y + kRowBand) return static_cast<int>(i);
    }
    return -1;
}

void OptionsPanel::pointer(const Frame& f, bool& leaving) {
    const int r = row_at(f.pointer);
    if (r < 0) return;
    // Only a moving mouse takes the focus, so a resting pointer does not pull it back from the
    // keyboard or pad.
    if (f.moved) focus = r;
    // Keys have already left the panel this frame; a click now would activate a row after the
    // options were saved.
    if (leaving) return;
    if (f.left_click) {
        focus = r;
        // A click on an arrow steps the way it points; elsewhere on the row it activates it.
        const int arrow = arrow_at(r, f.pointer);
        if (arrow != 0) {
            change(r, arrow);
            return;
        }
        // Set through the reference, so that `navigate` reports the exit to its caller.
        leaving = rows[r].kind == Back;
        activate(r);
    } else if (f.right_click) {
        focus = r;
        change(r, -1);
    } else if (f.wheel != 0.f) {
        focus = r;
        change(r, f.wheel > 0.f ? +1 : -1);
    }
}

std::string OptionsPanel::save_failed_text() {
    // The leading :: is needed because the member of the same name hides the free function.
    return ::save_failed_text("options.json", "The settings still apply to this run.");
}
