#include "game/service/replay_verify.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/log.h"
#include "game/service/replay_player.h"
#include "game/service/replay_recorder.h"
#include "game/service/replay_watch.h"
#include "game/service/service_scene.h"

namespace {

constexpr int kMatches = 0;
constexpr int kDiverges = 1;
constexpr int kUnreadable = 2;

// A recording of another version of the game reads the same when its format is known; the line
// says so, since the rules of play may have changed between them.
std::string version_note(const Replay& replay) {
    if (replay.game_version == Replay::kGameVersion) return "";
    return " (recorded by version " + replay.game_version + ", this is " + Replay::kGameVersion +
           ")";
}

}  // namespace

int verify_replay(const std::filesystem::path& file, std::ostream& out) {
    Replay replay;
    std::string problem;
    if (!load_replay(file, replay, problem)) {
        out << "Replay cannot be read: " << problem << "\n";
        return kUnreadable;
    }
    const std::string note = version_note(replay);
    // The player puts the recording's seed in force, which the service takes when it is made.
    auto playing = std::make_unique<ReplayPlayer>(std::move(replay));
    auto scene = std::make_shared<ServiceScene>(false);
    scene->play_replay(std::move(playing));
    scene->load();
    ReplayPlayer& player = *scene->replay();
    while (!player.diverged() && player.step(*scene)) {
    }
    if (!player.diverged()) player.check_end(*scene);
    const Replay::Summary replayed = service_summary(*scene);
    const bool diverged = player.diverged();
    const std::string difference = player.difference();
    scene->unload();
    if (diverged) {
        out << "Replay diverges at " << difference << "\n";
        return kDiverges;
    }
    out << "Replay matches: " << describe_summary(replayed) << note << "\n";
    Log::info("Replay: " + file.u8string() + " matches");
    return kMatches;
}
