/*
 * Loads one restaurant from its folder in a fixed order: id, restaurant.json, level.txt, then the
 * check of one against the other. The first Refusal ends the load and becomes the result's
 * message.
 */
#include <filesystem>

#include "game/restaurants/restaurant_def.h"
#include "game/restaurants/restaurant_read.h"
#include "game/save/bounded_read.h"

namespace {

// Far more than a 32 x 18 floor or any hand-written restaurant.json needs.
constexpr std::size_t kMostFileBytes = 256 * 1024;

std::string read_file(const std::string& path) {
    std::string bytes;
    std::string problem;
    if (!read_bounded(path, kMostFileBytes, bytes, problem, "a restaurant file")) {
        throw Refusal{path + ": cannot be read (" + problem + ")"};
    }
    return bytes;
}

}  // namespace

RestaurantLoad load_restaurant(const std::string& folder, const std::string& id, bool players_own) {
    auto def = std::make_shared<RestaurantDef>();
    def->id = id;
    def->folder = folder;
    def->players_own = players_own;
    const std::string json_file = folder + "/restaurant.json";
    try {
        // Checked inside the try and before either file is opened, so a bad id comes back as a
        // message like other refusals.
        if (!is_restaurant_id(id)) {
            throw Refusal{folder + ": \"" + id +
                          "\" is not a restaurant id (1 to 32 of a-z, 0-9 and '-', starting "
                          "with a letter)"};
        }
        read_restaurant_json(read_file(json_file), json_file, *def);
        def->level = LevelSystem::parse(read_file(def->level_path()));
        // Comes last because it compares the plan and arrivals with the parsed level.
        check_restaurant_layout(*def, json_file, def->level_path());
    } catch (const Refusal& refusal) {
        // The partly filled definition is dropped here, so callers get a whole one or none.
        return {nullptr, refusal.message};
    }
    return {def, ""};
}
