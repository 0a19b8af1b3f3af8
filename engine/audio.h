#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Decoded sounds kept by name, played on a fixed pool of voices under the player's master,
// effects and music volumes. The bank appears on first use and is destroyed by shutdown; the
// sound device is opened only when the first sound is loaded.
class Audio {
public:
    enum Channel : std::int32_t { Effects = 0, Music = 1 };

    // Sixteen effect voices plus the music voice: at most 17 sounds at once, whatever the floor
    // is doing.
    static constexpr std::size_t kVoices = 16;

    // What one voice was last given; for tests and the debug overlay.
    struct VoiceState {
        std::string sound;  // empty when the voice was never used
        float volume = 0.f;
        float pitch = 1.f;
        bool playing = false;
    };

    // Decodes the file and keeps it under `name` (replacing an earlier sound of that name).
    // On failure logs an error, keeps nothing and returns false; playing the name stays silent.
    static bool load(const std::string& name, const std::string& path);
    static void play(const std::string& name, float volume, float pitch, Channel channel);

    static void set_volumes(float master, float effects, float music);
    static void set_master_volume(float master);
    static float master_volume();
    static float effects_volume();
    static float music_volume();

    // Stops every voice and drops the bank with all its sounds; the next call starts afresh.
    static void shutdown();

    // A run without a window (an evaluation, its workers, a replay check) never opens the sound
    // device: nothing loads or plays, and the volumes are only kept.
    static void set_headless(bool headless);
    // Whether the sound device has been opened (a sound was loaded or played).
    static bool device_in_use();

    static bool has_sound(const std::string& name);
    static VoiceState effect_voice(std::size_t index);
    static VoiceState music_voice();

    // The arithmetic and the voice choice, kept pure so they can be checked without a sound
    // device.
    static float effect_volume(float effects, float volume, float master);
    static float music_voice_volume(float music, float base, float master);
    static std::size_t pick_voice(const std::array<bool, kVoices>& playing);
};
