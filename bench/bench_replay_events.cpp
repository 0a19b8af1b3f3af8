// What a recording with many events costs: reading it, checking it with --verify-replay and
// watching it in the game's window to its end at 8x, against the same service recorded without
// them. A timed driver that prints its figures; run it from the build folder under xvfb-run:
//
//   xvfb-run -a bench/bench_replay_events [GAME] [PAUSES] [OPTIONS]
//
// GAME is the executable to watch with (default ./tavolune), PAUSES the pauses recorded (default
// 3334), each with the options opened OPTIONS times (default 2: some ten thousand events; 31
// fills every paused frame with the most events a frame may hold). The watching runs the real
// game in a child process, so its time and peak memory are that process's own.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game/replay/replay_events.h"
#include "game/replay/replay_load.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_verify.h"
#include "game/rules/rule_book.h"
#include "game/rules/startup_rules.h"
#include "game/save/save_system.h"
#include "game/service/service.h"
#include "game/service/service_config.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.f / 60.f;
constexpr std::uint32_t kSeed = 2;
constexpr int kUnreachableScore = 1000000;
constexpr long kDefaultPauses = 3334;
constexpr long kDefaultOptions = 2;
// Two frames a pause: the one whose keys ask for it and the one after it resumes.
constexpr std::size_t kFramesPerPause = 2;
// The watching plays 8 recorded frames a shown one from its first tenth of a second.
constexpr const char* kEightTimes = "0.1:4";
constexpr double kWatchMargin = 5.0;  // simulated seconds past the recording's end

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Plays a headless service for `frames` frames, pausing on every other frame of the first
// `pauses` pairs, the options opened `options` times in each pause, and writes its recording;
// returns the file.
std::filesystem::path record(std::size_t frames, std::size_t pauses, std::size_t options) {
    const ServiceConfig config =
        headless_config(kSeed, kUnreachableScore, RuleBook::current(), kStep);
    Service service(config);
    service.start();
    ServiceRecorder recorder;
    recorder.start(config);
    for (std::size_t i = 0; i < frames && !service.has_ended(); ++i) {
        const bool pause = i % kFramesPerPause == 0 && i / kFramesPerPause < pauses;
        ManagerInput input;
        input.bits = pause ? ManagerInput::kPause : 0u;
        recorder.frame(kStep, input);
        const bool moved = service.advance(kStep, input);
        if (pause) {
            recorder.event(service, replay_event::kPause);
            for (std::size_t k = 0; k < options; ++k)
                recorder.event(service, replay_event::kOptions);
        } else if (moved) {
            recorder.after_step(service);
        }
    }
    std::string problem;
    const std::string name = recorder.finish(service, problem);
    if (name.empty()) {
        std::fprintf(stderr, "cannot write the recording: %s\n", problem.c_str());
        std::exit(1);
    }
    return ServiceRecorder::folder() / name;
}

// A copy of `file` with every event moved to the first one's frame, as a hand-edited file has it.
std::filesystem::path all_at_one_frame(const std::filesystem::path& file,
                                       const std::filesystem::path& copy) {
    const std::string text = [&] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    Replay replay;
    std::string problem;
    if (!replay_from_json(text, replay, problem) || replay.events.empty()) {
        std::fprintf(stderr, "cannot read back the recording: %s\n", problem.c_str());
        std::exit(1);
    }
    for (Replay::Event& e : replay.events)
        e = {replay.events[0].frame, replay.events[0].time, e.kind};
    std::ofstream(copy) << replay_to_json(replay);
    return copy;
}

// A whole number, or -1.
long whole(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return end != text && *end == '\0' ? v : -1;
}

struct Watched {
    double seconds = 0;
    long peak_kb = 0;
    int status = -1;
};

// Watches `file` in the game to its end and quits; the child's own wall time and peak memory.
Watched watch(const std::string& game, const std::filesystem::path& file, double quit_after,
              const std::filesystem::path& save) {
    const std::string path = file.u8string();
    const std::string quit = std::to_string(quit_after);
    const std::string save_dir = save.u8string();
    std::vector<const char*> args = {game.c_str(),     "--replay",     path.c_str(), "--save-dir",
                                     save_dir.c_str(), "--fixed-step", "1/60",       "--keys",
                                     kEightTimes,      "--quit-after", quit.c_str(), nullptr};
    Watched w;
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The game's own lines would bury the figures; its log keeps them.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execv(game.c_str(), const_cast<char* const*>(args.data()));
        _exit(127);
    }
    rusage usage{};
    if (child < 0 || wait4(child, &w.status, 0, &usage) != child) return w;
    w.seconds = seconds_since(start);
    w.peak_kb = usage.ru_maxrss;
    return w;
}

// Reads, checks and watches `file`; the watching lasts as long as `frames` recorded frames take
// at 8x, and a little more, whether the game reads the file or not.
void report(const char* what, const std::filesystem::path& file, std::size_t frames,
            const std::string& game, const std::filesystem::path& save) {
    const auto read_start = Clock::now();
    Replay replay;
    std::string problem;
    const bool read = load_replay(file, replay, problem);
    const double read_s = seconds_since(read_start);
    std::ostringstream line;
    const auto verify_start = Clock::now();
    const int code = verify_replay(file, line);
    const double verify_s = seconds_since(verify_start);
    const double kb = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
    if (read) {
        std::printf("%s: %zu frames, %zu events, %.0f KB\n", what, replay.frames.size(),
                    replay.events.size(), kb);
    } else {
        std::printf("%s: %.0f KB, refused (%s)\n", what, kb, problem.c_str());
    }
    std::printf("  read %.3f s, --verify-replay %.3f s (exit %d)\n", read_s, verify_s, code);
    const double length = static_cast<double>(frames) * kStep;
    const Watched w = watch(game, file, length / 8.0 + kWatchMargin, save);
    std::printf("  --replay for its length at 8x: %.2f s, peak memory %.1f MB (exit status %d)\n",
                w.seconds, static_cast<double>(w.peak_kb) / 1024.0, w.status);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string game = argc > 1 ? argv[1] : "./tavolune";
    const long pauses = argc > 2 ? whole(argv[2]) : kDefaultPauses;
    const long options = argc > 3 ? whole(argv[3]) : kDefaultOptions;
    const auto most_options = static_cast<long>(replay_event::kMaxPerFrame) - 1;
    if (pauses <= 0 || options < 0 || options > most_options || argc > 4) {
        std::fprintf(stderr, "usage: bench_replay_events [GAME] [PAUSES] [OPTIONS 0 to %ld]\n",
                     most_options);
        return 2;
    }
    const auto dir = std::filesystem::temp_directory_path() / "tavolune_bench_replay_events";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Log::init(dir / "bench.log");
    Log::set_console_info(false);
    SaveSystem::init(dir / "save", dir);
    install_rule_preset("good");

    const std::size_t frames = static_cast<std::size_t>(pauses) * kFramesPerPause + 1;
    report("without events", record(frames, 0, 0), frames, game, dir / "watch");
    const auto paused =
        record(frames, static_cast<std::size_t>(pauses), static_cast<std::size_t>(options));
    report("with a pause every other frame", paused, frames, game, dir / "watch");
    report("the same events all at the first one's frame (no service notes that)",
           all_at_one_frame(paused, dir / "one_frame.replay.json"), frames, game, dir / "watch");
    Log::shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
