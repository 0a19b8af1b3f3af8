// Recording a service: the start values, every running frame's time, the player's input changes,
// the mid-run rule changes and the screens opened over the paused service, and a checkpoint every
// ten seconds of service time.

#include "game/replay/replay_recorder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <system_error>
#include <vector>

#include "engine/log.h"
#include "game/replay/replay_restaurant.h"
#include "game/save/save_system.h"
#include "game/service/service.h"
#include "game/service/service_outcome.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "Replay: ";
constexpr const char* kFolder = "replays";
constexpr const char* kSuffix = ".replay.json";
constexpr std::uint32_t kFnvBasis = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;
constexpr const char* kNamePrefix = "replay-";
constexpr const char* kSeedPart = "-seed";

// 32-bit FNV-1a over the four bytes of each value, lowest byte first. Taking the bytes by shifting
// makes the result independent of the machine's byte order. The order of the calls matters: the
// same values added in another order give another sum.
struct Checksum {
    std::uint32_t h = kFnvBasis;

    void add(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= kFnvPrime;
        }
    }
    // Hashes the exact bits, so the smallest rounding difference shows, and 0.0 and -0.0 count as
    // different.
    void add(float f) {
        std::uint32_t b = 0;
        std::memcpy(&b, &f, sizeof b);
        add(b);
    }
    // Without this overload an int argument would be ambiguous between the unsigned and the float
    // one.
    void add(int v) { add(static_cast<std::uint32_t>(v)); }
};

std::string local_stamp(const char* pattern) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The text must fit in 64 bytes with its terminator, as strftime leaves the buffer's contents
    // unspecified when it does not; the result is not checked.
    char buf[64];
    std::strftime(buf, sizeof buf, pattern, &tm);
    return buf;
}

// The recorder's own names: "replay-" + its number + "-seed" + the seed + ".replay.json". Only
// these are numbered and pruned; a player's own copies beside them are left alone.
constexpr long long kMaxNumber = 999999999;
// Nine digits are exactly what kMaxNumber needs, and ten hold the largest 32-bit seed, 4294967295.
constexpr std::size_t kMaxDigits = 9;
constexpr std::size_t kMaxSeedDigits = 10;
constexpr int kMaxNameTries = 1000;

bool all_digits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The recording's number when `name` is one of the recorder's own, else -1. Read with a range
// check: a planted number past the range is not the recorder's.
long long own_number(const std::string& name) {
    const std::size_t prefix = std::strlen(kNamePrefix);
    const std::size_t suffix = std::strlen(kSuffix);
    // The length test comes first because the subtractions below would wrap on a shorter name. For
    // "replay-000012-seed7.replay.json" the middle is "000012-seed7", which gives number 12 and
    // seed 7.
    if (name.size() <= prefix + suffix || name.compare(0, prefix, kNamePrefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kSuffix) != 0)
        return -1;
    const std::string middle = name.substr(prefix, name.size() - prefix - suffix);
    const std::size_t seed_at = middle.find(kSeedPart);
    if (seed_at == std::string::npos) return -1;
    const std::string number = middle.substr(0, seed_at);
    const std::string seed = middle.substr(seed_at + std::strlen(kSeedPart));
    if (!all_digits(number) || number.size() > kMaxDigits || !all_digits(seed) ||
        seed.size() > kMaxSeedDigits)
        return -1;
    // At most nine digits get this far, so the conversion cannot throw.
    return std::stoll(number);
}

struct OwnRecording {
    long long number;
    std::string name;
};

// Lists by name alone, so folders and links with such a name are included. A folder that cannot be
// opened gives an empty list, and an error on the way ends the list early.
std::vector<OwnRecording> own_recordings(const fs::path& folder) {
    std::vector<OwnRecording> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().u8string();
        const long long number = own_number(name);
        if (number >= 0) found.push_back({number, name});
    }
    // Sorted by number and not as text, where "1000000" would come before "999999". The name
    // settles the order when two seeds share a number.
    std::sort(found.begin(), found.end(), [](const OwnRecording& a, const OwnRecording& b) {
        return a.number != b.number ? a.number < b.number : a.name < b.name;
    });
    return found;
}

// Numbered in the order they were played, so the same runs in a fresh save folder write the
// same names (and logs), and the newest sort last. A name already taken (by a file, a folder or
// another game writing at the same time) is never written over: the next number is tried. Empty
// when the numbers have run out.
fs::path free_name(const fs::path& folder, std::uint32_t seed) {
    const auto own = own_recordings(folder);
    // Goes on from the highest number present, so gaps left by pruning below it are not filled
    // again.
    long long number = own.empty() ? 1 : own.back().number + 1;
    // Stopping at kMaxNumber keeps every name within what own_number recognises; a longer number
    // would never be listed or pruned.
    for (int tries = 0; tries < kMaxNameTries && number <= kMaxNumber; ++tries, ++number) {
        char text[32];
        // Padded to six digits, so 12 becomes "replay-000012"; larger numbers simply grow longer,
        // up to nine digits.
        std::snprintf(text, sizeof text, "%s%06lld", kNamePrefix, number);
        const fs::path file =
            folder / (std::string(text) + kSeedPart + std::to_string(seed) + kSuffix);
        std::error_code ec;
        // The link itself is looked at, not its target, so a dangling link also counts as a taken
        // name.
        if (!fs::exists(fs::symlink_status(file, ec))) return file;
    }
    return {};
}

}  // namespace

Replay::Summary summary_of(const ServiceOutcome& outcome) {
    Replay::Summary s;
    s.ended = outcome.decided;
    s.won = outcome.won;
    s.reason = outcome.decided ? outcome.reason : std::string("left");
    s.score = outcome.score;
    s.reputation = outcome.reputation;
    s.served = outcome.served;
    s.walkouts = outcome.lost;
    s.time = outcome.time;
    return s;
}

// The readable values come through summary_of, so a checkpoint counts just as the final summary
// does. The checksum depends on which values are added and in what order, entities in list order
// included; changing either makes new sums disagree with those in existing recordings.
Replay::Checkpoint take_checkpoint(const Service& service) {
    const Replay::Summary now = summary_of(outcome_of(service));
    Replay::Checkpoint c;
    c.time = now.time;
    c.score = now.score;
    c.reputation = now.reputation;
    c.served = now.served;
    c.walkouts = now.walkouts;
    c.rng = service.rng();
    Checksum sum;
    sum.add(service.floor().time);
    sum.add(service.rng());
    sum.add(static_cast<int>(service.ents().list.size()));
    for (const auto& e : service.ents().list) {
        sum.add(e->get_position().x);
        sum.add(e->get_position().y);
        sum.add(e->is_alive() ? 1 : 0);
    }
    sum.add(static_cast<int>(service.floor().groups.size()));
    sum.add(static_cast<int>(service.visits().size()));
    // A service without a director adds nothing here, so the sum is still defined.
    if (service.director()) {
        sum.add(service.director()->spawned);
        sum.add(service.director()->rush);
    }
    c.state = sum.h;
    c.parts = service.digest().parts;
    return c;
}

// With the ten-second interval, 0 taken makes the first due at 10 s and 2 taken the third at 30 s.
// Multiplying from the count avoids the drift of adding up intervals. Recorder and player must
// both use this test, or their checkpoints would fall on different frames.
bool checkpoint_due(float time, std::size_t taken) {
    return time >= Replay::kCheckpointSeconds * static_cast<float>(taken + 1);
}

// Resets everything, so one recorder can serve several services in turn. The bits start at 0, as
// the player's do, so a service that begins with no input needs no entry.
void ServiceRecorder::start(const ServiceConfig& config) {
    replay_ = Replay();
    replay_.seed = config.seed_offset;
    replay_.c_seed = config.c_seed;
    replay_.win_score = config.win_score;
    replay_.rules = config.rules;
    name_restaurant(replay_, config.restaurant);
    last_bits_ = 0;
    finished_ = false;
    too_long_ = false;
}

void ServiceRecorder::frame(float dt, const ManagerInput& input) {
    if (finished_ || too_long_) return;
    if (replay_.frames.size() >= Replay::kMaxFrames) {
        too_long_ = true;
        replay_ = Replay();  // its memory back: nothing of it will be written
        Log::warn(std::string(kPrefix) + "this service is not recorded: it runs past the " +
                  std::to_string(Replay::kMaxFrames) + " frames a recording holds");
        return;
    }
    // The list's size before the push is the index of the frame about to be added, which is what
    // the player compares with `next_`; pushing the time first would shift each input by one
    // frame.
    if (input.bits != last_bits_) {
        replay_.inputs.push_back({replay_.frames.size(), input.bits});
        last_bits_ = input.bits;
    }
    replay_.frames.push_back(dt);
}

// Meant to follow the service's step, since it reads the clock that step moved. It adds at most
// one checkpoint per call.
void ServiceRecorder::after_step(const Service& service) {
    if (finished_ || too_long_ || !checkpoint_due(service.floor().time, replay_.checkpoints.size()))
        return;
    replay_.checkpoints.push_back(take_checkpoint(service));
}

// Stamped with the index of the frame still to come, so the player shows it before that frame is
// played.
void ServiceRecorder::event(const Service& service, const std::string& kind) {
    if (finished_ || too_long_) return;
    replay_.events.push_back({replay_.frames.size(), service.floor().time, kind});
}

// Copies the rules the service holds at this moment, so it must be called after the change has
// been applied.
void ServiceRecorder::rules_changed(const Service& service) {
    if (finished_ || too_long_) return;
    replay_.rule_changes.push_back({replay_.frames.size(), service.floor().time, service.rules()});
}

fs::path ServiceRecorder::folder() { return SaveSystem::dir() / kFolder; }

std::string ServiceRecorder::finish(const Service& service, std::string& problem) {
    if (finished_) return "";
    // Set before anything can fail, so a failed write is not tried again; a later call returns an
    // empty name and leaves `problem` untouched.
    finished_ = true;
    // Not logged here, because frame() already warned when the limit was reached.
    if (too_long_) {
        problem = "the service ran past the " + std::to_string(Replay::kMaxFrames) +
                  " frames a recording holds";
        return "";
    }
    replay_.summary = summary_of(outcome_of(service));
    replay_.recorded = local_stamp("%Y-%m-%d %H:%M:%S");
    const fs::path dir = folder();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        problem =
            "cannot make the folder " + dir.u8string() + (ec ? " (" + ec.message() + ")" : "");
        Log::warn(std::string(kPrefix) + "this service is not recorded: " + problem);
        return "";
    }
    const fs::path file = free_name(dir, replay_.seed);
    if (file.empty()) {
        problem = "no free recording number is left in " + dir.u8string();
        Log::warn(std::string(kPrefix) + "this service is not recorded: " + problem);
        return "";
    }
    const std::string text = replay_to_json(replay_);
    // What the reader would refuse is not written: every recording kept can be watched.
    if (text.size() > Replay::kMaxFileBytes) {
        problem = "the recording would take " + std::to_string(text.size()) +
                  " bytes, more than the " + std::to_string(Replay::kMaxFileBytes) +
                  " a recording may";
        Log::warn(std::string(kPrefix) + "this service is not recorded: " + problem);
        return "";
    }
    if (!SaveSystem::write_atomic(file, text)) {
        problem = "cannot write " + file.u8string();
        Log::warn(std::string(kPrefix) + "this service is not recorded: " + problem);
        return "";
    }
    Log::info(std::string(kPrefix) + "recorded " + file.u8string() + " (" +
              std::to_string(replay_.frames.size()) + " frames)");
    // Reached only after a successful write, so a failed one costs no older recording. The new
    // file is numbered above those listed and so counts among the newest.
    prune(dir);
    return file.filename().u8string();
}

// The high-score table is read only when there are more recordings than kKeepNewest. Those it
// names stay on top of the newest 20, so more than 20 can remain.
void ServiceRecorder::prune(const fs::path& dir) {
    const auto own = own_recordings(dir);
    if (own.size() <= kKeepNewest) return;
    std::set<std::string> kept;
    for (const SaveSystem::HighScore& h : SaveSystem::load_high_scores())
        if (!h.replay.empty()) kept.insert(h.replay);
    // The list runs from oldest to newest: with 23 recordings only indexes 0, 1 and 2 are
    // considered.
    for (std::size_t i = 0; i + kKeepNewest < own.size(); ++i) {
        const std::string& name = own[i].name;
        std::error_code ec;
        if (kept.count(name) != 0 || !fs::is_regular_file(fs::symlink_status(dir / name, ec)))
            continue;
        // A false result without an error means the file was already gone, which needs no warning.
        if (!fs::remove(dir / name, ec) && ec)
            Log::warn(std::string(kPrefix) + "cannot remove " + name + " (" + ec.message() + ")");
    }
}

// The refused characters are the two slashes and the NUL; the explicit length of 3 is what gets
// the NUL into the set, as a plain literal would end there.
fs::path ServiceRecorder::recording_path(const std::string& name) {
    // A plain name of a file in the folder: no folder part, nothing that climbs out of it.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return {};
    // finish() hands out names as UTF-8, so they are read back as UTF-8. Whether the file exists
    // is not checked.
    return folder() / fs::u8path(name);
}
