/*
 * Builds the catalogue from the shipped folder and the player's folder, and keeps a reason for
 * what could not be used. The campaign file gives the order in which shipped restaurants load; the
 * player's folders follow by name. Loading goes through add(), which files the result under
 * restaurants or refused, so one bad folder does not stop the others. Repeated campaign ids and
 * player folders with a shipped id are turned away before loading, which keeps ids unique for
 * find().
 */
#include "game/restaurants/restaurant_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "game/restaurants/json_fields.h"
#include "game/restaurants/restaurant_read.h"
#include "game/save/bounded_read.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMostCampaignBytes = 64 * 1024;
constexpr std::size_t kMostInCampaign = 64;

// The campaign's ids, in order. What cannot be read is listed as refused; an unreadable file
// leaves Tavolune alone in the campaign, so there is always something to play.
std::vector<std::string> campaign_order(const std::string& root,
                                        std::vector<RefusedRestaurant>& refused) {
    const std::string file = root + "/campaign.json";
    const auto refuse = [&](const std::string& message) {
        // The empty id marks trouble with the campaign file itself, not with one restaurant.
        refused.push_back({"", root, false, message});
    };
    std::string text;
    std::string problem;
    if (!read_bounded(file, kMostCampaignBytes, text, problem, "the campaign file")) {
        refuse(file + ": cannot be read (" + problem + ")");
        return {kHomeRestaurantId};
    }
    std::vector<std::string> order;
    try {
        const json::Json doc = json::parse_document(text);
        const JsonFields fields(file);
        if (!doc.is(json::Json::Object)) throw Refusal{file + ": must hold one object {...}"};
        fields.only(doc, "", {"order"});
        const json::Json& list =
            fields.list(fields.need(doc, "", "order"), "order", 1, kMostInCampaign);
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const std::string path = JsonFields::item_path("order", i);
            // An entry that is not a text throws, and the handler below then drops the whole
            // order, including ids already collected. The faults handled next cost only the entry
            // itself: "tavolune", "tavolune", "banquet" still gives tavolune and banquet, with one
            // refusal.
            const std::string id = fields.text(list.items[i], path, kMostInCampaign);
            if (!is_restaurant_id(id)) {
                refuse(file + ": \"" + path + "\" " + json::quote(id) + " is not a restaurant id");
            } else if (std::find(order.begin(), order.end(), id) != order.end()) {
                refuse(file + ": \"" + path + "\" names " + json::quote(id) + " a second time");
            } else {
                order.push_back(id);
            }
        }
    } catch (const json::ParseError& e) {
        refuse(JsonFields::parse_failure(text, file, e.message));
        return {kHomeRestaurantId};
    } catch (const Refusal& r) {
        refuse(r.message);
        return {kHomeRestaurantId};
    }
    return order;
}

// The player's folders by name; anything that is not a folder is not a restaurant.
std::vector<std::string> player_folders(const std::string& root) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code a missing folder simply counts as no folder, where the other overload
    // could throw.
    if (root.empty() || !fs::is_directory(root, ec)) return names;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, ec)) {
        // Kept apart from the iterator's code, so an entry whose kind cannot be read is passed
        // over without marking the walk as failed.
        std::error_code kind;
        if (entry.is_directory(kind)) names.push_back(entry.path().filename().string());
    }
    // A directory is walked in no specified order; sorting gives the same catalogue on every
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

void add(RestaurantCatalogue& catalogue, const std::string& folder, const std::string& id,
         bool players_own) {
    RestaurantLoad load = load_restaurant(folder, id, players_own);
    if (load) {
        catalogue.restaurants.push_back(load.def);
    } else {
        catalogue.refused.push_back({id, folder, players_own, load.message});
    }
}

}  // namespace

std::shared_ptr<const RestaurantDef> RestaurantCatalogue::find(const std::string& id) const {
    for (const auto& def : restaurants)
        if (def->id == id) return def;
    return nullptr;
}

RestaurantCatalogue load_catalogue(const std::string& shipped_root,
                                   const std::string& player_root) {
    RestaurantCatalogue catalogue;
    // The refusals go straight into the catalogue, so those about the campaign file stand before
    // those of single folders.
    const std::vector<std::string> order = campaign_order(shipped_root, catalogue.refused);
    for (const std::string& id : order) add(catalogue, shipped_root + "/" + id, id, false);
    // A shipped folder the campaign leaves out still keeps its id from the player.
    std::set<std::string> shipped(order.begin(), order.end());
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped_root, ec))
        if (entry.is_directory(ec)) shipped.insert(entry.path().filename().string());
    for (const std::string& id : player_folders(player_root)) {
        const std::string folder = player_root + "/" + id;
        // Tested before loading, so a player's folder cannot replace a shipped restaurant, even
        // one that was itself refused.
        if (shipped.count(id) > 0) {
            catalogue.refused.push_back(
                {id, folder, true,
                 folder + ": \"" + id + "\" is the id of a restaurant the game ships"});
        } else {
            add(catalogue, folder, id, true);
        }
    }
    return catalogue;
}
