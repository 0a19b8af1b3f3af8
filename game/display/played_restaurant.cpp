/*
 * Finds the restaurant definition a service uses and reads its targets and name, with a fallback
 * when there is none.
 */
#include "game/display/played_restaurant.h"

#include "game/restaurants/restaurant_def.h"

const RestaurantDef* played_restaurant(const ServiceConfig& config) {
    if (config.restaurant) return config.restaurant.get();
    // Only a thrown std::string counts as no restaurant; other exceptions pass on.
    try {
        return home_restaurant().get();
    } catch (const std::string&) {
        return nullptr;
    }
}

win_targets::Scores played_targets(const ServiceConfig& config) {
    const RestaurantDef* def = played_restaurant(config);
    return def ? def->targets : win_targets::house_scores();
}

std::string played_name(const ServiceConfig& config) {
    const RestaurantDef* def = played_restaurant(config);
    return def ? def->name : std::string();
}
