/*
 * Answers what a run asks of the installed restaurants: which one an id means, how they are
 * listed, which were refused and where to carry on. The functions read the catalogue without
 * changing it and hand back texts, ids or a shared definition. Printing and stopping are left to
 * the caller. The small helpers above them keep the columns and error lines uniform.
 */
#include "game/restaurant_choice.h"

#include <algorithm>
#include <cstddef>

#include "game/common/utf8_text.h"
#include "game/common/win_targets.h"
#include "game/restaurants/restaurant_catalogue.h"
#include "game/restaurants/restaurant_def.h"

namespace {

constexpr std::size_t kColumnGap = 2;
constexpr const char* kYours = "(yours)";

// Characters, not bytes: a name such as "Café" lines up with the plain ones.
std::size_t shown_width(const std::string& text) {
    std::size_t width = 0;
    // Each step is at least one byte, so the loop ends even where char_length gives 0.
    for (std::size_t at = 0; at < text.size(); ++width)
        at += std::max<std::size_t>(1, utf8::char_length(text, at));
    return width;
}

std::string padded(const std::string& text, std::size_t width) {
    const std::size_t shown = shown_width(text);
    // The sizes are unsigned, so they are compared before subtracting; a text wider than `width`
    // comes back whole instead of asking for a huge run of spaces.
    return text + std::string(width > shown ? width - shown : 0, ' ');
}

std::string right_aligned(const std::string& text, std::size_t width) {
    // Measures bytes, as target_width in restaurants_listing does, so the two agree.
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string known_ids(const RestaurantCatalogue& installed) {
    std::string text;
    for (const auto& r : installed.restaurants) text += (text.empty() ? "" : ", ") + r->id;
    return text.empty() ? "none" : text;
}

const RefusedRestaurant* refusal_of(const RestaurantCatalogue& installed, const std::string& id) {
    for (const auto& refused : installed.refused)
        if (refused.id == id) return &refused;
    return nullptr;
}

}  // namespace

std::string choose_restaurant(const RestaurantCatalogue& installed, const std::string& id,
                              std::shared_ptr<const RestaurantDef>& out) {
    const std::string wanted = id.empty() ? kHomeRestaurantId : id;
    out = installed.find(wanted);
    if (out || id.empty()) return "";
    const std::string known = " (known: " + known_ids(installed) + ")";
    // A restaurant that is there but failed to load gets its own reason, so the player is not told
    // that it does not exist.
    if (const RefusedRestaurant* refused = refusal_of(installed, id))
        return "--restaurant: restaurant '" + id + "' cannot be played: " + refused->message +
               known;
    return "--restaurant: no restaurant '" + id + "'" + known;
}

std::string restaurants_listing(const RestaurantCatalogue& installed) {
    // The widths need a full pass before the first line is written. With the ids "cafe" and
    // "tavolune" id_width is 8, and each name starts after 8 + 2 = 10 characters.
    std::size_t id_width = 0;
    std::size_t name_width = 0;
    std::size_t target_width = 0;
    for (const auto& r : installed.restaurants) {
        id_width = std::max(id_width, shown_width(r->id));
        name_width = std::max(name_width, shown_width(r->name));
        for (int t : r->targets)
            target_width = std::max(target_width, win_targets::points_text(t).size());
    }
    std::string text;
    for (const auto& r : installed.restaurants) {
        std::string line =
            padded(r->id, id_width + kColumnGap) + padded(r->name, name_width + kColumnGap);
        for (std::size_t i = 0; i < r->targets.size(); ++i)
            line += (i ? " " : "") +
                    right_aligned(win_targets::points_text(r->targets[i]), target_width);
        if (r->players_own) line += std::string(kColumnGap, ' ') + kYours;
        text += line + "\n";
    }
    return text;
}

std::vector<std::string> refused_restaurants(const RestaurantCatalogue& installed) {
    std::vector<std::string> lines;
    for (const auto& refused : installed.refused)
        lines.push_back("Restaurant '" + refused.id + "' cannot be played: " + refused.message);
    return lines;
}

std::string restaurant_to_continue(const RestaurantCatalogue& installed,
                                   const std::vector<std::string>& played_newest_first) {
    // A restaurant played earlier may be gone by now, so the search goes on to older entries until
    // one is still installed.
    for (const std::string& id : played_newest_first)
        if (installed.find(id)) return id;
    return installed.restaurants.empty() ? std::string() : installed.restaurants.front()->id;
}
