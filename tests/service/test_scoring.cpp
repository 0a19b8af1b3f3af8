/*
 * Exercises the scoring rules at two levels: one visit at a time for the share of stages on
 * target, the mood and the tip, then lists of visits turned into a summary by Scoring::compute.
 * Stage times are held in an array indexed by Stage, where an entry left at zero counts as not
 * measured. The summary tests write mood and tip straight into their records, so the star formulas
 * are checked without going through mood_for or tip_for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/service/scoring.h"

namespace {

StageTimes times(std::initializer_list<std::pair<Stage, float>> entries) {
    // Stages that are not listed keep the zero from the braces and drop out of the average: Greet
    // at 10 s alone gives a fraction of 1, not 1/6.
    StageTimes out{};
    for (const auto& [stage, seconds] : entries) out[static_cast<int>(stage)] = seconds;
    return out;
}

// Exactly at the target still counts as on target, so this gives a fraction of 1 and the highest
// tip rate for the guest type.
StageTimes all_on_target() {
    StageTimes out{};
    for (int s = 0; s < kStageCount; ++s) out[s] = stage_target(static_cast<Stage>(s));
    return out;
}

}  // namespace

TEST(Stages, NamesAndTargetsFollowServiceOrder) {
    const char* names[] = {"Greet", "Seat", "Order", "Drinks", "Food", "Bill"};
    const float targets[] = {10.f, 20.f, 15.f, 20.f, 30.f, 15.f};
    for (int s = 0; s < kStageCount; ++s) {
        EXPECT_STREQ(stage_name(static_cast<Stage>(s)), names[s]);
        EXPECT_FLOAT_EQ(stage_target(static_cast<Stage>(s)), targets[s]);
    }
}

TEST(Stages, ATimeEqualToItsTargetIsOnTarget) {
    EXPECT_FLOAT_EQ(Scoring::on_target_fraction(times({{Stage::Greet, 10.f}})), 1.f);
    // One of the two measured stages is in time: 10 s meets 10 s, but 20.01 s misses 20 s, so 1/2.
    EXPECT_FLOAT_EQ(
        Scoring::on_target_fraction(times({{Stage::Greet, 10.f}, {Stage::Seat, 20.01f}})), 0.5f);
    // With nothing measured there is no count to divide by, and the answer is 0 rather than NaN.
    EXPECT_FLOAT_EQ(Scoring::on_target_fraction(StageTimes{}), 0.f);
}

struct MoodCase {
    // Becomes part of the generated test name, so it must be unique in its table and use just
    // letters, digits and underscores.
    const char* name;
    float patience;
    bool checked_on;
    bool drinks;
    float mood;
};

class MoodTest : public ::testing::TestWithParam<MoodCase> {};

// A check-back adds 10 and missing drinks take off 15, then the sum is held to 0..100: 95 + 10
// stops at 100 and 5 - 15 stops at 0.
TEST_P(MoodTest, PatienceWithCheckBackBonusAndMissingDrinksPenaltyClamped) {
    const MoodCase& c = GetParam();
    VisitRecord r;
    r.patience = c.patience;
    r.checked_on = c.checked_on;
    r.drinks_delivered = c.drinks;
    EXPECT_FLOAT_EQ(Scoring::mood_for(r), c.mood);
}

INSTANTIATE_TEST_SUITE_P(Visits, MoodTest,
                         ::testing::Values(MoodCase{"plain", 70.f, false, true, 70.f},
                                           MoodCase{"checked", 70.f, true, true, 80.f},
                                           MoodCase{"no_drinks", 70.f, false, false, 55.f},
                                           MoodCase{"capped", 95.f, true, true, 100.f},
                                           MoodCase{"floored", 5.f, false, false, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TipCase {
    const char* name;
    GuestType type;
    StageTimes stages;
    float bill;
    float tip;
};

class TipTest : public ::testing::TestWithParam<TipCase> {};

TEST_P(TipTest, RateFromStagesOnTargetRoundedToTheCent) {
    const TipCase& c = GetParam();
    VisitRecord r;
    r.type = c.type;
    r.stage_times = c.stages;
    r.bill = c.bill;
    EXPECT_FLOAT_EQ(Scoring::tip_for(r), c.tip);
}

INSTANTIATE_TEST_SUITE_P(
    Visits, TipTest,
    ::testing::Values(
        TipCase{"no_stage_base_rate", GuestType::Normal, {}, 72.f, 7.2f},
        TipCase{"no_stage_impatient", GuestType::Impatient, {}, 18.f, 2.34f},
        TipCase{"all_on_target", GuestType::Normal, all_on_target(), 72.f, 10.8f},
        TipCase{"complainer_like_normal", GuestType::Complainer, all_on_target(), 36.f, 5.4f},
        TipCase{"impatient_ceiling", GuestType::Impatient, all_on_target(), 54.f, 9.72f},
        TipCase{"half_on_target", GuestType::Normal,
                times({{Stage::Greet, 10.f}, {Stage::Seat, 40.f}}), 36.f, 4.5f},
        // 0.13 x 12.50 = 1.625 and 0.10 x 36.15 = 3.615: the half cent goes up.
        TipCase{"half_cent_impatient", GuestType::Impatient, {}, 12.5f, 1.63f},
        TipCase{"half_cent_normal", GuestType::Normal, {}, 36.15f, 3.62f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TipRates, ImpatientGuestsCanTipMore) {
    EXPECT_FLOAT_EQ(Scoring::max_tip_rate(GuestType::Impatient), 0.18f);
    EXPECT_FLOAT_EQ(Scoring::max_tip_rate(GuestType::Normal), 0.15f);
    EXPECT_FLOAT_EQ(Scoring::max_tip_rate(GuestType::Complainer), 0.15f);
}

TEST(Summary, NoFinishedVisitGivesAllZeros) {
    // The result keeps its default, which marks the visit as unfinished. Tip, mood and times are
    // filled in so that any of them leaking into the summary would show.
    VisitRecord pending;
    pending.tip = 3.f;
    pending.mood = 90.f;
    pending.stage_times = all_on_target();
    // An empty list and a list with nothing finished must end the same way, without dividing by a
    // visit count of zero.
    for (const auto& records : {std::vector<VisitRecord>{}, std::vector<VisitRecord>{pending}}) {
        const ScoreSummary s = Scoring::compute(records);
        EXPECT_EQ(s.visits, 0);
        EXPECT_FLOAT_EQ(s.total_tips, 0.f);
        EXPECT_FLOAT_EQ(s.overall_stars, 0.f);
        EXPECT_EQ(s.stages[0].samples, 0);
    }
}

// A served pair and an impatient walkout: the walkout pulls mood and tip stars down, and a
// pending record is left out entirely.
TEST(Summary, StarsFromMoodSpeedAndTipsWithWalkoutsCounted) {
    VisitRecord served;
    served.result = VisitResult::Paid;
    served.size = 2;
    served.mood = 80.f;
    served.tip = 5.4f;
    served.stage_times = times({{Stage::Greet, 5.f}, {Stage::Seat, 40.f}});
    VisitRecord walkout;
    walkout.result = VisitResult::WalkedOut;
    walkout.size = 4;
    walkout.type = GuestType::Impatient;
    walkout.stage_times = times({{Stage::Greet, 20.f}});
    VisitRecord pending;
    pending.size = 6;
    pending.mood = 100.f;
    pending.stage_times = all_on_target();

    const ScoreSummary s = Scoring::compute({served, walkout, pending});
    EXPECT_EQ(s.visits, 2);
    EXPECT_EQ(s.served, 1);
    EXPECT_EQ(s.walkouts, 1);
    EXPECT_FLOAT_EQ(s.total_tips, 5.4f);
    // The walkout counts as a mood of 0: (80 + 0) / 2 = 40 out of 100, which is 2 of 5 stars.
    EXPECT_FLOAT_EQ(s.mood_stars, 2.f);
    // Speeds 10/5 capped at 1, 20/40 and 10/20 over three samples.
    EXPECT_NEAR(s.speed_stars, 5.f * 2.f / 3.f, 1e-5);
    // Ceiling 2 x 18 x 0.15 + 4 x 18 x 0.18 = 18.36.
    EXPECT_NEAR(s.tip_stars, 5.f * 5.4f / 18.36f, 1e-5);
    // Mood weighs 0.5, speed 0.3 and tips 0.2: 1.0 + 1.0 + 0.294 gives about 2.29 stars.
    EXPECT_NEAR(s.overall_stars, 0.5f * 2.f + 0.3f * (10.f / 3.f) + 0.2f * (27.f / 18.36f), 1e-5);
    const StageStats& greet = s.stages[static_cast<int>(Stage::Greet)];
    EXPECT_EQ(greet.samples, 2);
    // The walkout's 20 s joins the served pair's 5 s, but just the 5 s is within the 10 s target.
    EXPECT_FLOAT_EQ(greet.total_seconds, 25.f);
    EXPECT_EQ(greet.on_target, 1);
    const StageStats& seat = s.stages[static_cast<int>(Stage::Seat)];
    EXPECT_EQ(seat.samples, 1);
    EXPECT_EQ(seat.on_target, 0);
    EXPECT_EQ(s.stages[static_cast<int>(Stage::Bill)].samples, 0);
}

TEST(Summary, TipStarsStopAtFive) {
    VisitRecord generous;
    generous.result = VisitResult::Paid;
    generous.size = 1;
    generous.tip = 50.f;
    // One guest has a ceiling of 1 x 18 x 0.15 = 2.70, so a tip of 50 would give over 90 stars
    // without the cap.
    EXPECT_FLOAT_EQ(Scoring::compute({generous}).tip_stars, 5.f);
}

TEST(Summary, NoStageTimeMeansNoSpeedStars) {
    VisitRecord r;
    r.result = VisitResult::Paid;
    r.size = 2;
    r.mood = 100.f;
    const ScoreSummary s = Scoring::compute({r});
    // No samples means 0 stars for speed, not a perfect score, while the mood of 100 still earns
    // its full 5.
    EXPECT_FLOAT_EQ(s.speed_stars, 0.f);
    EXPECT_FLOAT_EQ(s.mood_stars, 5.f);
}
