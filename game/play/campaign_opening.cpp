/*
 * Compares two snapshots of campaign progress to find which restaurants changed from closed to
 * open, then joins their names into one sentence.
 */
#include "game/play/campaign_opening.h"

#include "game/save/progress.h"

std::vector<std::string> newly_opened(const std::vector<CampaignEntry>& order,
                                      const Progress& before, const Progress& after) {
    std::vector<std::string> names;
    for (const CampaignEntry& r : order)
        if (!before.is_open(r.id) && after.is_open(r.id)) names.push_back(r.name);
    return names;
}

std::string opened_text(const std::vector<std::string>& names) {
    if (names.empty()) return "";
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Only the last name is joined by "and", with no comma before it: three names give "A, B
        // and C".
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text + (names.size() == 1 ? " is now open." : " are now open.");
}
