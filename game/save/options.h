#pragma once

#include "engine/game_system.h"
#include "engine/input.h"
#include "game/common/win_targets.h"

#include <array>
#include <cstddef>
#include <string>

// The player's settings as one small value: window, three volumes and the primary key of each
// remappable action. `Options::current()` is what the game runs with; the options file loads
// into it at start and the options panel edits copies of it.
struct Options {
    struct Resolution {
        unsigned width;
        unsigned height;
    };
    // An action the player may give another key: `id` names it in the options file, `label` on
    // screen.
    struct RemapEntry {
        Input::Action action;
        const char* id;
        const char* label;
    };
    static constexpr std::size_t kResolutions = 3;
    static constexpr std::size_t kRemappable = 9;
    static constexpr int kDefaultResolution = 1;  // 1600 x 900
    static constexpr int kDefaultMaster = 80;
    static constexpr int kDefaultEffects = 100;
    static constexpr int kDefaultMusic = 70;

    int resolution = kDefaultResolution;
    DisplaySettings::Mode window = DisplaySettings::Windowed;
    bool vsync = true;
    int master = kDefaultMaster;
    int effects = kDefaultEffects;
    int music = kDefaultMusic;
    // Each action's default primary key, so a plain `Options` is the defaults throughout.
    std::array<Input::Key, kRemappable> keys = default_keys();
    // The first service's guide has been shown and dismissed; files from before it read false.
    bool first_service_seen = false;
    // The win target services started from the menu play to, as an index of the targets; files
    // from before the choice start on the middle one.
    int target = static_cast<int>(win_targets::kDefault);

    static Options defaults();
    static std::array<Input::Key, kRemappable> default_keys();
    static Options& current();
    static const std::array<Resolution, kResolutions>& resolutions();
    static const std::array<RemapEntry, kRemappable>& remappable();

    // The window these options ask for; an index outside the list takes the nearest end.
    DisplaySettings display() const;
    // Volumes and keys always; the window only when `display_too` (it is recreated next frame).
    void apply(bool display_too) const;
    // Why `key` may not be remapped, or "" when it may.
    static std::string reserved(Input::Key key);
    // The first problem of the key set in list order, or "".
    std::string problem() const;
};

bool operator==(const Options& a, const Options& b);
inline bool operator!=(const Options& a, const Options& b) { return !(a == b); }
