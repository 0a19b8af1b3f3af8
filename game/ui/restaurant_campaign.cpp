/*
 * Turns the restaurant catalogue and the player's progress into cards, and puts a chosen
 * restaurant in force. campaign_cards reads the installed catalogue and the saved progress, wraps
 * the progress in a function giving the standing in one restaurant, and hands both to cards_of,
 * which does no reading of its own. play_restaurant then changes the play settings and, when the
 * restaurant really changes, the current rule book.
 */
#include "game/ui/restaurant_campaign.h"

#include "engine/log.h"
#include "game/common/win_targets.h"
#include "game/replay/replay_restaurant.h"
#include "game/rules/rule_book.h"
#include "game/save/progress.h"
#include "game/save/restaurant_rules.h"
#include "game/save/save_system.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/campaign_order.h"
#include "game/ui/rule_editor_style.h"

#include <cstddef>

namespace {

RestaurantCard card_of(const RestaurantDef& def, const RestaurantStanding& standing) {
    RestaurantCard card;
    card.id = def.id;
    card.name = def.name;
    card.line = def.line;
    card.players_own = def.players_own;
    card.targets = def.targets;
    card.stars = standing.stars;
    card.best = standing.best;
    card.state = standing.open ? RestaurantCard::State::Open : RestaurantCard::State::Locked;
    card.rows = level_rows(def.level);
    return card;
}

RestaurantCard refused_card(const RefusedRestaurant& refused) {
    RestaurantCard card;
    card.id = refused.id;
    card.name = refused.id;
    card.players_own = refused.players_own;
    card.state = RestaurantCard::State::Refused;
    card.note = refused.message;
    return card;
}

}  // namespace

std::vector<std::string> level_rows(const ParsedLevel& level) {
    std::vector<std::string> rows;
    if (!level.ok() || level.width <= 0) return rows;
    const std::size_t width = static_cast<std::size_t>(level.width);
    // Only full rows are taken: with width 3 and 7 characters, rows start at 0 and 3 and the last
    // character is left out.
    for (std::size_t at = 0; at + width <= level.chars.size(); at += width)
        rows.emplace_back(level.chars.begin() + static_cast<std::ptrdiff_t>(at),
                          level.chars.begin() + static_cast<std::ptrdiff_t>(at + width));
    return rows;
}

CampaignCards cards_of(const RestaurantCatalogue& catalogue, const StandingOf& standing,
                       const std::string& in_force, int target_in_force) {
    CampaignCards out;
    out.target_in_force = target_in_force;
    const RestaurantDef* previous = nullptr;
    for (const auto& def : catalogue.restaurants) {
        RestaurantCard card = card_of(*def, standing(*def));
        // The first restaurant has none before it, so its card gets no note even if it is locked.
        if (!card.playable() && previous) card.note = opened_by_text(previous->name);
        // The focus is an index into cards and stays 0 when in_force is not in the catalogue.
        if (def->id == in_force) out.focus = static_cast<int>(out.cards.size());
        out.cards.push_back(std::move(card));
        out.restaurants.push_back(def);
        previous = def.get();
    }
    for (const RefusedRestaurant& refused : catalogue.refused) {
        out.cards.push_back(refused_card(refused));
        // A null keeps restaurants in step with cards, so one index serves both.
        out.restaurants.push_back(nullptr);
    }
    // The restaurant in force may not be open to this save (a new save is in the house
    // restaurant until it chooses): then the first open one, where a new save starts.
    if (!out.cards.empty() && !out.cards[static_cast<std::size_t>(out.focus)].playable())
        for (std::size_t i = 0; i < out.cards.size(); ++i)
            if (out.cards[i].playable()) {
                // If no card is open, this is never reached and the focus stays where it was.
                out.focus = static_cast<int>(i);
                break;
            }
    return out;
}

CampaignCards campaign_cards(const PlaySettings& play) {
    const RestaurantCatalogue catalogue = installed_restaurants();
    // In the words of --restaurants, so the log reads the same whichever way it was found.
    for (const RefusedRestaurant& refused : catalogue.refused)
        Log::warn("Restaurant '" + refused.id + "' cannot be played: " + refused.message);
    const Progress progress = Progress::read(campaign_order(catalogue));
    // Holds progress and play by reference, which is enough because cards_of makes its calls
    // before it returns.
    const StandingOf standing = [&progress, &play](const RestaurantDef& def) {
        RestaurantStanding s;
        // A restaurant named explicitly in the settings counts as open even if progress has not
        // opened it.
        s.open = progress.is_open(def.id) ||
                 (play.restaurant_named && def.id == play.restaurant_id());
        const RestaurantProgress& won = progress.of(def.id);
        s.stars = won.stars;
        s.best = won.best.value_or(-1);
        return s;
    };
    const int target = win_targets::index_of_score(play.win_score, play.targets());
    return cards_of(catalogue, standing, play.restaurant_id(), target);
}

// The rule book holds the rules of the restaurant in force: staying there keeps them as they
// are (a save that failed still applies them), moving on reads the next one's.
std::string play_restaurant(PlaySettings& play,
                            const std::shared_ptr<const RestaurantDef>& restaurant) {
    // Both are read before use_restaurant changes what play reports; the id tells whether this is
    // a move, the name goes into the notice.
    const std::string left = play.restaurant_id();
    const std::string left_name = play.restaurant_name();
    play.use_restaurant(restaurant);
    // Cleared before the early returns, so a copy made on an earlier move is not reported again.
    play.rules_copied_from.clear();
    // Under an override, or when staying in the same restaurant, the current rule book is left
    // untouched.
    if (RuleBook::override_active() || play.restaurant_id() == left) return "";
    const restaurant_rules::Loaded loaded = restaurant_rules::load(play.restaurant_id(), left);
    RuleBook::current() = loaded.sets;
    if (loaded.copied_from.empty()) return "";
    play.rules_copied_from = left_name;
    return rule_editor::rules_copied_notice(left_name);
}
