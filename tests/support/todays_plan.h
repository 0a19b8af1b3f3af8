#pragma once

#include "game/restaurants/restaurant_plan.h"

// Tavolune's plan, which a floor made without a restaurant plays: where the tests' staff, guests
// and Manager stand.
inline const RestaurantPlan& todays_plan() {
    static const RestaurantPlan plan;
    return plan;
}
