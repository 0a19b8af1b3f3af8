#include "game/replay/replay_load.h"

#include <system_error>
#include <utility>

#include "engine/log.h"
#include "game/replay/replay_restaurant.h"
#include "game/restaurants/restaurant_catalogue.h"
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
    // Recordings that name no restaurant need no catalogue: they play as they always have.
    if (out.restaurant.empty()) return true;
    problem = place_replay(out, installed_restaurants(), file.filename().u8string());
    if (problem.empty()) return true;
    Log::warn("Replay: cannot be played: " + problem);
    return false;
}
