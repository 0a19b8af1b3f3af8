#include "engine/audio.h"

#include "engine/log.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <map>
#include <memory>

namespace {

constexpr float kFullVolume = 100.f;

// Members are destroyed in reverse order, so the voices go before the buffers they play.
struct Bank {
    std::map<std::string, sf::SoundBuffer> buffers;
    std::array<sf::Sound, Audio::kVoices> voices;
    sf::Sound music_voice;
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
    b.music_voice.setVolume(Audio::music_voice_volume(b.music, b.music_base, b.master));
}

void play_effect(Bank& b, const std::string& name, const sf::SoundBuffer& buffer, float volume,
                 float pitch) {
    const float v = Audio::effect_volume(b.effects, volume, b.master);
    if (v <= 0.f) return;
    std::array<bool, Audio::kVoices> playing{};
    for (std::size_t i = 0; i < Audio::kVoices; ++i) {
        playing[i] = b.voices[i].getStatus() == sf::Sound::Playing;
    }
    const std::size_t i = Audio::pick_voice(playing);
    sf::Sound& voice = b.voices[i];
    voice.stop();
    voice.setBuffer(buffer);
    voice.setVolume(v);
    voice.setPitch(pitch);
    voice.play();
    b.voice_sounds[i] = name;
}

// One jingle at a time: a new one cuts the previous off on the same voice.
void play_music(Bank& b, const std::string& name, const sf::SoundBuffer& buffer, float volume,
                float pitch) {
    b.music_voice.stop();
    b.music_voice.setBuffer(buffer);
    b.music_base = volume;
    b.music_voice.setVolume(Audio::music_voice_volume(b.music, volume, b.master));
    b.music_voice.setPitch(pitch);
    b.music_voice.play();
    b.music_sound = name;
}

}  // namespace

bool Audio::load(const std::string& name, const std::string& path) {
    sf::SoundBuffer buffer;
    if (!buffer.loadFromFile(path)) {
        Log::error("Audio: could not load " + path + " (the game runs without this sound)");
        return false;
    }
    // Assigning over a buffer that a voice still plays detaches that voice first, so replacing
    // a sound never leaves a voice pointing at freed samples.
    bank().buffers[name] = buffer;
    return true;
}

void Audio::play(const std::string& name, float volume, float pitch, Channel channel) {
    Bank& b = bank();
    const auto it = b.buffers.find(name);
    if (it == b.buffers.end()) return;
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
    for (sf::Sound& voice : slot->voices) voice.stop();
    slot->music_voice.stop();
    slot.reset();
}

bool Audio::has_sound(const std::string& name) { return bank().buffers.count(name) > 0; }

Audio::VoiceState Audio::effect_voice(std::size_t index) {
    if (index >= kVoices) return {};
    const Bank& b = bank();
    return describe(b.voices[index], b.voice_sounds[index]);
}

Audio::VoiceState Audio::music_voice() {
    const Bank& b = bank();
    return describe(b.music_voice, b.music_sound);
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
