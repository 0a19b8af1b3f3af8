#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/coach/coach_search.h"
#include "game/common/win_targets.h"
#include "game/evaluation/rule_lab.h"
#include "game/service/service_config.h"

// What the services played in the window start from: the command line's seed, win score and
// debug overlay, and the C library's seed, which each service hands on to the next so that a
// session's services differ while one `--seed` reproduces them all. The simulation never reads
// this; the screens that start a service turn it into the service's configuration.
struct PlaySettings {
    std::uint32_t seed_offset = 0;
    std::uint32_t c_seed = 0;
    // The win score in force: --win-score, else the player's chosen target, else (a run that
    // starts scripted) the service's own default until the player chooses.
    int win_score = ServiceConfig::kDefaultWinScore;
    // --win-score was given: the player's choice of target does not change it.
    bool win_score_fixed = false;
    bool start_debug = false;
    // A scripted run that still shows the first service's guide, when it is due.
    bool scripted_guide = false;
    // Services played in the window are recorded to the save folder.
    bool record_replays = false;
    // Services the rule editor's Coach may play (--coach-budget); 0 for its default.
    int coach_budget = 0;
    // Test hooks for the rule lab's trials: their size (0: the lab's own) and the seed whose
    // worker stops, so a trial can be caught while it runs (-1: none).
    int lab_services = 0;
    long long worker_stop_at_seed = -1;
    // The restaurant in force: --restaurant, else the home restaurant as the catalogue found it
    // (null only when it could not be loaded: the service then loads it by itself). Every
    // service, trial and search of the run plays it.
    std::shared_ptr<const RestaurantDef> restaurant;
    // The restaurant whose rules the one in force started from when it was first opened, until
    // the rule editor has said so; empty otherwise.
    std::string rules_copied_from;
    // --restaurant named the restaurant in force: it stays open for this run wherever the
    // campaign stands, as a player who asked for it by name expects.
    bool restaurant_named = false;

    static PlaySettings& current();
    // The restaurant in force's three targets, id and name (the home restaurant's when none is).
    win_targets::Scores targets() const;
    std::string restaurant_id() const;
    std::string restaurant_name() const;
    // Puts `def` in force, on the same target as before (the same index, its own score).
    void use_restaurant(std::shared_ptr<const RestaurantDef> def);
    // Puts target `index` in force, unless --win-score fixed the score.
    void use_target(int index);
    // What the rule lab plays its trials to: the highest target, so one trial tells them all.
    int trial_win_score() const;
    // The next windowed service: these values and the rules in force.
    ServiceConfig next_config() const;
    // The coach's search: `tuning`'s seeds and races, played to the win score in force (the
    // proposals' wins are those at that score) and, with --coach-budget, on that budget.
    CoachSettings coach_settings(CoachSettings tuning) const;
    // The rule lab's trials: the restaurant in force and the test hooks' size and stopping seed.
    rule_lab::TrialHooks lab_hooks() const;
};
