/*
 * Turns a cue's id into a call to the audio engine, with the loudness and channel taken from one
 * fixed table. Loading walks that table and builds file names from the ids, while both ways of
 * playing end in the same lookup, where an unknown id is silently dropped. Varied cues share one
 * seeded pitch generator for the whole process, so their pitches depend on the order of the calls.
 */
#include "game/service/sounds.h"

#include <cstring>
#include <random>
#include <string>

namespace {

const std::string kSoundFolder = "res/sounds/";
const std::string kSoundExtension = ".ogg";

// Fixed seed: a replayed run hears the same pitches in the same order.
constexpr std::minstd_rand::result_type kPitchSeed = 12345;
constexpr float kLowestPitch = 0.94f;
constexpr float kHighestPitch = 1.06f;

class PitchSource {
public:
    float next() { return pitch_(engine_); }
    void reset() {
        engine_.seed(kPitchSeed);
        // The distribution may keep state of its own, so reseeding the engine alone would not be
        // certain to restart the sequence.
        pitch_.reset();
    }

private:
    std::minstd_rand engine_{kPitchSeed};
    std::uniform_real_distribution<float> pitch_{kLowestPitch, kHighestPitch};
};

PitchSource& pitch_source() {
    static PitchSource source;
    return source;
}

// Compares the text, not the pointers, so an id need not come from the table. Null and unknown ids
// both give null.
const Sounds::Entry* find(const char* id) {
    if (id == nullptr) return nullptr;
    for (const Sounds::Entry& entry : Sounds::catalogue()) {
        if (std::strcmp(entry.id, id) == 0) return &entry;
    }
    return nullptr;
}

void play_entry(const char* id, float pitch) {
    const Sounds::Entry* entry = find(id);
    if (entry != nullptr) Audio::play(entry->id, entry->volume, pitch, entry->channel);
}

}  // namespace

const std::array<Sounds::Entry, Sounds::kCount>& Sounds::catalogue() {
    using A = Audio;
    // kCount must equal the number of rows: one too many does not compile, but one too few leaves
    // a last entry with a null id, which strcmp in find cannot take.
    static const std::array<Entry, kCount> entries = {{
        {"ui_move", 55, A::Effects},  {"ui_confirm", 70, A::Effects}, {"ui_back", 65, A::Effects},
        {"ui_error", 70, A::Effects}, {"ui_toggle", 60, A::Effects},  {"greet", 55, A::Effects},
        {"seat", 80, A::Effects},     {"order", 85, A::Effects},      {"drinks", 70, A::Effects},
        {"food", 75, A::Effects},     {"dishes", 75, A::Effects},     {"check", 60, A::Effects},
        {"paid", 85, A::Effects},     {"walkout", 90, A::Effects},    {"complaint", 95, A::Effects},
        {"claim", 70, A::Effects},    {"refused", 70, A::Effects},    {"calm", 75, A::Effects},
        {"rush", 80, A::Music},       {"win", 85, A::Music},          {"lose", 85, A::Music},
    }};
    return entries;
}

void Sounds::load_all() {
    for (const Entry& entry : catalogue()) {
        Audio::load(entry.id, kSoundFolder + entry.id + kSoundExtension);
    }
}

void Sounds::play(const char* id) { play_entry(id, 1.f); }

void Sounds::play_varied(const char* id) {
    // Drawn before the lookup, so the sequence does not depend on which ids exist.
    const float pitch = pitch_source().next();
    play_entry(id, pitch);
}

void Sounds::reset_pitch_for_tests() { pitch_source().reset(); }
