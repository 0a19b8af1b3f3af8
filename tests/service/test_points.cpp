/*
 * Checks how a finished visit becomes points, reputation, counters and floating texts. Small
 * builders make visit records, which go through the tracker's on_group_left; the tests then
 * compare the score with its split by source. The tracker under test is separate from the one
 * inside the service, which is passed in as an argument. The last group runs a drawn scene
 * instead, because the texts end up in that scene's display, and it is skipped where there is no
 * display.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/platform.h"
#include "game/common/text_size.h"
#include "game/display/service_display.h"
#include "game/play/service_scene.h"
#include "game/screen_table.h"
#include "game/service/points.h"
#include "game/service/scoring.h"
#include "game/service/service.h"

namespace {

// Scales each stage's own target, so 1.5 means half as long again as allowed at every stage,
// whatever the targets are.
StageTimes all_at(float factor) {
    StageTimes out{};
    for (int s = 0; s < kStageCount; ++s) out[s] = factor * stage_target(static_cast<Stage>(s));
    return out;
}

// Leaves the stage times, the tip and the check-on at their defaults, so a case built on it earns
// nothing for those unless it sets them.
VisitRecord paid(int size, float patience) {
    VisitRecord r;
    r.result = VisitResult::Paid;
    r.size = size;
    r.patience = patience;
    r.drinks_delivered = true;
    r.bill = static_cast<float>(size) * kMealPrice;
    return r;
}

// Table 0 stands for a group that was still at the door; any other number is the table it left.
VisitRecord walked_out(int table, bool complained) {
    VisitRecord r;
    r.result = VisitResult::WalkedOut;
    r.size = 2;
    r.table = table;
    r.complained = complained;
    return r;
}

// Four guests, full patience, every stage on target, checked on, drinks delivered.
VisitRecord worked_example() {
    VisitRecord r = paid(4, 100.f);
    r.stage_times = all_at(1.f);
    r.checked_on = true;
    // Worked out last, because tip_for takes the record itself and should see it with its stage
    // times and check-on filled in.
    r.tip = Scoring::tip_for(r);
    return r;
}

// Every booking should go to the score and to one source alike, so this sum must equal the score;
// the tests use it to catch points added to one side only.
int by_source_sum(const PointsTracker& p) {
    return std::accumulate(p.by_source.begin(), p.by_source.end(), 0);
}

class PointsTest : public ::testing::Test {
protected:
    Service service{ServiceConfig{}};
    PointsTracker points;
};

}  // namespace

TEST(PointsTracker, StartsAtFullReputationAndNoPoints) {
    const PointsTracker p;
    EXPECT_EQ(p.score, 0);
    EXPECT_EQ(p.reputation, 100);
    EXPECT_EQ(by_source_sum(p), 0);
}

TEST(PointsTracker, SourceLabelsForTheResultsBreakdown) {
    EXPECT_STREQ(PointsTracker::source_label(PointsTracker::GroupServed),
                 "Groups served (speed and patience)");
    EXPECT_STREQ(PointsTracker::source_label(PointsTracker::Complaint),
                 "Complaints (Complainer timer ran out)");
    EXPECT_STREQ(PointsTracker::source_label(PointsTracker::NoDrinks), "Drinks never delivered");
}

// Both ends are clamped rather than refused: 5 - 10 gives 0, and 98 + 5 gives 100.
TEST(PointsTracker, ReputationStaysWithinZeroAndHundred) {
    PointsTracker p;
    p.reputation = 5;
    p.rep(-10);
    EXPECT_EQ(p.reputation, 0);
    p.reputation = 98;
    p.rep(5);
    EXPECT_EQ(p.reputation, 100);
}

struct SpeedCase {
    const char* name;
    StageTimes stages;
    float factor;
};

class SpeedFactorTest : public ::testing::TestWithParam<SpeedCase> {};

// A stage counts in full up to its target, then falls in a straight line to nothing at twice the
// target, so 1.5 times gives 0.5. Beyond that it stays at 0 and does not go negative.
TEST_P(SpeedFactorTest, FullUpToTargetNoneAtTwiceTarget) {
    EXPECT_NEAR(PointsTracker::speed_factor(GetParam().stages), GetParam().factor, 1e-6);
}

// With no stage timed there is nothing to average, and the factor must be 0 rather than the result
// of a division by zero.
INSTANTIATE_TEST_SUITE_P(Stages, SpeedFactorTest,
                         ::testing::Values(SpeedCase{"none_timed", {}, 0.f},
                                           SpeedCase{"at_target", all_at(1.f), 1.f},
                                           SpeedCase{"quicker", all_at(0.2f), 1.f},
                                           SpeedCase{"half_over", all_at(1.5f), 0.5f},
                                           SpeedCase{"twice", all_at(2.f), 0.f},
                                           SpeedCase{"worse", all_at(3.f), 0.f},
                                           SpeedCase{"mean_of_timed",
                                                     [] {
                                                         // The stages left at zero count as not timed and
                                                         // stay out of the mean: (1 + 0.5) / 2 = 0.75. Were
                                                         // they counted as instant, the mean would come out
                                                         // higher.
                                                         StageTimes t{};
                                                         t[0] = 10.f;  // Greet on target: 1
                                                         t[4] = 45.f;  // Food at 1.5 x target: 0.5
                                                         return t;
                                                     }(),
                                                     0.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ServedCase {
    const char* name;
    VisitRecord record;
    // In the tracker's source order: group points first, then tip and check-on, with the drinks
    // penalty last.
    std::array<int, PointsTracker::kSourceCount> by_source;
    int reputation_gain;
};

class ServedTest : public PointsTest, public ::testing::WithParamInterface<ServedCase> {};

TEST_P(ServedTest, BooksGroupTipCheckAndDrinksPoints) {
    const ServedCase& c = GetParam();
    // Starts below 100 so that a gain of up to 5 shows in full instead of being cut off by the
    // upper limit.
    points.reputation = 90;
    // A streak already under way, so the zero expected below proves that a served group ends it.
    points.walkout_streak = 3;
    points.on_group_left(c.record, service, {400.f, 300.f});
    EXPECT_EQ(points.by_source, c.by_source);
    EXPECT_EQ(points.score, by_source_sum(points));
    EXPECT_EQ(points.reputation, 90 + c.reputation_gain);
    EXPECT_EQ(points.served, 1);
    EXPECT_EQ(points.walkouts, 0);
    EXPECT_EQ(points.walkout_streak, 0);
    EXPECT_EQ(points.no_drinks, c.record.drinks_delivered ? 0 : 1);
}

// Group points are (20 x guests + 50) times a share made of 0.4 fixed, up to 0.3 for speed and up
// to 0.3 for patience. Four guests at full speed and patience get 130 x 1.0 = 130.
INSTANTIATE_TEST_SUITE_P(
    Visits, ServedTest,
    ::testing::Values(
        // 130 group points, tip 10.80 gives 38, +10 checked on: +178.
        ServedCase{"worked_example", worked_example(), {130, 38, 10, 0, 0, 0}, 5},
        // No stage timed: speed factor 0, (20 x 2 + 50) x (0.4 + 0.15) = 49.5 rounds up.
        ServedCase{"no_stage_times", paid(2, 50.f), {50, 0, 0, 0, 0, 0}, 3},
        ServedCase{"slow_but_patient",
                   [] {
                       // Half speed and full patience: 90 x (0.4 + 0.15 + 0.3) = 76.5, which
                       // rounds up to 77. The tip of 2 is booked as 7 points.
                       VisitRecord r = paid(2, 100.f);
                       r.stage_times = all_at(1.5f);
                       r.tip = 2.f;
                       return r;
                   }(),
                   {77, 7, 0, 0, 0, 0},
                   3},
        ServedCase{"no_drinks_in_the_red",
                   [] {
                       // With no speed and no patience just the fixed share is left, 70 x 0.4 =
                       // 28. The missing drinks take 30, so the score ends at -2, yet the visit
                       // still counts as served and raises reputation.
                       VisitRecord r = paid(1, 0.f);
                       r.drinks_delivered = false;
                       return r;
                   }(),
                   {28, 0, 0, 0, 0, -30},
                   3}),
    [](const auto& info) { return std::string(info.param.name); });

struct WalkoutCase {
    const char* name;
    VisitRecord record;
    PointsTracker::Source source;
    // Signed as booked, so negative, whereas the reputation loss in the next field is a positive
    // amount.
    int points;
    int reputation_loss;
    int complaints;
    int table_walkouts;
    int door_walkouts;
};

class WalkoutTest : public PointsTest, public ::testing::WithParamInterface<WalkoutCase> {};

// The named source holds the whole score, and all the sources together add up to it too, so a cost
// booked twice under different sources would show.
TEST_P(WalkoutTest, CostsPointsAndReputationByWhereTheGroupWas) {
    const WalkoutCase& c = GetParam();
    points.walkout_streak = 1;
    points.on_group_left(c.record, service, {400.f, 300.f});
    EXPECT_EQ(points.score, c.points);
    EXPECT_EQ(points.by_source[c.source], c.points);
    EXPECT_EQ(points.score, by_source_sum(points));
    EXPECT_EQ(points.reputation, 100 - c.reputation_loss);
    EXPECT_EQ(points.walkouts, 1);
    EXPECT_EQ(points.complaints, c.complaints);
    EXPECT_EQ(points.table_walkouts, c.table_walkouts);
    EXPECT_EQ(points.door_walkouts, c.door_walkouts);
    EXPECT_EQ(points.walkout_streak, 2);
    EXPECT_EQ(points.served, 0);
}

// The group size is the same in each case, so the place and the complaint make the difference. A
// complaint is booked under its own source instead of Walkout, but it still counts as a walkout
// and as one at a table.
INSTANTIATE_TEST_SUITE_P(
    Visits, WalkoutTest,
    ::testing::Values(
        WalkoutCase{"at_the_door", walked_out(0, false), PointsTracker::Walkout, -45, 10, 0, 0, 1},
        WalkoutCase{"at_a_table", walked_out(3, false), PointsTracker::Walkout, -85, 15, 0, 1, 0},
        WalkoutCase{"complaint", walked_out(3, true), PointsTracker::Complaint, -110, 20, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointsTest, AWalkoutAtLowReputationLeavesZero) {
    points.reputation = 5;
    points.on_group_left(walked_out(0, false), service, {});
    EXPECT_EQ(points.reputation, 0);
}

TEST_F(PointsTest, AServedGroupNearFullReputationLeavesHundred) {
    points.reputation = 98;
    points.on_group_left(worked_example(), service, {});
    EXPECT_EQ(points.reputation, 100);
}

// The record is complete apart from its result, which shows that the result alone decides whether
// anything is booked.
TEST_F(PointsTest, AnUnfinishedVisitBooksNothing) {
    VisitRecord pending = worked_example();
    pending.result = VisitResult::Pending;
    points.on_group_left(pending, service, {});
    EXPECT_EQ(points.score, 0);
    EXPECT_EQ(points.served, 0);
    EXPECT_EQ(points.walkouts, 0);
    EXPECT_EQ(points.reputation, 100);
}

// The floating texts live in a drawing service's display, and measuring a font needs a display
// (xvfb-run gives one). The service's own opening texts come first.
class PointsFlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::display_available()) GTEST_SKIP() << "no display: run under xvfb-run";
        scene.load();
        ASSERT_NE(scene.display(), nullptr);
        // Remembers how many texts the service opened with, so the helpers below can count from
        // the first one a test causes.
        first = scene.display()->flashes().size();
    }
    void TearDown() override {
        // TearDown runs even when SetUp skipped or failed, and then there may be no display and
        // nothing to unload.
        if (scene.display()) scene.unload();
    }

    const ServiceDisplay::Flash& flash(std::size_t i) const {
        return scene.display()->flashes().at(first + i);
    }
    // The subtraction is unsigned and would wrap to a huge number if the list ever became shorter
    // than it was in SetUp.
    std::size_t flash_count() const { return scene.display()->flashes().size() - first; }

    void expect_flash(std::size_t i, const std::string& text, sf::Color colour, float seconds,
                      unsigned size) {
        // A failed ASSERT leaves this helper but not the calling test, so it protects the lookup
        // below while the test carries on.
        ASSERT_LT(i, flash_count());
        const ServiceDisplay::Flash& f = flash(i);
        EXPECT_EQ(f.text.getString().toAnsiString(), text);
        EXPECT_EQ(f.text.getFillColor(), colour);
        EXPECT_FLOAT_EQ(f.total, seconds);
        // The display never shows a flash under the least readable size.
        EXPECT_EQ(f.text.getCharacterSize(), std::max(size, kLeastTextSize));
    }

    // Must stay above `scene`, whose initialiser uses it; members are constructed in the order
    // they are declared.
    PlaySettings play;
    ServiceScene scene{game_screens(play)};
    PointsTracker points;
    std::size_t first = 0;
};

// One visit makes two texts, the total first and its parts second. The total is 130 + 38 + 10 =
// 178, and the group points are not listed in the small text.
TEST_F(PointsFlashTest, ServedGroupShowsItsTotalAndWhereItCameFrom) {
    points.on_group_left(worked_example(), scene.service(), {400.f, 300.f});
    ASSERT_EQ(flash_count(), 2u);
    expect_flash(0, "+178", sf::Color(105, 240, 174), 2.2f, 34);
    expect_flash(1, "tip +38 . checked +10", sf::Color(224, 242, 241), 2.2f, 16);
    // The large text sits above the small one, both over the group.
    EXPECT_LT(flash(0).text.getPosition().y, flash(1).text.getPosition().y);
}

// The colour follows the sign of the visit's total, not the presence of a penalty. In the small
// text the tip appears even at +0, while the check-on and drinks parts are left out when they do
// not apply.
TEST_F(PointsFlashTest, AServedGroupInTheRedShowsAMinus) {
    VisitRecord r = paid(1, 0.f);
    r.drinks_delivered = false;
    r.checked_on = true;
    r.tip = 2.f;
    // 28 + 7 + 10 - 30 = 15 stays green; a lone guest with no tip and no drinks is 28 - 30.
    points.on_group_left(r, scene.service(), {});
    VisitRecord bare = paid(1, 0.f);
    bare.drinks_delivered = false;
    points.on_group_left(bare, scene.service(), {});
    ASSERT_EQ(flash_count(), 4u);
    expect_flash(0, "+15", sf::Color(105, 240, 174), 2.2f, 34);
    expect_flash(1, "tip +7 . checked +10 . no drinks -30", sf::Color(224, 242, 241), 2.2f, 16);
    expect_flash(2, "-2", sf::Color(255, 82, 82), 2.2f, 34);
    expect_flash(3, "tip +0 . no drinks -30", sf::Color(224, 242, 241), 2.2f, 16);
}

// The two visits are told apart by the record: one that complained names its table, and table 0
// reads as the door. Each adds its pair of texts after the earlier ones, so the second visit
// starts at index 2.
TEST_F(PointsFlashTest, WalkoutsNameTheirPlace) {
    points.on_group_left(walked_out(3, true), scene.service(), {});
    points.on_group_left(walked_out(0, false), scene.service(), {});
    ASSERT_EQ(flash_count(), 4u);
    expect_flash(0, "-110", sf::Color(255, 82, 82), 2.4f, 34);
    expect_flash(1, "Complaint at table 3", sf::Color(255, 205, 210), 2.4f, 16);
    expect_flash(2, "-45", sf::Color(255, 82, 82), 2.4f, 34);
    expect_flash(3, "Walkout at the door", sf::Color(255, 205, 210), 2.4f, 16);
}
