#pragma once

#include <string>

#include "game/restaurants/restaurant_def.h"

// The loader's two halves. Each throws a Refusal with the whole message at the first fault.
struct Refusal {
    std::string message;
};

// Fills the name, line, targets, plan and arrivals from restaurant.json's text; `file` names it
// in messages.
void read_restaurant_json(const std::string& text, const std::string& file, RestaurantDef& def);

// Checks the plan and the arrivals against the level read into `def.level`.
void check_restaurant_layout(const RestaurantDef& def, const std::string& json_file,
                             const std::string& level_file);
