/*
 * Turns a recording file into a scene that replays it: load_replay checks, reads and parses the
 * file, and make_replay_scene passes the result through a ReplayPlayer into a ServiceScene. A
 * failure at any stage leaves its reason in `problem` and a warning in the log.
 */
#include "game/service/replay_watch.h"

#include <system_error>
#include <utility>

#include "engine/log.h"
#include "game/save/bounded_read.h"
#include "game/service/replay_player.h"
#include "game/service/service_scene.h"

bool load_replay(const std::filesystem::path& file, Replay& out, std::string& problem) {
    std::error_code ec;
    std::string text;
    // With an error code exists does not throw; a failed query returns false and is reported as a
    // missing file.
    if (!std::filesystem::exists(file, ec)) {
        problem = "no such file " + file.u8string();
    } else if (!read_bounded(file, Replay::kMaxFileBytes, text, problem, "a recording")) {
        problem = "cannot read " + file.u8string() + " (" + problem + ")";
    } else if (replay_from_json(text, out, problem)) {
        return true;
    } else {
        problem = file.filename().u8string() + ": " + problem;
    }
    Log::warn("Replay: cannot be read: " + problem);
    return false;
}

std::shared_ptr<ServiceScene> make_replay_scene(const std::filesystem::path& file,
                                                std::string& problem) {
    Replay replay;
    if (!load_replay(file, replay, problem)) return nullptr;
    // Logged before the move below, which takes the frames out of `replay`.
    Log::info("Replay: watching " + file.u8string() + " (" + std::to_string(replay.frames.size()) +
              " frames, recorded " + replay.recorded + ")");
    // The player puts the recording's seed, win score and rules in force before the service is
    // built, and gives the game's own back when the service goes.
    auto player = std::make_unique<ReplayPlayer>(std::move(replay));
    auto scene = std::make_shared<ServiceScene>();
    scene->play_replay(std::move(player));
    return scene;
}
