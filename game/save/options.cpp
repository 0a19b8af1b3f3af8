/*
 * Supplies the fixed tables behind the player's settings, pushes a settings value into the window,
 * audio and input systems, and checks a key set for conflicts. The list of remappable actions
 * gives the key array its meaning: slot i of the keys belongs to entry i, and the defaults, the
 * check and the hand-over to input all walk the two together. Applying does not check, so a caller
 * that takes keys from outside has to ask for problems first.
 */
#include "game/save/options.h"

#include "engine/audio.h"

#include <algorithm>

namespace {

constexpr Input::Key kNoKey = sf::Keyboard::Unknown;

struct ReservedKey {
    Input::Key key;
    const char* message;
};

constexpr const char* kEscMessage = "Esc is kept for pause / back";
constexpr const char* kConfirmMessage = "Enter and Space are kept for confirm";
constexpr const char* kBackMessage = "Backspace is kept for back";
constexpr const char* kArrowMessage = "The arrow keys always move and work the menus";

// Keys the menus and pause depend on: remapping one onto an action would leave a screen that
// cannot be left or confirmed.
constexpr ReservedKey kReserved[] = {
    {sf::Keyboard::Escape, kEscMessage},    {sf::Keyboard::Enter, kConfirmMessage},
    {sf::Keyboard::Space, kConfirmMessage}, {sf::Keyboard::Backspace, kBackMessage},
    {sf::Keyboard::Left, kArrowMessage},    {sf::Keyboard::Right, kArrowMessage},
    {sf::Keyboard::Up, kArrowMessage},      {sf::Keyboard::Down, kArrowMessage},
};

}  // namespace

Options Options::defaults() { return Options{}; }

// Filled in the order of remappable(), so reordering that list moves the defaults along with it.
// It also runs as the initializer of `keys`, for each Options built without explicit keys.
std::array<Input::Key, Options::kRemappable> Options::default_keys() {
    std::array<Input::Key, kRemappable> keys{};
    for (std::size_t i = 0; i < kRemappable; ++i) {
        keys[i] = Input::default_primary_key(remappable()[i].action);
    }
    return keys;
}

// Created from the defaults on the first call; the reference is to the one shared value, so
// writing through it changes the settings for every later caller.
Options& Options::current() {
    static Options s_current = defaults();
    return s_current;
}

// Options stores an index into this list, so the order counts: kDefaultResolution is 1, which
// picks 1600 x 900.
const std::array<Options::Resolution, Options::kResolutions>& Options::resolutions() {
    static const std::array<Resolution, kResolutions> kList = {
        {{1280, 720}, {1600, 900}, {1920, 1080}}};
    return kList;
}

const std::array<Options::RemapEntry, Options::kRemappable>& Options::remappable() {
    static const std::array<RemapEntry, kRemappable> kList = {{
        {Input::Up, "up", "Move up"},
        {Input::Down, "down", "Move down"},
        {Input::Left, "left", "Move left"},
        {Input::Right, "right", "Move right"},
        {Input::Interact, "interact", "Interact"},
        {Input::Calm, "calm", "Calm group"},
        {Input::EditRules, "edit_rules", "Edit rules mid-run"},
        {Input::Debug, "debug", "Debug overlay"},
        {Input::Screenshot, "screenshot", "Screenshot"},
    }};
    return kList;
}

DisplaySettings Options::display() const {
    const int last = static_cast<int>(kResolutions) - 1;
    // Clamped while still signed: 7 becomes 2 and -1 becomes 0, whereas casting -1 first would
    // give a huge index.
    const Resolution& r = resolutions()[static_cast<std::size_t>(std::clamp(resolution, 0, last))];
    DisplaySettings d;
    d.width = r.width;
    d.height = r.height;
    d.mode = window;
    d.vsync = vsync;
    return d;
}

void Options::apply(bool display_too) const {
    if (display_too) GameSystem::set_display(display());
    Audio::set_volumes(static_cast<float>(master), static_cast<float>(effects),
                       static_cast<float>(music));
    for (std::size_t i = 0; i < kRemappable; ++i) {
        // No key: the action keeps the key it has, so it never becomes unreachable.
        if (keys[i] != kNoKey) Input::set_primary_key(remappable()[i].action, keys[i]);
    }
}

std::string Options::reserved(Input::Key key) {
    for (const ReservedKey& r : kReserved) {
        if (r.key == key) return r.message;
    }
    return "";
}

std::string Options::problem() const {
    for (std::size_t i = 0; i < kRemappable; ++i) {
        const std::string label = remappable()[i].label;
        if (keys[i] == kNoKey) return label + " has no key";
        const std::string why = reserved(keys[i]);
        if (!why.empty()) return why;
        // Only later slots are compared, because earlier rounds covered the other pairs. An empty
        // slot has already returned above, so two empty slots are reported as a missing key and
        // not as a shared one.
        for (std::size_t j = i + 1; j < kRemappable; ++j) {
            if (keys[j] == keys[i]) return label + " and " + remappable()[j].label + " share a key";
        }
    }
    return "";
}

// Compares every field; a field added to Options has to be added here too, or two values that
// differ only in it count as equal.
bool operator==(const Options& a, const Options& b) {
    return a.resolution == b.resolution && a.window == b.window && a.vsync == b.vsync &&
           a.master == b.master && a.effects == b.effects && a.music == b.music &&
           a.keys == b.keys && a.first_service_seen == b.first_service_seen && a.target == b.target;
}
