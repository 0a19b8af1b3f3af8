#include "game/replay/replay_verify.h"

#include <string>
#include <utility>

#include "engine/log.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_load.h"
#include "game/replay/replay_recorder.h"
#include "game/service/service.h"
#include "game/service/service_outcome.h"

namespace {

constexpr int kMatches = 0;
constexpr int kDiverges = 1;
constexpr int kUnreadable = 2;

}  // namespace

int verify_replay(const std::filesystem::path& file, std::ostream& out) {
    Replay replay;
    std::string problem;
    if (!load_replay(file, replay, problem)) {
        out << "Replay cannot be read: " << problem << "\n";
        return kUnreadable;
    }
    ReplayPlayer player(std::move(replay));
    const Replay::Summary replayed = [&player] {
        Service service(player.config());
        service.start();
        while (!player.diverged() && player.step(service)) {
        }
        if (!player.diverged()) player.check_end(service);
        const Replay::Summary summary = summary_of(outcome_of(service));
        service.log_summary();
        return summary;
    }();
    const bool diverged = player.diverged();
    const std::string difference = player.difference();
    if (diverged) {
        out << "Replay diverges at " << difference << "\n";
        return kDiverges;
    }
    out << "Replay matches: " << describe_summary(replayed) << "\n";
    Log::info("Replay: " + file.u8string() + " matches");
    return kMatches;
}
