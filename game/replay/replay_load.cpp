#include "game/replay/replay_load.h"

#include <system_error>
#include <utility>

#include "engine/log.h"
#include "game/save/save_system.h"

bool load_replay(const std::filesystem::path& file, Replay& out, std::string& problem) {
    std::error_code ec;
    std::string text;
    if (!std::filesystem::exists(file, ec)) {
        problem = "no such file " + file.u8string();
    } else if (!SaveSystem::read_file(file, text, problem)) {
        problem = "cannot read " + file.u8string() + " (" + problem + ")";
    } else if (replay_from_json(text, out, problem)) {
        return true;
    } else {
        problem = file.filename().u8string() + ": " + problem;
    }
    Log::warn("Replay: cannot be read: " + problem);
    return false;
}
