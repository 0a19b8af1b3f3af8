#include "game/display/run_charts.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RunHistory, TakesOneSampleForEverySecondDue) {
    RunHistory h;
    h.sample(0.f, 5, 100);
    h.sample(2.5f, 7, 90);
    ASSERT_EQ(h.score.size(), 3u);
    EXPECT_EQ(h.score[0], 5.f);
    EXPECT_EQ(h.score[2], 7.f);
    EXPECT_EQ(h.reputation.size(), 3u);
}

// A clock a damaged recording drove past any service must neither hang the sampling (a float
// counter stops growing at 2^24) nor fill memory.
TEST(RunHistory, AClockPastAnyServiceStopsAtTheBound) {
    const float clocks[] = {1e30f, 1e9f, std::numeric_limits<float>::infinity()};
    for (const float t : clocks) {
        RunHistory h;
        h.sample(t, 1, 2);
        EXPECT_EQ(h.score.size(), static_cast<std::size_t>(RunHistory::kMaxSamples)) << t;
    }
    RunHistory h;
    h.sample(std::numeric_limits<float>::quiet_NaN(), 1, 2);
    h.sample(-1.f, 1, 2);
    EXPECT_TRUE(h.score.empty());
}

}  // namespace
