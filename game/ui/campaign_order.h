#pragma once

#include "game/restaurants/restaurant_catalogue.h"
#include "game/save/campaign_entry.h"

#include <vector>

// One restaurant as the save files know it.
CampaignEntry campaign_entry_of(const RestaurantDef& def);

// The catalogue's restaurants in the campaign's order, as the save files know them: what the
// progress and the high-score tables are read with.
std::vector<CampaignEntry> campaign_order(const RestaurantCatalogue& catalogue);

// The same for the restaurants there are now: the shipped ones and the save folder's own.
std::vector<CampaignEntry> campaign_order();
