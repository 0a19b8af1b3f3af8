#pragma once

#include "engine/audio.h"

#include <array>
#include <cstddef>

// The game's sound catalogue: every cue the game plays, by id, with its loudness and channel.
// The rest of the game plays sounds only through here, never by file name.
class Sounds {
public:
    struct Entry {
        const char* id;
        float volume;  // 0-100, before the player's volumes
        Audio::Channel channel;
    };
    static constexpr std::size_t kCount = 21;

    static const std::array<Entry, kCount>& catalogue();

    // Loads "res/sounds/<id>.ogg" for every entry; a missing file is logged and stays silent.
    static void load_all();
    static void play(const char* id);
    // The same with a slightly different pitch each call, so frequent cues do not sound
    // mechanical.
    static void play_varied(const char* id);

    // Restarts the pitch sequence from its seed, as at process start. For tests.
    static void reset_pitch_for_tests();
};
