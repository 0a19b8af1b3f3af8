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

struct Checksum {
    std::uint32_t h = kFnvBasis;

    void add(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= kFnvPrime;
        }
    }
    void add(float f) {
        std::uint32_t b = 0;
        std::memcpy(&b, &f, sizeof b);
        add(b);
    }
    void add(int v) { add(static_cast<std::uint32_t>(v)); }
};

std::string local_stamp(const char* pattern) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, pattern, &tm);
    return buf;
}

bool is_replay_name(const std::string& name) {
    const std::size_t n = std::strlen(kSuffix);
    return name.size() > n && name.compare(name.size() - n, n, kSuffix) == 0;
}

// The number of the newest recording in the folder, 0 when there is none.
long long newest_number(const fs::path& folder) {
    const std::size_t prefix = std::strlen(kNamePrefix);
    long long newest = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().u8string();
        if (!is_replay_name(name) || name.compare(0, prefix, kNamePrefix) != 0) continue;
        newest = std::max(newest, std::atoll(name.c_str() + prefix));
    }
    return newest;
}

// Numbered in the order they were played, so the same runs in a fresh save folder write the
// same names (and logs), and the newest sort last.
fs::path free_name(const fs::path& folder, std::uint32_t seed) {
    char number[32];
    std::snprintf(number, sizeof number, "%s%06lld", kNamePrefix, newest_number(folder) + 1);
    return folder / (std::string(number) + "-seed" + std::to_string(seed) + kSuffix);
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

Replay::Checkpoint take_checkpoint(const Service& scene) {
    const Replay::Summary now = summary_of(outcome_of(scene));
    Replay::Checkpoint c;
    c.time = now.time;
    c.score = now.score;
    c.reputation = now.reputation;
    c.served = now.served;
    c.walkouts = now.walkouts;
    c.rng = scene.rng;
    Checksum sum;
    sum.add(scene.time);
    sum.add(scene.rng);
    sum.add(static_cast<int>(scene.ents.list.size()));
    for (const auto& e : scene.ents.list) {
        sum.add(e->get_position().x);
        sum.add(e->get_position().y);
        sum.add(e->is_alive() ? 1 : 0);
    }
    sum.add(static_cast<int>(scene.groups.size()));
    sum.add(static_cast<int>(scene.visits.size()));
    if (scene.director) {
        sum.add(scene.director->spawned);
        sum.add(scene.director->rush);
    }
    c.state = sum.h;
    return c;
}

bool checkpoint_due(float time, std::size_t taken) {
    return time >= Replay::kCheckpointSeconds * static_cast<float>(taken + 1);
}

void ServiceRecorder::start(const ServiceConfig& config) {
    replay_ = Replay();
    replay_.seed = config.seed_offset;
    replay_.c_seed = config.c_seed;
    replay_.win_score = config.win_score;
    replay_.rules = config.rules;
    last_bits_ = 0;
    finished_ = false;
}

void ServiceRecorder::frame(float dt, const ManagerInput& input) {
    if (finished_) return;
    if (input.bits != last_bits_) {
        replay_.inputs.push_back({replay_.frames.size(), input.bits});
        last_bits_ = input.bits;
    }
    replay_.frames.push_back(dt);
}

void ServiceRecorder::after_step(const Service& scene) {
    if (finished_ || !checkpoint_due(scene.time, replay_.checkpoints.size())) return;
    replay_.checkpoints.push_back(take_checkpoint(scene));
}

void ServiceRecorder::event(const Service& scene, const std::string& kind) {
    if (finished_) return;
    replay_.events.push_back({replay_.frames.size(), scene.time, kind});
}

void ServiceRecorder::rules_changed(const Service& scene) {
    if (finished_) return;
    replay_.rule_changes.push_back({replay_.frames.size(), scene.time, scene.rules()});
}

fs::path ServiceRecorder::folder() { return SaveSystem::dir() / kFolder; }

std::string ServiceRecorder::finish(const Service& scene, std::string& problem) {
    if (finished_) return "";
    finished_ = true;
    replay_.summary = summary_of(outcome_of(scene));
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
    if (!SaveSystem::write_atomic(file, replay_to_json(replay_))) {
        problem = "cannot write " + file.u8string();
        Log::warn(std::string(kPrefix) + "this service is not recorded: " + problem);
        return "";
    }
    Log::info(std::string(kPrefix) + "recorded " + file.u8string() + " (" +
              std::to_string(replay_.frames.size()) + " frames)");
    prune(dir);
    return file.filename().u8string();
}

void ServiceRecorder::prune(const fs::path& dir) {
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().u8string();
        if (is_replay_name(name) && it->is_regular_file(ec)) names.push_back(name);
    }
    if (names.size() <= kKeepNewest) return;
    std::set<std::string> kept;
    for (const SaveSystem::HighScore& h : SaveSystem::load_high_scores())
        if (!h.replay.empty()) kept.insert(h.replay);
    std::sort(names.begin(), names.end());
    for (std::size_t i = 0; i + kKeepNewest < names.size(); ++i) {
        if (kept.count(names[i]) != 0) continue;
        if (!fs::remove(dir / names[i], ec) && ec)
            Log::warn(std::string(kPrefix) + "cannot remove " + names[i] + " (" + ec.message() +
                      ")");
    }
}
