#include "game/play/play_settings.h"

#include <gtest/gtest.h>

#include "game/common/win_targets.h"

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
