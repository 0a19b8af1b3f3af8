#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/common/version.h"
#include "game/rules/rules.h"
#include "game/service/service_digest.h"

struct RestaurantDef;

// One recorded service: what started it, every running frame's time and the player's input
// changes, and what it came to. Written as a small JSON file; the frame times read back bit for
// bit, so the service plays again exactly.
struct Replay {
    // 1: frame times as a string of characters; 2: packed (replay_packed.h). Both are read.
    static constexpr int kFormat = 2;
    // The longest recording the recorder makes: two hours of running frames at 240 a second
    // (a service rarely lasts half an hour). A longer service is not recorded (the log says why).
    static constexpr std::size_t kMaxFrames = 2 * 3600 * 240;
    // The largest file the recorder writes, and so the largest the reader reads: a recording
    // that would be larger is not written. Reading one builds a document many times its size in
    // memory (a list of small entries takes some 60 times), so the limit stays a few MB.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
    // The game's version as the recording names it.
    static constexpr const char* kGameVersion = ::kGameVersion;
    // A checkpoint every so many seconds of service time.
    static constexpr float kCheckpointSeconds = 10.f;

    // The player's input from frame `frame` on (only written when it changes; presses last one
    // frame, so a press is followed by a change back).
    struct InputChange {
        std::uint64_t frame = 0;
        std::uint32_t bits = 0;
    };
    // Rules the player put in force mid-run; they reach the staff before frame `frame` runs.
    struct RuleChange {
        std::uint64_t frame = 0;
        float time = 0.f;
        std::array<RuleSet, 4> rules;
    };
    // A screen opened over the paused service ("pause", "editor", "options").
    struct Event {
        std::uint64_t frame = 0;
        float time = 0.f;
        std::string kind;
    };
    // The state of the simulation at a service time: a few values a reader knows, a checksum of
    // what the replay code sees, and the service's own digest of its whole state part by part
    // (none in recordings made before the service had one: those are checked without it).
    struct Checkpoint {
        float time = 0.f;
        int score = 0;
        int reputation = 0;
        int served = 0;
        int walkouts = 0;
        std::uint32_t rng = 0;
        std::uint32_t state = 0;
        std::vector<StatePart> parts;
    };
    struct Summary {
        std::string reason;  // the director's reason, or "left" for a service given up
        bool ended = false;  // the director decided it
        bool won = false;
        int score = 0;
        int reputation = 0;
        int served = 0;
        int walkouts = 0;
        float time = 0.f;
    };

    std::string game_version = kGameVersion;
    int format = kFormat;
    std::string recorded;  // local date and time
    std::uint32_t seed = 0;
    std::uint32_t c_seed = 0;
    int win_score = 0;
    // The restaurant played, by id, and the digest of its floor and arrivals then; empty in
    // recordings made before there were restaurants to choose, which are the home restaurant's.
    std::string restaurant;
    std::uint64_t restaurant_digest = 0;
    // That restaurant as installed now, found when the recording is loaded (null: the home
    // restaurant as the service loads it by itself). Not part of the file.
    std::shared_ptr<const RestaurantDef> played_in;
    std::array<RuleSet, 4> rules;
    std::vector<float> frames;
    std::vector<InputChange> inputs;
    std::vector<RuleChange> rule_changes;
    std::vector<Event> events;
    std::vector<Checkpoint> checkpoints;
    Summary summary;
};

// The file's text.
std::string replay_to_json(const Replay& replay);
// Reads a replay; false with `problem` saying why ("not JSON (...)", "recorded by a newer game
// (format 3)", "not a Tavolune replay", "the frame times are damaged at frame 812", ...).
bool replay_from_json(const std::string& text, Replay& out, std::string& problem);

// The frame times as the first format writes them, one string of characters: a frame time that
// is a whole number of microseconds (what the frame clock measures) is written as the change
// from the previous one, a repeated time as '.', and anything else as its exact bits. Recordings
// of that format are still read; new ones are packed (replay_packed.h).
std::string encode_frame_times(const std::vector<float>& frames);
bool decode_frame_times(const std::string& text, std::vector<float>& out, std::string& problem);

// The first field that differs between two summaries ("end \"Reached 120 points\" recorded,
// \"Reached 150 points\" replayed"), or empty when every field agrees.
std::string summary_difference(const Replay::Summary& recorded, const Replay::Summary& replayed);

// One line for a summary, as --verify-replay prints it.
std::string describe_summary(const Replay::Summary& s);
// The first value that differs between two checkpoints ("score 340 recorded, 360 replayed"), with
// the parts of the state digest that differ when both have one ("score 340 recorded, 360
// replayed (points, groups differ)", "state digest differs (tasks differ)"), or empty when they
// agree.
std::string checkpoint_difference(const Replay::Checkpoint& recorded,
                                  const Replay::Checkpoint& replayed);
