/*
 * Pins down the endless mode's director by driving it directly: no staff, no manager, and a
 * hand-advanced clock. The fixture builds the floor and then the director on it, and the tests
 * step the director, set its fields or seed the service's random source. Random behaviour is
 * checked by searching for a state whose draws fall in given ranges, then replaying those draws to
 * work out the expected result. What the director changes is read back from its own fields and
 * from the service's tables and groups, so both must belong to the same service.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/level_system.h"
#include "engine/physics.h"
#include "game/floor/cmp_guest.h"
#include "game/service/endless_director.h"
#include "game/service/mulberry32.h"
#include "game/service/service.h"
#include "tests/support/service_test_seam.h"

namespace {

using Draws = std::array<float, 4>;

// The first random-source state whose next four draws satisfy `wanted`, so a test can say
// which draws it needs instead of hard-coding a seed that happens to give them.
std::uint32_t state_giving(const std::function<bool(const Draws&)>& wanted) {
    // Bounds the search, so a condition that no state meets ends in a failure rather than an
    // endless loop. The narrowest ranges used here accept nearly one state in a hundred, so a
    // match normally turns up early.
    constexpr std::uint32_t kTries = 2000000;
    for (std::uint32_t s = 0; s < kTries; ++s) {
        // Drawing advances the state in place, so the draws run on a copy and `s` stays the
        // starting state that the caller needs.
        std::uint32_t st = s;
        Draws u;
        for (float& x : u) x = mulberry32_next(st);
        if (wanted(u)) return s;
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so a value must still be
    // returned; checks made with state 0 afterwards mean nothing.
    ADD_FAILURE() << "no state gives the wanted draws";
    return 0;
}

// Replays the four draws that follow `state`. The parameter is a copy, so the caller's state is
// not advanced and the expected values can be worked out after the director has used the same
// draws.
Draws draws_from(std::uint32_t state) {
    Draws u;
    for (float& x : u) x = mulberry32_next(state);
    return u;
}

// A headless service on the shipped map, with no staff and no Manager: the director alone.
class DirectorTest : public ::testing::Test {
protected:
    // The order matters: the restaurant is built from the loaded level, and the director closes
    // tables as it is constructed, so the tables must exist by then.
    void SetUp() override {
        LevelSystem::load_level("res/restaurants/tavolune/level.txt", 60.f);
        ServiceTestSeam{service}.floor().restaurant.build();
        Physics::initialise(b2Vec2(0.f, 0.f));
        director = std::make_unique<EndlessDirector>(service);
    }

    // Undoes SetUp in reverse. The director goes first because it was built on the service, and
    // the entities are dropped while physics is still up, so whatever their destruction does
    // happens before the shutdown.
    void TearDown() override {
        director.reset();
        ServiceTestSeam{service}.ents().list.clear();
        Physics::shutdown();
    }

    bool table_open(int number) const {
        for (const Table& t : service.floor().restaurant.tables) {
            if (t.number == number) return t.open;
        }
        // An unknown number still returns false, which would satisfy an EXPECT_FALSE; the recorded
        // failure is what keeps a missing table from passing as a closed one.
        ADD_FAILURE() << "no table " << number;
        return false;
    }

    // Runs the director over `seconds` of service in quarter seconds, advancing the clock as the
    // service does.
    void play(float seconds) {
        // A quarter is exact in binary floating point, so the steps add up without rounding:
        // 119.75 s is exactly 479 steps. A length that is not a multiple of 0.25 is rounded up to
        // the next step.
        constexpr float kStep = 0.25f;
        for (float t = 0.f; t < seconds; t += kStep) {
            // The clock moves before the update, so the director sees the time at the end of the
            // step.
            ServiceTestSeam{service}.floor().time += kStep;
            director->update(kStep);
        }
    }

    // Declared before the director, so it is constructed first and would outlive it even without
    // the reset in TearDown.
    Service service{ServiceConfig{}};
    std::unique_ptr<EndlessDirector> director;
};

}  // namespace

TEST_F(DirectorTest, StartsAtRushOneWithTheTwoLargestTablesClosed) {
    ASSERT_EQ(service.floor().restaurant.tables.size(), 8u);
    for (int n = 1; n <= 6; ++n) EXPECT_TRUE(table_open(n)) << n;
    EXPECT_FALSE(table_open(7));
    EXPECT_FALSE(table_open(8));
    EXPECT_EQ(director->rush, 1);
    EXPECT_FLOAT_EQ(director->spawn_timer, 2.f);
}

struct RushCase {
    int rush;
    float base_interval;
    float patience_drain;
    float impatient_chance;
    float complainer_chance;
    float burst_chance;
    int open_table_limit;
};

class RushTest : public DirectorTest, public ::testing::WithParamInterface<RushCase> {};

// Sets the rush directly instead of playing up to it, which shows that set_rush alone applies the
// parameters and opens the tables.
TEST_P(RushTest, ParametersRiseUntilRushFour) {
    const RushCase& c = GetParam();
    director->set_rush(c.rush);
    EXPECT_EQ(director->rush, c.rush);
    EXPECT_FLOAT_EQ(director->base_interval, c.base_interval);
    EXPECT_FLOAT_EQ(director->patience_drain, c.patience_drain);
    EXPECT_FLOAT_EQ(director->impatient_chance, c.impatient_chance);
    EXPECT_FLOAT_EQ(director->complainer_chance, c.complainer_chance);
    EXPECT_FLOAT_EQ(director->burst_chance, c.burst_chance);
    EXPECT_EQ(director->open_table_limit, c.open_table_limit);
    EXPECT_EQ(table_open(8), c.open_table_limit == 8);
}

// From rush 1 to 4 each step takes 1.5 s off the interval and adds 0.08 to the drain, so rush 4
// has 19 - 3 x 1.5 = 14.5 s. The rush 5 row repeats rush 4 to pin the ceiling.
INSTANTIATE_TEST_SUITE_P(Rushes, RushTest,
                         ::testing::Values(RushCase{1, 19.f, 1.00f, 0.08f, 0.f, 0.12f, 6},
                                           RushCase{2, 17.5f, 1.08f, 0.11f, 0.06f, 0.16f, 8},
                                           RushCase{3, 16.f, 1.16f, 0.14f, 0.12f, 0.20f, 8},
                                           RushCase{4, 14.5f, 1.24f, 0.17f, 0.18f, 0.24f, 8},
                                           RushCase{5, 14.5f, 1.24f, 0.17f, 0.18f, 0.24f, 8}),
                         [](const auto& info) { return "rush" + std::to_string(info.param.rush); });

// Step 480 lands exactly on 120 s and must start rush 2 with its timer back at zero. Another 480 s
// is four more rushes, 2 + 4 = 6: the number keeps counting while the interval stays at its rush 4
// value.
TEST_F(DirectorTest, EveryTwoMinutesANewRushAndTablesStayOpen) {
    play(119.75f);
    EXPECT_EQ(director->rush, 1);
    play(0.25f);
    EXPECT_EQ(director->rush, 2);
    EXPECT_FLOAT_EQ(director->rush_time, 0.f);
    EXPECT_TRUE(table_open(7));
    EXPECT_TRUE(table_open(8));
    play(480.f);
    EXPECT_EQ(director->rush, 6);
    EXPECT_FLOAT_EQ(director->base_interval, 14.5f);
    EXPECT_TRUE(table_open(8));
}

struct PickCase {
    const char* name;
    int rush;
    float u1_from, u1_to;  // the first draw lies in [from, to)
    float u2_from, u2_to;
    int size;
    GuestType type;
    // Also the index of the first draw left over, since draws are counted from 0.
    int draws_used;
};

class PickTest : public DirectorTest, public ::testing::WithParamInterface<PickCase> {};

// Checks the number of draws consumed as well as the pick, because one draw more or less would
// shift every later random decision. An impatient guest is settled by the first draw alone, so
// those cases accept any second draw.
TEST_P(PickTest, SizeAndKindFromTheDraws) {
    const PickCase& c = GetParam();
    director->set_rush(c.rush);
    const std::uint32_t state = state_giving([&c](const Draws& u) {
        return u[0] >= c.u1_from && u[0] < c.u1_to && u[1] >= c.u2_from && u[1] < c.u2_to;
    });
    ServiceTestSeam{service}.rng() = state;
    const EndlessDirector::GroupPick pick = director->pick_group();
    EXPECT_EQ(pick.size, c.size);
    EXPECT_EQ(pick.type, c.type);
    // The next draw is the one after those the pick used.
    EXPECT_FLOAT_EQ(ServiceTestSeam{service}.random(), draws_from(state)[c.draws_used]);
}

constexpr float k3rd = 1.f / 3.f;

// The first draw picks the kind by stacked chances. At rush 2, impatient ends at 0.11 and
// complainer at 0.11 + 0.06 = 0.17, so 0.15 is a complainer; a second draw of 0.5 then falls in
// the middle third and gives three guests. Ordinary groups split the second draw unevenly instead,
// with two guests below 0.4 and six from 0.93.
INSTANTIATE_TEST_SUITE_P(
    Draws, PickTest,
    ::testing::Values(
        PickCase{"impatient_solo", 1, 0.f, 0.08f, 0.f, 1.f, 1, GuestType::Impatient, 1},
        PickCase{"two", 1, 0.08f, 1.f, 0.f, 0.4f, 2, GuestType::Normal, 2},
        PickCase{"two_at_edge", 1, 0.08f, 1.f, 0.39f, 0.4f, 2, GuestType::Normal, 2},
        PickCase{"three_at_edge", 1, 0.08f, 1.f, 0.4f, 0.41f, 3, GuestType::Normal, 2},
        PickCase{"four", 1, 0.08f, 1.f, 0.6f, 0.85f, 4, GuestType::Normal, 2},
        PickCase{"five", 1, 0.08f, 1.f, 0.85f, 0.93f, 5, GuestType::Normal, 2},
        PickCase{"six", 1, 0.08f, 1.f, 0.93f, 1.f, 6, GuestType::Normal, 2},
        // Rush 1 has no complainers: a draw that is one at rush 2 gives an ordinary group.
        PickCase{"no_complainer_at_rush_one", 1, 0.11f, 0.17f, 0.f, 0.4f, 2, GuestType::Normal, 2},
        PickCase{"impatient_at_rush_two", 2, 0.08f, 0.11f, 0.f, 1.f, 1, GuestType::Impatient, 1},
        PickCase{"complainer_pair", 2, 0.11f, 0.17f, 0.f, k3rd, 2, GuestType::Complainer, 2},
        PickCase{"complainer_trio", 2, 0.11f, 0.17f, k3rd, 2.f * k3rd, 3, GuestType::Complainer, 2},
        PickCase{"complainer_four", 2, 0.11f, 0.17f, 2.f * k3rd, 1.f, 4, GuestType::Complainer, 2},
        PickCase{"ordinary_at_rush_two", 2, 0.17f, 1.f, 0.93f, 1.f, 6, GuestType::Normal, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, FirstGroupArrivesAtTwoSecondsWhateverTheSeed) {
    for (std::uint32_t seed : {0u, 1u, 4242u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        ServiceTestSeam{service}.rng() = seed;
        // A new director starts again with a 2 s timer and no arrivals, while the service is kept
        // between rounds. The seed is set first, so a draw made during construction would come
        // from it too.
        director = std::make_unique<EndlessDirector>(service);
        play(1.75f);
        EXPECT_EQ(director->spawned, 0);
        play(0.25f);
        EXPECT_EQ(director->spawned, 1);
        EXPECT_EQ(director->next_group_id, 2);
        ServiceTestSeam{service}.floor().time = 0.f;
    }
}

// After an arrival two more draws set the gap: a burst follows in 2 to 4 seconds, otherwise
// 0.75 to 1.25 times the mean interval.
TEST_F(DirectorTest, TheGapAfterAnArrivalComesFromTwoDraws) {
    struct GapCase {
        const char* name;
        std::function<bool(const Draws&)> wanted;
        std::function<float(const Draws&)> gap;
    };
    // The gap draws follow those of the pick: an ordinary group uses two, leaving u[2] and u[3],
    // and an impatient guest one, leaving u[1] and u[2]. With a last draw of 0.5 a burst comes
    // after 3 s and a regular group after 1.0 x 19 = 19 s.
    const GapCase cases[] = {
        {"burst", [](const Draws& u) { return u[0] >= 0.08f && u[2] < 0.12f; },
         [](const Draws& u) { return 2.f + 2.f * u[3]; }},
        {"regular", [](const Draws& u) { return u[0] >= 0.08f && u[2] >= 0.12f; },
         [](const Draws& u) { return (0.75f + 0.5f * u[3]) * 19.f; }},
        {"burst_after_impatient", [](const Draws& u) { return u[0] < 0.08f && u[1] < 0.12f; },
         [](const Draws& u) { return 2.f + 2.f * u[2]; }},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t state = state_giving(c.wanted);
        ServiceTestSeam{service}.rng() = state;
        // The timer equals the step, so it runs out exactly and the new gap can be compared
        // without any overshoot.
        director->spawn_timer = 0.1f;
        director->update(0.1f);
        EXPECT_FLOAT_EQ(director->spawn_timer, c.gap(draws_from(state)));
    }
}

// The arrival is 58 s overdue, yet the longest gap at rush 1 is 1.25 x 19 = 23.75 s. A timer above
// zero therefore shows that the overdue time is not taken off the new gap.
TEST_F(DirectorTest, OneArrivalPerStepHoweverLongTheStep) {
    director->update(60.f);
    EXPECT_EQ(director->spawned, 1);
    EXPECT_GT(director->spawn_timer, 0.f);
}

TEST_F(DirectorTest, ArrivalsUseTheRushDrainRate) {
    director->set_rush(3);
    director->spawn_timer = 0.f;
    // A timer at zero is already due, so a step of no length is enough to bring the group in.
    director->update(0.f);
    ASSERT_EQ(service.floor().groups.size(), 1u);
    EXPECT_FLOAT_EQ(service.floor().groups[0].group->base_drain, 1.16f);
    EXPECT_EQ(service.floor().groups[0].group->id, 1);
}

struct EndCase {
    const char* name;
    int score;
    int reputation;
    float time;
    bool finished;
    bool won;
    const char* reason;
};

class EndTest : public DirectorTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTest, WinThenReputationThenScoreAfterWarmUp) {
    const EndCase& c = GetParam();
    // Keeps arrivals out of the way, so the zero-length update judges just the score, reputation
    // and time set below.
    director->spawn_timer = 1000.f;
    ServiceTestSeam{service}.points().score = c.score;
    ServiceTestSeam{service}.points().reputation = c.reputation;
    ServiceTestSeam{service}.floor().time = c.time;
    director->update(0.f);
    EXPECT_EQ(director->finished, c.finished);
    EXPECT_EQ(director->won, c.won);
    EXPECT_EQ(director->reason, c.reason);
}

// The cases sit on both sides of each limit: 5000 wins and 4999 does not, and a negative score is
// forgiven up to and including 120 s. The case with 5000 points and zero reputation fixes the
// order, the win being tested first.
INSTANTIATE_TEST_SUITE_P(
    Edges, EndTest,
    ::testing::Values(
        EndCase{"exactly_win_score", 5000, 60, 30.f, true, true, "Reached 5000 points"},
        EndCase{"one_short", 4999, 60, 30.f, false, false, ""},
        EndCase{"win_beats_zero_reputation", 5000, 0, 30.f, true, true, "Reached 5000 points"},
        EndCase{"zero_reputation_early", 200, 0, 5.f, true, false,
                "Reputation hit zero: too many walkouts and complaints"},
        EndCase{"negative_in_warm_up", -50, 60, 60.f, false, false, ""},
        EndCase{"negative_at_exactly_120", -1, 60, 120.f, false, false, ""},
        EndCase{"negative_just_after_120", -1, 60, 120.01f, true, false,
                "Score fell below 0 after the first 120 s"},
        EndCase{"zero_after_warm_up", 0, 60, 500.f, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, WinScoreFollowsTheSetting) {
    ServiceConfig config;
    config.win_score = 400;
    Service small_target(config);
    // This service needs its own tables before a director is built on it; the level loaded by
    // SetUp is reused.
    ServiceTestSeam{small_target}.floor().restaurant.build();
    EndlessDirector own(small_target);
    ServiceTestSeam{small_target}.points().score = 400;
    own.update(0.f);
    EXPECT_TRUE(own.won);
    EXPECT_EQ(own.reason, "Reached 400 points");
}

TEST_F(DirectorTest, DefaultWinScoreIsFiveThousand) {
    ServiceTestSeam{service}.points().score = 4999;
    director->update(0.f);
    EXPECT_FALSE(director->won);
    ServiceTestSeam{service}.points().score = 5000;
    director->update(0.f);
    EXPECT_TRUE(director->won);
    EXPECT_EQ(director->reason, "Reached 5000 points");
}

// Ten seconds would normally bring the first arrival at 2 s, and 9999 points would win. Neither
// happens, so the first ending stands with its reason.
TEST_F(DirectorTest, AFinishedDirectorDoesNothingMore) {
    director->finish(false, "stopped");
    play(10.f);
    EXPECT_EQ(director->spawned, 0);
    EXPECT_FLOAT_EQ(director->rush_time, 0.f);
    ServiceTestSeam{service}.points().score = 9999;
    director->update(0.f);
    EXPECT_FALSE(director->won);
    EXPECT_EQ(director->reason, "stopped");
}
