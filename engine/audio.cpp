#include "engine/audio.h"

#include "engine/log.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <map>
#include <memory>

namespace {

constexpr float kFullVolume = 100.f;

bool s_headless = false;

// What opens the sound device: made only when a sound is loaded or played, so a run that never
// sounds (an evaluation, a worker, a replay check) never touches it. Members are destroyed in
// reverse order, so the voices go before the buffers they play.
struct Voices {
    std::map<std::string, sf::SoundBuffer> buffers;
    std::array<sf::Sound, Audio::kVoices> voices;
    sf::Sound music_voice;
};

struct Bank {
    std::unique_ptr<Voices> sound;
    float music_base = kFullVolume;
    float master = kFullVolume;
    float effects = kFullVolume;
    float music = kFullVolume;
    // Which sound each voice was handed, so the pool can be inspected by name.
    std::array<std::string, Audio::kVoices> voice_sounds;
    std::string music_sound;
};

std::unique_ptr<Bank>& bank_slot() {
    static std::unique_ptr<Bank> bank;
    return bank;
}

Bank& bank() {
    auto& slot = bank_slot();
    if (!slot) slot = std::make_unique<Bank>();
    return *slot;
}

Voices& voices(Bank& b) {
    if (!b.sound) b.sound = std::make_unique<Voices>();
    return *b.sound;
}

// A volume that is not a number (a damaged options value) counts as silence rather than
// reaching the sound device.
float clamp_volume(float v) {
    if (!(v >= 0.f)) return 0.f;
    return std::min(v, kFullVolume);
}

Audio::VoiceState describe(const sf::Sound& voice, const std::string& sound) {
    return {sound, voice.getVolume(), voice.getPitch(), voice.getStatus() == sf::Sound::Playing};
}

void reapply_music_volume() {
    Bank& b = bank();
    if (b.sound)
        b.sound->music_voice.setVolume(Audio::music_voice_volume(b.music, b.music_base, b.master));
}

void play_effect(Bank& b, const std::string& name, const sf::SoundBuffer& buffer, float volume,
                 float pitch) {
    const float level = Audio::effect_volume(b.effects, volume, b.master);
    if (level <= 0.f) return;
    std::array<bool, Audio::kVoices> playing{};
    Voices& v = voices(b);
    for (std::size_t i = 0; i < Audio::kVoices; ++i) {
        playing[i] = v.voices[i].getStatus() == sf::Sound::Playing;
    }
    const std::size_t i = Audio::pick_voice(playing);
    sf::Sound& voice = v.voices[i];
    voice.stop();
    voice.setBuffer(buffer);
    voice.setVolume(level);
    voice.setPitch(pitch);
    voice.play();
    b.voice_sounds[i] = name;
}

// One jingle at a time: a new one cuts the previous off on the same voice.
void play_music(Bank& b, const std::string& name, const sf::SoundBuffer& buffer, float volume,
                float pitch) {
    sf::Sound& voice = voices(b).music_voice;
    voice.stop();
    voice.setBuffer(buffer);
    b.music_base = volume;
    voice.setVolume(Audio::music_voice_volume(b.music, volume, b.master));
    voice.setPitch(pitch);
    voice.play();
    b.music_sound = name;
}

}  // namespace

bool Audio::load(const std::string& name, const std::string& path) {
    if (s_headless) return false;
    sf::SoundBuffer buffer;
    if (!buffer.loadFromFile(path)) {
        Log::error("Audio: could not load " + path + " (the game runs without this sound)");
        return false;
    }
    // Assigning over a buffer that a voice still plays detaches that voice first, so replacing
    // a sound never leaves a voice pointing at freed samples.
    voices(bank()).buffers[name] = buffer;
    return true;
}

void Audio::play(const std::string& name, float volume, float pitch, Channel channel) {
    Bank& b = bank();
    if (s_headless || !b.sound) return;  // nothing loaded, nothing to play
    const auto it = b.sound->buffers.find(name);
    if (it == b.sound->buffers.end()) return;
    if (channel == Music) {
        play_music(b, name, it->second, volume, pitch);
    } else {
        play_effect(b, name, it->second, volume, pitch);
    }
}

void Audio::set_volumes(float master, float effects, float music) {
    Bank& b = bank();
    b.master = clamp_volume(master);
    b.effects = clamp_volume(effects);
    b.music = clamp_volume(music);
    // Effect voices keep the volume they started with; they are short enough that the change
    // is heard from the next one on. The music voice may be mid-jingle, so it follows at once.
    reapply_music_volume();
}

void Audio::set_master_volume(float master) {
    bank().master = clamp_volume(master);
    reapply_music_volume();
}

float Audio::master_volume() { return bank().master; }

float Audio::effects_volume() { return bank().effects; }

float Audio::music_volume() { return bank().music; }

void Audio::shutdown() {
    auto& slot = bank_slot();
    if (!slot) return;
    if (slot->sound) {
        for (sf::Sound& voice : slot->sound->voices) voice.stop();
        slot->sound->music_voice.stop();
    }
    slot.reset();
}

void Audio::set_headless(bool headless) { s_headless = headless; }

bool Audio::device_in_use() { return bank_slot() && bank_slot()->sound; }

bool Audio::has_sound(const std::string& name) {
    const Bank& b = bank();
    return b.sound && b.sound->buffers.count(name) > 0;
}

Audio::VoiceState Audio::effect_voice(std::size_t index) {
    const Bank& b = bank();
    if (index >= kVoices || !b.sound) return {};
    return describe(b.sound->voices[index], b.voice_sounds[index]);
}

Audio::VoiceState Audio::music_voice() {
    const Bank& b = bank();
    if (!b.sound) return {};
    return describe(b.sound->music_voice, b.music_sound);
}

float Audio::effect_volume(float effects, float volume, float master) {
    return effects * volume / kFullVolume * master / kFullVolume;
}

float Audio::music_voice_volume(float music, float base, float master) {
    return music * base / kFullVolume * master / kFullVolume;
}

std::size_t Audio::pick_voice(const std::array<bool, kVoices>& playing) {
    const auto free = std::find(playing.begin(), playing.end(), false);
    // With every voice busy the first voice is cut off and reused: losing one short cue is
    // better than letting the pool grow without bound.
    return free == playing.end() ? 0 : static_cast<std::size_t>(free - playing.begin());
}
