/*
 * Maps a restaurant id to its rules file and loads or saves the rule sets there. `path` is the
 * gate: it gives an empty path for an invalid id, on which `load` falls back to the defaults and
 * `save` refuses. A restaurant without a file starts from a saved copy of the rules of the one
 * just left.
 */
#include "game/save/restaurant_rules.h"

#include "engine/log.h"
#include "game/save/campaign_entry.h"
#include "game/save/save_system.h"

#include <system_error>

namespace restaurant_rules {

namespace {

constexpr const char* kPrefix = "Rules: ";
constexpr const char* kFilePrefix = "rules-";
constexpr const char* kFileSuffix = ".json";

// Anything standing under the name counts, a folder or a pipe too: the loader deals with what
// it cannot read, and a copy must never be written over it.
bool has_own_file(const std::filesystem::path& file) {
    std::error_code ec;
    // The link itself is examined, so a dangling one counts as present, as does a status that
    // cannot be determined.
    return std::filesystem::symlink_status(file, ec).type() !=
           std::filesystem::file_type::not_found;
}

}  // namespace

std::filesystem::path path(const std::string& restaurant) {
    if (!is_restaurant_id(restaurant)) return {};
    if (restaurant == restaurant_ids::kHome) return SaveSystem::rules_path();
    return SaveSystem::dir() / (kFilePrefix + restaurant + kFileSuffix);
}

Loaded load(const std::string& restaurant, const std::string& left) {
    const std::filesystem::path file = path(restaurant);
    if (file.empty()) {
        Log::warn(kPrefix + std::string("'") + restaurant +
                  "' is no restaurant id, using the house defaults");
        return {default_rule_sets(), ""};
    }
    if (has_own_file(file) || left == restaurant || path(left).empty())
        return {SaveSystem::load_rules(file), ""};
    // `left` is reported back only on this path, so a caller can tell copied rules from loaded
    // ones.
    Loaded copied{load(left, "").sets, left};
    Log::info(kPrefix + restaurant + " has no rules of its own yet: starting from " + left + "'s");
    save(restaurant, copied.sets);
    return copied;
}

bool save(const std::string& restaurant, const RuleSets& sets) {
    const std::filesystem::path file = path(restaurant);
    if (file.empty()) {
        Log::warn(kPrefix + std::string("'") + restaurant + "' is no restaurant id, not saved");
        return false;
    }
    return SaveSystem::save_rules(file, sets);
}

}  // namespace restaurant_rules
