#include "game/evaluation/headless_service.h"

#include <gtest/gtest.h>

#include <string>

#include "game/evaluation/evaluation.h"
#include "game/rules/test_rule_sets.h"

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

}  // namespace
