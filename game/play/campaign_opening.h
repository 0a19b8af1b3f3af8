#pragma once

#include <string>
#include <vector>

#include "game/save/campaign_entry.h"

class Progress;

// The restaurants of `order` that `after` opens and `before` did not: what a win just opened,
// by name, in the campaign's order.
std::vector<std::string> newly_opened(const std::vector<CampaignEntry>& order,
                                      const Progress& before, const Progress& after);

// "The Banquet Hall is now open.", "A and B are now open.", or "" for none.
std::string opened_text(const std::vector<std::string>& names);
