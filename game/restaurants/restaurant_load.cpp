#include "game/restaurants/restaurant_def.h"

RestaurantLoad load_restaurant(const std::string& folder, const std::string& id, bool players_own) {
    (void)folder;
    (void)id;
    (void)players_own;
    return {nullptr, "not read yet"};
}
