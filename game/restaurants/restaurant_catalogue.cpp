#include "game/restaurants/restaurant_catalogue.h"

std::shared_ptr<const RestaurantDef> RestaurantCatalogue::find(const std::string& id) const {
    for (const auto& def : restaurants)
        if (def->id == id) return def;
    return nullptr;
}

RestaurantCatalogue load_catalogue(const std::string& shipped_root,
                                   const std::string& player_root) {
    (void)shipped_root;
    (void)player_root;
    return {};
}
