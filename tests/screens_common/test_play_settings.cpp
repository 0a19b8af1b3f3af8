#include "game/screens_common/play_settings.h"

#include <gtest/gtest.h>

#include "game/common/win_targets.h"
#include "game/restaurants/restaurant_def.h"

namespace {

// The choice of target reaches the next windowed service, unless --win-score fixed the score;
// the rule lab always plays to the top target so one trial tells them all.
TEST(PlaySettings, TheChosenTargetIsInForceUnlessTheCommandLineFixedTheScore) {
    PlaySettings play;
    play.use_target(0);
    EXPECT_EQ(play.next_config().win_score, win_targets::at(0).score);
    EXPECT_EQ(play.trial_win_score(), 5000);
    play.use_target(2);
    EXPECT_EQ(play.next_config().win_score, 5000);

    PlaySettings fixed;
    fixed.win_score = 400;
    fixed.win_score_fixed = true;
    fixed.use_target(0);
    EXPECT_EQ(fixed.next_config().win_score, 400);
    EXPECT_EQ(fixed.trial_win_score(), 400);
}

}  // namespace

namespace {

// The coach plays to the win score in force, whichever way it came: each target chosen on the
// menu, or --win-score over any choice; its own tuning (seeds, races) stays as the caller set it.
TEST(PlaySettings, TheCoachPlaysToTheWinScoreInForce) {
    const struct {
        const char* name;
        int fixed_score;  // --win-score, or 0
        int chosen;       // the target chosen on the menu
        int expected;
    } cases[] = {
        {"Relaxed", 0, 0, win_targets::at(0).score},  {"Standard", 0, 1, win_targets::at(1).score},
        {"Expert", 0, 2, win_targets::at(2).score},   {"--win-score 1 over Relaxed", 1, 0, 1},
        {"--win-score 800 over Expert", 800, 2, 800},
    };
    CoachSettings tuning;
    tuning.holdout_services = 8;
    for (const auto& c : cases) {
        PlaySettings play;
        if (c.fixed_score > 0) {
            play.win_score = c.fixed_score;
            play.win_score_fixed = true;
        }
        play.use_target(c.chosen);
        const CoachSettings s = play.coach_settings(tuning);
        EXPECT_EQ(s.win_score, c.expected) << c.name;
        EXPECT_EQ(s.budget, CoachSettings{}.budget) << c.name;
        EXPECT_EQ(s.holdout_services, 8) << c.name;
    }
    PlaySettings budgeted;
    budgeted.coach_budget = 100;
    EXPECT_EQ(budgeted.coach_settings(tuning).budget, 100) << "--coach-budget";
}

}  // namespace

namespace {

// The restaurant in force reaches everything that plays a service for the window: the next
// service, the editor's Coach and the rule lab's trials.
TEST(PlaySettings, EveryServiceOfTheRunPlaysTheRestaurantInForce) {
    auto cafe = std::make_shared<RestaurantDef>();
    cafe->id = "cafe";
    PlaySettings play;
    play.restaurant = cafe;
    play.lab_services = 6;
    play.worker_stop_at_seed = 3;
    EXPECT_EQ(play.next_config().restaurant, cafe);
    EXPECT_EQ(play.coach_settings(CoachSettings{}).restaurant, cafe);
    const rule_lab::TrialHooks hooks = play.lab_hooks();
    EXPECT_EQ(hooks.restaurant, cafe);
    EXPECT_EQ(hooks.services, 6);
    EXPECT_EQ(hooks.stop_at_seed, 3);
    EXPECT_EQ(PlaySettings{}.lab_hooks().services, rule_lab::kServices);
}

}  // namespace

namespace {

// A restaurant's own targets: choosing a target there plays to its score, moving to another
// restaurant keeps the target chosen on the new scores, and --win-score holds through both.
TEST(PlaySettings, TheTargetInForceIsTheRestaurantsOwn) {
    auto cafe = std::make_shared<RestaurantDef>();
    cafe->id = "cafe";
    cafe->name = "Little Cafe";
    cafe->targets = {1800, 2600, 4100};
    PlaySettings play;
    EXPECT_EQ(play.restaurant_id(), "tavolune");
    EXPECT_EQ(play.restaurant_name(), "Tavolune");
    play.use_target(1);
    play.use_restaurant(cafe);
    EXPECT_EQ(play.win_score, 2600);
    EXPECT_EQ(play.restaurant_name(), "Little Cafe");
    EXPECT_EQ(play.trial_win_score(), 4100);
    play.use_target(0);
    EXPECT_EQ(play.next_config().win_score, 1800);
    play.use_restaurant(nullptr);
    EXPECT_EQ(play.win_score, win_targets::at(0).score);

    PlaySettings fixed;
    fixed.win_score = 400;
    fixed.win_score_fixed = true;
    fixed.use_restaurant(cafe);
    EXPECT_EQ(fixed.win_score, 400);
    EXPECT_EQ(fixed.trial_win_score(), 400);
}

}  // namespace
