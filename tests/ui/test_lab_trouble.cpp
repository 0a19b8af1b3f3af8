#include "game/ui/lab_trouble.h"

#include <gtest/gtest.h>

namespace {

// The lab's columns give every other figure per service, so its trouble lines do too: a total
// over forty services printed beside them ("Walkouts at a table 178 (-15130)") reads as forty
// times the trouble.
TEST(LabTrouble, EveryFigureIsPerService) {
    EvaluationSummary s;
    s.services = 40;
    s.mean_served = 24.125;
    s.mean_walkouts = 4.45;
    s.idle_alerts[static_cast<std::size_t>(TaskType::SEAT)] = 83;
    s.lost_points.causes[static_cast<std::size_t>(LossCause::TableWalkouts)] = {178, 15130.0};
    s.lost_points.causes[static_cast<std::size_t>(LossCause::LateFood)] = {60, 2400.0};
    const std::vector<std::string> lines = lab_trouble_lines(s);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Per service: served 24.1 . walkouts 4.5");
    EXPECT_EQ(lines[1], "Idle alerts per service: Host Seat group 2.1");
    EXPECT_EQ(lines[2],
              "Lost most per service: Walkouts at a table 4.5 (-378 points), Late food 1.5 (-60 "
              "points)");

    const EvaluationSummary quiet;
    const std::vector<std::string> none = lab_trouble_lines(quiet);
    EXPECT_EQ(none[1], "Idle alerts per service: none");
    EXPECT_EQ(none[2], "Lost most per service: none");
}

}  // namespace
