/*
 * Turns the run's settings into the starting values for services, coach searches and lab trials.
 * Each builder takes the restaurant in force at the call, so a later use_restaurant does not alter
 * a configuration already made. With no restaurant set, the lookups fall back to house scores and
 * the home id and name.
 */
#include "game/screens_common/play_settings.h"

#include "game/common/win_targets.h"
#include "game/restaurants/restaurant_def.h"
#include "game/rules/rule_book.h"
#include "game/save/campaign_entry.h"

#include <utility>

PlaySettings& PlaySettings::current() {
    static PlaySettings settings;
    return settings;
}

win_targets::Scores PlaySettings::targets() const {
    return restaurant ? restaurant->targets : win_targets::house_scores();
}

std::string PlaySettings::restaurant_id() const {
    return restaurant ? restaurant->id : std::string(kHomeRestaurantId);
}

std::string PlaySettings::restaurant_name() const {
    return restaurant ? restaurant->name : restaurant_ids::home().name;
}

void PlaySettings::use_target(int index) {
    if (!win_score_fixed)
        win_score = win_targets::at(static_cast<std::size_t>(index), targets()).score;
}

void PlaySettings::use_restaurant(std::shared_ptr<const RestaurantDef> def) {
    // Looked up before the swap, because targets() reads the restaurant in force: a score at index
    // 1 of the old list becomes the new list's score at index 1.
    const int target = win_targets::index_of_score(win_score, targets());
    restaurant = std::move(def);
    // A negative index means no target matched, and win_score stays.
    if (target >= 0) use_target(target);
}

int PlaySettings::trial_win_score() const { return win_score_fixed ? win_score : targets().back(); }

ServiceConfig PlaySettings::next_config() const {
    ServiceConfig config;
    config.seed_offset = seed_offset;
    config.c_seed = c_seed;
    config.win_score = win_score;
    config.rules = RuleBook::current();
    config.restaurant = restaurant;
    return config;
}

CoachSettings PlaySettings::coach_settings(CoachSettings tuning) const {
    tuning.win_score = win_score;
    // Zero or less keeps the budget passed in with tuning.
    if (coach_budget > 0) tuning.budget = coach_budget;
    tuning.restaurant = restaurant;
    return tuning;
}

rule_lab::TrialHooks PlaySettings::lab_hooks() const {
    rule_lab::TrialHooks hooks;
    if (lab_services > 0) hooks.services = lab_services;
    hooks.stop_at_seed = worker_stop_at_seed;
    hooks.restaurant = restaurant;
    return hooks;
}
