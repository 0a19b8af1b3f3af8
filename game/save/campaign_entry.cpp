/*
 * Builds the home restaurant's entry, reading its target scores from win_targets on each call.
 */
#include "game/save/campaign_entry.h"

namespace restaurant_ids {

CampaignEntry home() {
    CampaignEntry entry;
    entry.id = kHome;
    entry.name = "Tavolune";
    for (std::size_t i = 0; i < win_targets::kCount; ++i)
        entry.targets[i] = win_targets::at(i).score;
    return entry;
}

}  // namespace restaurant_ids
