#include "game/evaluation/headless_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/evaluation/evaluation.h"
#include "game/rules/test_rule_sets.h"
#include "game/service/service.h"

namespace {

constexpr float kStep = 1.f / 60.f;
constexpr float kLongest = 3600.f;
constexpr int kWinScore = 5000;

RuleSets preset(const std::string& name) {
    RuleSets sets;
    for (Role role : staff_roles) {
        EXPECT_TRUE(test_rule_set(name, role, sets[staff_role_index(role)])) << name;
    }
    return sets;
}

struct PresetCase {
    const char* preset;
    std::uint32_t seed;
    const char* line;
};

class PresetOutcome : public ::testing::TestWithParam<PresetCase> {};

// Each preset's services end exactly as they always have: any change to the simulation, the
// rules or the random source shows here first.
TEST_P(PresetOutcome, EndsAsRecorded) {
    const PresetCase& c = GetParam();
    const ServiceOutcome o =
        play_headless_service(c.seed, kStep, kLongest, kWinScore, preset(c.preset));
    EXPECT_EQ(outcome_line(o), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, PresetOutcome,
    ::testing::Values(
        PresetCase{"good", 0,
                   "seed 0  lost       score   2379  reputation   0  served  23  lost   8  time   "
                   "576.74 s  Reputation hit zero: too many walkouts and complaints"},
        PresetCase{"good", 1,
                   "seed 1  lost       score   1846  reputation   0  served  22  lost   8  time   "
                   "512.42 s  Reputation hit zero: too many walkouts and complaints"},
        PresetCase{"default", 0,
                   "seed 0  lost       score   1631  reputation   0  served  19  lost  10  time   "
                   "529.81 s  Reputation hit zero: too many walkouts and complaints"},
        PresetCase{"default", 2,
                   "seed 2  lost       score    929  reputation   0  served  14  lost   9  time   "
                   "410.06 s  Reputation hit zero: too many walkouts and complaints"},
        PresetCase{"helpers", 1,
                   "seed 1  lost       score   2164  reputation   0  served  29  lost  10  time   "
                   "665.81 s  Reputation hit zero: too many walkouts and complaints"},
        PresetCase{"bad", 0,
                   "seed 0  lost       score     34  reputation   0  served   7  lost   7  time   "
                   "362.54 s  Reputation hit zero: too many walkouts and complaints"},
        PresetCase{"bad", 1,
                   "seed 1  lost       score    -85  reputation  85  served   0  lost   1  time   "
                   "120.01 s  Score fell below 0 after the first 120 s"}),
    [](const auto& info) {
        return std::string(info.param.preset) + "_seed" + std::to_string(info.param.seed);
    });

// The same seed and rules give the same service, whatever was played before it.
TEST(HeadlessService, RepeatsExactlyAfterAnotherService) {
    const RuleSets good = preset("good");
    const ServiceOutcome first = play_headless_service(2, kStep, 200.f, kWinScore, good);
    play_headless_service(5, kStep, 200.f, kWinScore, preset("bad"));
    const ServiceOutcome again = play_headless_service(2, kStep, 200.f, kWinScore, good);
    EXPECT_EQ(outcome_line(first), outcome_line(again));
}

// A service played to a lower win score runs the same course as one played to a higher score
// until it is won, so the peak of one service tells the result at every lower win score. Each
// case plays the higher service once, then the lower ones directly, seed by seed: won exactly
// when the peak reaches the lower score, and won at the moment the peak first got there.
struct PeakCase {
    const char* preset;
    std::uint32_t seed;
    float max_time;
};

class PeakScore : public ::testing::TestWithParam<PeakCase> {};

// The higher service's outcome and the moment its peak first reached each lower score; the
// service is gone before the next one starts, as only one lives at a time.
struct HighRun {
    ServiceOutcome outcome;
    std::vector<float> reached;
};

HighRun play_high(const PeakCase& c, const RuleSets& rules, const std::vector<int>& lower) {
    Service service(headless_config(c.seed, kWinScore, rules, kStep));
    service.start();
    service.play_to_end(c.max_time);
    HighRun run{outcome_of(service), {}};
    for (int score : lower) run.reached.push_back(service.director()->time_reaching(score));
    return run;
}

TEST_P(PeakScore, TellsTheResultAtEveryLowerWinScore) {
    const PeakCase& c = GetParam();
    const RuleSets rules = preset(c.preset);
    const int peak = play_high(c, rules, {}).outcome.peak_score;
    const std::vector<int> lower = {peak / 2, peak - 1, peak, peak + 1, 2000, 3000};
    const HighRun high = play_high(c, rules, lower);
    ASSERT_FALSE(high.outcome.won) << "the case needs a service that falls short of " << kWinScore;
    ASSERT_GT(peak, 0);
    EXPECT_GE(peak, high.outcome.score);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const ServiceOutcome o = play_headless_service(c.seed, kStep, c.max_time, lower[i], rules);
        EXPECT_EQ(o.won, peak >= lower[i]) << "win score " << lower[i] << ", peak " << peak;
        if (peak >= lower[i]) {
            EXPECT_FLOAT_EQ(o.time, high.reached[i]) << "win score " << lower[i];
            EXPECT_GE(o.peak_score, lower[i]);
        } else {
            EXPECT_LT(high.reached[i], 0.f);
            EXPECT_EQ(outcome_line(o), outcome_line(high.outcome)) << "win score " << lower[i];
        }
    }
}

// The last case stops the service at the time limit: a score first reached in the last step
// before the limit is never judged, and no run at that score wins.
INSTANTIATE_TEST_SUITE_P(
    Seeds, PeakScore,
    ::testing::Values(PeakCase{"good", 0, kLongest}, PeakCase{"good", 3, kLongest},
                      PeakCase{"helpers", 1, kLongest}, PeakCase{"default", 2, kLongest},
                      PeakCase{"good", 4, 300.f}),
    [](const auto& info) {
        return std::string(info.param.preset) + "_seed" + std::to_string(info.param.seed);
    });

}  // namespace
