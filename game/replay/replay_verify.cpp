/*
 * Plays a recording against a fresh service with no window and turns the result into one line of
 * text and a return code. Reading the file and checking its restaurant come first, and a failure
 * in either returns before a service is built. The player then supplies the service's
 * configuration and drives it until the two diverge or step() returns false. The verdict is read
 * from the player, while the printed summary comes from the service's own outcome.
 */
#include "game/replay/replay_verify.h"

#include <string>
#include <utility>

#include "engine/log.h"
#include "game/replay/replay_load.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_restaurant.h"
#include "game/service/service.h"
#include "game/service/service_outcome.h"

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

int verify_replay(const std::filesystem::path& file, std::ostream& out,
                  const std::string& expected_restaurant) {
    Replay replay;
    std::string problem;
    if (!read_replay(file, replay, problem)) {
        out << "Replay cannot be read: " << problem << "\n";
        return kUnreadable;
    }
    problem = replay_restaurant_problem(file, replay, expected_restaurant);
    if (!problem.empty()) {
        out << "Replay cannot be played: " << problem << "\n";
        return kUnreadable;
    }
    // Taken before the move below, after which the contents of `replay` can no longer be relied
    // on.
    const std::string note = version_note(replay);
    ReplayPlayer player(std::move(replay));
    // The lambda bounds the service's life: it is destroyed on return, and the summary is what is
    // kept of it.
    const Replay::Summary replayed = [&player] {
        Service service(player.config());
        service.start();
        while (!player.diverged() && player.step(service)) {
        }
        // The end is compared only when the steps agreed.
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
    out << "Replay matches: " << describe_summary(replayed) << note << "\n";
    Log::info("Replay: " + file.u8string() + " matches");
    return kMatches;
}
