/*
 * Turns a recording's file into a Replay through a chain of checks (existence, bounded read,
 * JSON), where the first failure fills `problem`; loading then also needs the recording's
 * restaurant to be found.
 */
#include "game/replay/replay_load.h"

#include <system_error>
#include <utility>

#include "engine/log.h"
#include "game/replay/replay_restaurant.h"
#include "game/save/bounded_read.h"

bool read_replay(const std::filesystem::path& file, Replay& out, std::string& problem) {
    std::error_code ec;
    std::string text;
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

bool load_replay(const std::filesystem::path& file, Replay& out, std::string& problem) {
    if (!read_replay(file, out, problem)) return false;
    // An empty text means success here, so this also clears whatever `problem` held before the
    // call.
    problem = replay_restaurant_problem(file, out, "");
    return problem.empty();
}
