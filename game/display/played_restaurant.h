#pragma once

#include "game/common/win_targets.h"
#include "game/service/service_config.h"

#include <string>

struct RestaurantDef;

// The restaurant a service plays, as the screens around it name it: the configuration's, else
// the home restaurant; null only when even that cannot be read (the service then fails itself).
const RestaurantDef* played_restaurant(const ServiceConfig& config);
// Its three targets (the house's without one) and its name ("" without one).
win_targets::Scores played_targets(const ServiceConfig& config);
std::string played_name(const ServiceConfig& config);
