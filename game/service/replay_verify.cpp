#include "game/service/replay_verify.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/log.h"
#include "game/service/replay_player.h"
#include "game/service/replay_watch.h"
#include "game/service/service_scene.h"

namespace {

constexpr int kMatches = 0;
constexpr int kDiverges = 1;
constexpr int kUnreadable = 2;

Replay::Summary summary_of(const ServiceScene& scene, const Replay::Summary& recorded) {
    Replay::Summary s;
    s.ended = scene.has_ended();
    s.reason = s.ended ? scene.director->reason : recorded.reason;
    s.score = scene.points.score;
    s.reputation = scene.points.reputation;
    s.served = scene.points.served;
    s.walkouts = scene.points.walkouts;
    s.time = scene.time;
    return s;
}

}  // namespace

int verify_replay(const std::filesystem::path& file, std::ostream& out) {
    Replay replay;
    std::string problem;
    if (!load_replay(file, replay, problem)) {
        out << "Replay cannot be read: " << problem << "\n";
        return kUnreadable;
    }
    const Replay::Summary recorded = replay.summary;
    // The player puts the recording's seed in force, which the service takes when it is made.
    auto playing = std::make_unique<ReplayPlayer>(std::move(replay));
    auto scene = std::make_shared<ServiceScene>(false);
    scene->play_replay(std::move(playing));
    scene->load();
    ReplayPlayer& player = *scene->replay();
    while (!player.diverged() && player.step(*scene)) {
    }
    if (!player.diverged()) player.check_end(*scene);
    const Replay::Summary replayed = summary_of(*scene, recorded);
    const bool diverged = player.diverged();
    const std::string difference = player.difference();
    scene->unload();
    if (diverged) {
        out << "Replay diverges at " << difference << "\n";
        return kDiverges;
    }
    out << "Replay matches: " << describe_summary(replayed) << "\n";
    Log::info("Replay: " + file.u8string() + " matches");
    return kMatches;
}
