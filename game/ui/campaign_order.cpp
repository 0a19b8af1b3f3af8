/*
 * Turns the restaurant catalogue into the entries the save code reads, one per restaurant and in
 * the catalogue's order.
 */
#include "game/ui/campaign_order.h"

#include "game/save/save_system.h"

namespace {

constexpr const char* kPlayersFolder = "restaurants";

}  // namespace

CampaignEntry campaign_entry_of(const RestaurantDef& def) {
    return {def.id, def.name, def.targets, def.players_own};
}

std::vector<CampaignEntry> campaign_order(const RestaurantCatalogue& catalogue) {
    std::vector<CampaignEntry> order;
    for (const auto& def : catalogue.restaurants) order.push_back(campaign_entry_of(*def));
    return order;
}

std::vector<CampaignEntry> campaign_order() {
    // An empty save folder joined to the name would give a relative path, so that case passes an
    // empty string instead.
    const std::string players =
        SaveSystem::dir().empty() ? "" : (SaveSystem::dir() / kPlayersFolder).u8string();
    return campaign_order(load_catalogue(kShippedRestaurantsRoot, players));
}
