/*
 * Loads a recording and wraps it in a ServiceScene driven by a ReplayPlayer; a failed load gives
 * null.
 */
#include "game/play/replay_scene.h"

#include <utility>

#include "engine/log.h"
#include "game/play/service_scene.h"
#include "game/replay/replay_load.h"
#include "game/replay/replay_player.h"

std::shared_ptr<ServiceScene> make_replay_scene(Screens screens, const std::filesystem::path& file,
                                                std::string& problem) {
    Replay replay;
    if (!load_replay(file, replay, problem)) return nullptr;
    // Logged before the replay is moved into the player, after which its frames can't be counted
    // here.
    Log::info("Replay: watching " + file.u8string() + " (" + std::to_string(replay.frames.size()) +
              " frames, recorded " + replay.recorded + ")");
    // The service is made from the recording's own seed, win score and rules.
    auto scene = std::make_shared<ServiceScene>(std::move(screens),
                                                std::make_unique<ReplayPlayer>(std::move(replay)));
    // The bare file name, without its folder, ends up in the result's watched_file.
    scene->set_watched_file(file.filename().u8string());
    return scene;
}
