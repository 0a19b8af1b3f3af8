// What recording costs: the recorder's share of a frame at the peak of rush 4, the size of a
// recording of a ten-minute service played by hand, and how fast --verify-replay checks it
// against how fast an evaluation plays the same service. A timed driver that prints its figures;
// run it from the build folder.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/log.h"
#include "engine/physics.h"
#include "game/evaluation/headless_service.h"
#include "game/replay/replay_file.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_verify.h"
#include "game/rules/rule_book.h"
#include "game/rules/startup_rules.h"
#include "game/save/save_system.h"
#include "game/service/service.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kPeakStarts = 360.f;  // rush 4
constexpr float kPeakEnds = 420.f;
constexpr float kServiceSeconds = 600.f;
constexpr std::uint32_t kSeed = 2;
// A hand on the keys changes what it holds a few times a second.
constexpr std::size_t kFramesPerChange = 20;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A 60 Hz display with vertical sync, measured by a clock that wavers by a tenth of a millisecond.
float measured_frame(std::size_t i) {
    constexpr long long kBase = 16600;
    constexpr long long kSpread = 150;
    return static_cast<float>(kBase + static_cast<long long>(i * 7919u) % kSpread) / 1000000.f;
}

std::uint32_t hand(std::size_t i) {
    constexpr std::uint32_t kMoves[] = {
        ManagerInput::kLeft,     ManagerInput::kUp,  0, ManagerInput::kRight | ManagerInput::kDown,
        ManagerInput::kInteract, ManagerInput::kCalm};
    const std::uint32_t m = kMoves[(i / kFramesPerChange) % (sizeof kMoves / sizeof kMoves[0])];
    const bool press = m == ManagerInput::kInteract || m == ManagerInput::kCalm;
    return press && i % kFramesPerChange != 0 ? 0u : m;
}

struct Recorded {
    std::string file;
    double update_ms = 0;
    double record_ms = 0;
    std::size_t peak_frames = 0;
    double digest_ms = 0;  // one checkpoint's state digest at the peak
    float time = 0.f;
};

constexpr int kDigestRuns = 200;

// The state digest a checkpoint takes, timed over many runs on the service as it stands.
double digest_ms(const Service& service) {
    std::uint64_t sink = 0;
    const auto start = Clock::now();
    for (int i = 0; i < kDigestRuns; ++i) sink ^= service.digest().whole();
    const double ms = ms_since(start) / kDigestRuns;
    if (sink == 1) std::printf(" ");  // keeps the loop from being optimised away
    return ms;
}

constexpr int kUnreachableScore = 1000000;  // keeps the service running through ten minutes

// Plays ten minutes by hand, timing the frames of the peak with and without the recorder's part.
Recorded record_ten_minutes(bool by_hand) {
    Recorded r;
    const ServiceConfig config =
        headless_config(kSeed, kUnreachableScore, RuleBook::current(), 1.f / 60.f);
    auto service = std::make_unique<Service>(config);
    service->start();
    ServiceRecorder recorder;
    recorder.start(config);
    for (std::size_t i = 0; !service->has_ended() && service->floor().time < kServiceSeconds; ++i) {
        const bool peak = service->floor().time >= kPeakStarts && service->floor().time < kPeakEnds;
        const float dt = measured_frame(i);
        ManagerInput input;
        input.bits = by_hand ? hand(i) : 0u;
        recorder.frame(dt, input);
        const auto b = Clock::now();
        const bool moved = service->advance(dt, input);
        const auto c = Clock::now();
        if (moved) recorder.after_step(*service);
        if (peak && r.peak_frames == 0) r.digest_ms = digest_ms(*service);
        if (peak) {
            r.update_ms += std::chrono::duration<double, std::milli>(c - b).count();
            ++r.peak_frames;
        }
    }
    r.time = service->floor().time;
    // The two clock reads around each call cost more than the call: the recorder's own cost is
    // taken again over the whole service in one timed loop.
    const std::size_t frames = recorder.replay().frames.size();
    ServiceRecorder again;
    again.start(config);
    const auto start = Clock::now();
    for (std::size_t i = 0; i < frames; ++i) {
        ManagerInput in;
        in.bits = by_hand ? hand(i) : 0u;
        again.frame(measured_frame(i), in);
        again.after_step(*service);
    }
    r.record_ms =
        ms_since(start) * static_cast<double>(r.peak_frames) / static_cast<double>(frames);
    std::string problem;
    r.file = (ServiceRecorder::folder() / recorder.finish(*service, problem)).u8string();
    service->log_summary();
    return r;
}

}  // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / "tavolune_bench_replay";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Log::init(dir / "bench.log");
    Log::set_console_info(false);
    SaveSystem::init(dir / "save", dir);
    install_rule_preset("good");

    const Recorded r = record_ten_minutes(true);
    std::printf(
        "recording at the peak of rush 4: %.6f ms a frame against an update of %.3f ms "
        "(%.3f%%) over %zu frames\n",
        r.record_ms / r.peak_frames, r.update_ms / r.peak_frames, 100.0 * r.record_ms / r.update_ms,
        r.peak_frames);
    const double frames_between = Replay::kCheckpointSeconds * 60.0;
    std::printf(
        "state digest of one checkpoint at the peak of rush 4: %.4f ms (%.3f%% of the %.0f "
        "updates between two checkpoints)\n",
        r.digest_ms, 100.0 * r.digest_ms / (frames_between * r.update_ms / r.peak_frames),
        frames_between);
    const double kb = static_cast<double>(std::filesystem::file_size(r.file)) / 1024.0;
    std::printf(
        "recording of %.0f s played by hand at measured frame times: %.1f KB (%.1f KB "
        "for ten minutes)\n",
        static_cast<double>(r.time), kb, kb * kServiceSeconds / r.time);

    // By hand the Manager walks and works, which costs its own time; without a hand the
    // service is the one an evaluation plays.
    for (const bool by_hand : {true, false}) {
        const Recorded played = by_hand ? r : record_ten_minutes(false);
        std::ostringstream line;
        const auto start = Clock::now();
        const int code = verify_replay(played.file, line);
        const double verify_s = ms_since(start) / 1000.0;
        std::printf("--verify-replay, %s: %.0f simulated s per real s (exit %d: %s",
                    by_hand ? "played by hand" : "no hand on the keys",
                    static_cast<double>(played.time) / verify_s, code, line.str().c_str());
    }

    const auto start = Clock::now();
    const ServiceOutcome o =
        play_headless_service(kSeed, 1.f / 60.f, r.time, kUnreachableScore, RuleBook::current());
    const double evaluate_s = ms_since(start) / 1000.0;
    std::printf(
        "--evaluate, same seed and length at 1/60 s, no hand: %.0f simulated s per real s\n",
        static_cast<double>(o.time) / evaluate_s);
    Log::shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
