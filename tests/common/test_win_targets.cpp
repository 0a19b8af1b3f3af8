#include "game/common/win_targets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WinTargets, EasiestFirstWithTheServiceDefaultOnTop) {
    const auto& all = win_targets::all();
    // Strictly less also rules out two targets with one score, which index_of_score could not tell
    // apart.
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].score, all[i].score);
    EXPECT_EQ(all.back().score, 5000);
    EXPECT_STREQ(win_targets::at(win_targets::kDefault).name, "Standard");
}

TEST(WinTargets, NamesAndScoresFindTheirTargetAndNothingElse) {
    EXPECT_EQ(win_targets::index_of_name("relaxed"), 0);
    EXPECT_EQ(win_targets::index_of_name("EXPERT"), 2);
    EXPECT_EQ(win_targets::index_of_name("expert "), -1);
    EXPECT_EQ(win_targets::index_of_name(""), -1);
    for (std::size_t i = 0; i < win_targets::kCount; ++i) {
        EXPECT_EQ(win_targets::index_of_score(win_targets::at(i).score), static_cast<int>(i));
        EXPECT_EQ(win_targets::index_of_name(win_targets::lower_name(i)), static_cast<int>(i));
    }
    EXPECT_EQ(win_targets::index_of_score(400), -1);
}

// A peak exactly at a target's score wins it; one point short does not.
TEST(WinTargets, PeaksCountAsWinsAtEveryTargetTheyReach) {
    const int relaxed = win_targets::at(0).score;
    const int standard = win_targets::at(1).score;
    // The five peaks from relaxed to 7000 reach the first target, the last three of those also
    // reach Standard, and 5000 and 7000 reach Expert, giving 5, 3, 2. A peak thus counts once for
    // each target it reaches, and -20 counts for none.
    const std::vector<int> peaks = {relaxed - 1, relaxed, standard - 1, standard, 5000, 7000, -20};
    EXPECT_EQ(win_targets::wins_by_target(peaks), (std::array<int, 3>{5, 3, 2}));
    EXPECT_EQ(win_targets::wins_line({31, 4, 0}, 40, 5000),
              "Relaxed 31 of 40 . Standard 4 of 40 . Expert 0 of 40");
    // Played to a lower score, the services stop there: the targets above are not told.
    EXPECT_EQ(win_targets::wins_line({2, 0, 0}, 2, relaxed),
              "Relaxed 2 of 2 . Standard untold . Expert untold");
}

// Every text naming the win score names the target when the score is one.
TEST(WinTargets, TextsNameTheTargetInForce) {
    const std::string standard = win_targets::points_text(win_targets::at(1).score);
    EXPECT_EQ(win_targets::reach_text(win_targets::at(1).score),
              "Standard target: reach " + standard + " points to win.");
    EXPECT_EQ(win_targets::reach_text(400), "Reach 400 points to win.");
    EXPECT_EQ(win_targets::win_at_text(5000), "Win at 5,000 points (Expert).");
    EXPECT_EQ(win_targets::win_at_text(12345), "Win at 12,345 points.");
    EXPECT_EQ(win_targets::label_of_score(5000), "5,000 (Expert)");
    EXPECT_EQ(win_targets::label_of_score(400), "400");
    EXPECT_EQ(win_targets::points_text(-1234567), "-1,234,567");
    EXPECT_EQ(win_targets::points_text(999), "999");
}

// Another restaurant's scores keep the names and move every text and count with them; the
// house scores are no longer targets there.
TEST(WinTargets, ARestaurantsOwnScoresNameItsTargets) {
    const win_targets::Scores cafe = {1800, 2600, 4100};
    EXPECT_EQ(win_targets::at(0, cafe).score, 1800);
    EXPECT_STREQ(win_targets::at(2, cafe).name, "Expert");
    EXPECT_EQ(win_targets::index_of_score(2600, cafe), 1);
    EXPECT_EQ(win_targets::index_of_score(3250, cafe), -1);
    EXPECT_EQ(win_targets::reach_text(1800, cafe), "Relaxed target: reach 1,800 points to win.");
    EXPECT_EQ(win_targets::reach_text(2250, cafe), "Reach 2,250 points to win.");
    EXPECT_EQ(win_targets::win_at_text(4100, cafe), "Win at 4,100 points (Expert).");
    EXPECT_EQ(win_targets::label_of_score(2600, cafe), "2,600 (Standard)");
    EXPECT_EQ(win_targets::wins_by_target({1799, 1800, 2600, 4100}, cafe),
              (std::array<int, 3>{3, 2, 1}));
    EXPECT_EQ(win_targets::wins_line({3, 2, 1}, 4, 2600, cafe),
              "Relaxed 3 of 4 . Standard 2 of 4 . Expert untold");
    // The house scores are the targets of every text that names none.
    EXPECT_EQ(win_targets::house_scores(), (win_targets::Scores{2250, 3250, 5000}));
    EXPECT_EQ(win_targets::reach_text(3250, win_targets::house_scores()),
              win_targets::reach_text(3250));
}

}  // namespace
