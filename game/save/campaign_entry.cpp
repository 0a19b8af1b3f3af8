#include "game/save/campaign_entry.h"

namespace restaurant_ids {

namespace {

bool is_lower_letter(char c) { return c >= 'a' && c <= 'z'; }
bool is_id_char(char c) { return is_lower_letter(c) || (c >= '0' && c <= '9') || c == '-'; }

}  // namespace

bool is_valid(const std::string& id) {
    if (id.empty() || id.size() > kMaxLength || !is_lower_letter(id.front())) return false;
    for (const char c : id)
        if (!is_id_char(c)) return false;
    return true;
}

CampaignEntry home() {
    CampaignEntry entry;
    entry.id = kHome;
    entry.name = "Tavolune";
    for (std::size_t i = 0; i < win_targets::kCount; ++i)
        entry.targets[i] = win_targets::at(i).score;
    return entry;
}

}  // namespace restaurant_ids
