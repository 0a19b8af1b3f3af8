/*
 * Plays services without drawing and checks their seeded random draws, what start builds, how a
 * fired rule is worded, and how a freed queue spot is handed on. The fixture puts the default
 * rules in the shared rule book, then builds and starts a service. The random tests build their
 * own and never start them, since the draws need no floor. ServiceTestSeam reaches the draws, the
 * floor events and the spawning of groups.
 */
#include "game/service/service.h"

#include <gtest/gtest.h>

#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/rules/rule_book.h"
#include "game/service/cmp_manager.h"
#include "tests/support/service_test_seam.h"
#include "tests/support/todays_plan.h"

namespace {

// A headless service on the shipped map, as an evaluation plays it.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rule book is shared by every test in the process, so what it held is kept here and
        // put back in TearDown.
        saved_rules = RuleBook::current();
        RuleBook::current() = default_rule_sets();
        service = std::make_shared<Service>(ServiceConfig{});
        service->start();
    }
    void TearDown() override {
        // The service is let go before the rule book changes under it.
        service.reset();
        RuleBook::current() = saved_rules;
    }

    // Just enough of a worker for rule_fired to name its role. It has no body, so it suits only
    // calls that need no position.
    struct FakeWorker : Worker {
        Role r = Role::Waiter;
        Role role() const override { return r; }
        Entity* body() const override { return nullptr; }
        void task_invalidated(Task&) override {}
    };

    RuleSets saved_rules;
    std::shared_ptr<Service> service;
};

// Exact values pin both the seed and the generator: one extra draw during construction would shift
// all three.
TEST(ServiceRandom, FirstDrawsFromTheDefaultSeed) {
    Service service{ServiceConfig{}};
    EXPECT_FLOAT_EQ(ServiceTestSeam{service}.random(), 0.54670613f);
    EXPECT_FLOAT_EQ(ServiceTestSeam{service}.random(), 0.27860879f);
    EXPECT_FLOAT_EQ(ServiceTestSeam{service}.random(), 0.93123692f);
}

TEST(ServiceRandom, LargeSeedOffsetsWrapInsteadOfOverflowing) {
    ServiceConfig config;
    config.seed_offset = 0xFFFFFFFFu;  // 4242 + offset wraps to 4241
    Service wrapped(config);
    // Read before any draw, so rng still holds the seed itself.
    EXPECT_EQ(wrapped.rng(), 4241u);
}

TEST(ServiceRandom, KitchenTakesTenToSixteenSecondsAndRepeatsForASeed) {
    Service a{ServiceConfig{}}, b{ServiceConfig{}};
    for (int i = 0; i < 200; ++i) {
        const float d = ServiceTestSeam{a}.events().kitchen_delay();
        EXPECT_GE(d, 10.f);
        EXPECT_LT(d, 16.f);
        // Both services draw once per pass, so they stay at the same place in equal sequences and
        // exact equality holds.
        EXPECT_EQ(d, ServiceTestSeam{b}.events().kitchen_delay());
    }
}

TEST_F(ServiceTest, LoadBuildsTheFloorTheStaffAndTheManager) {
    ASSERT_EQ(service->staff().size(), 4u);
    // The staff stand in the order of staff_roles, which lets other tests pick a role by its
    // index.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(service->staff()[i]->role(), staff_roles[i]);
    ASSERT_NE(service->manager(), nullptr);
    EXPECT_FALSE(service->sensors().probe.is_null());
    EXPECT_EQ(service->static_boxes(), 32);
    EXPECT_EQ(service->floor().restaurant.tables.size(), 8u);
    ASSERT_NE(service->director(), nullptr);
    EXPECT_EQ(service->floor().time, 0.f);
}

TEST_F(ServiceTest, AnInvalidRuleSetIsReplacedByTheDefaultsAtServiceStart) {
    service.reset();
    ServiceConfig config;
    // Index 0 is the Host's set, so staff()[0] shows what start made of it.
    config.rules[0].rules.push_back(Rule::make("drink_order", TaskType::GREET, true));
    service = std::make_shared<Service>(config);
    service->start();
    EXPECT_EQ(service->staff()[0]->rules.rules.size(), RuleSet::defaults(Role::Host).rules.size());
}

TEST_F(ServiceTest, TraceNamesRuleAndTaskAndMarksCrossRoleWork) {
    FakeWorker waiter;
    Task seat;
    seat.id = 7;
    seat.type = TaskType::SEAT;
    const Rule rule = Rule::make("seat_fit", TaskType::SEAT, true);
    // The rule index counts from 0 and the text from 1, so index 1 reads as P2.
    ServiceTestSeam{*service}.events().rule_fired(waiter, 1, rule, seat);
    EXPECT_EQ(service->last_trace(), "Waiter P2 took T7 Seat group");
    EXPECT_EQ(service->last_rule().at(Role::Waiter), "P2 Seat group (T7)");
}

TEST_F(ServiceTest, HandWorkIsTracedWithoutARuleNumber) {
    FakeWorker manager;
    manager.r = Role::Manager;
    Task greet;
    greet.id = 3;
    greet.type = TaskType::GREET;
    // An index of -1 means that no rule chose the task: the trace then leaves out the P number,
    // and last_rule says "by hand" instead.
    ServiceTestSeam{*service}.events().rule_fired(
        manager, -1, Rule::make("any_task", TaskType::GREET, true), greet);
    EXPECT_EQ(service->last_rule().at(Role::Manager), "by hand: Greet (T3)");
    EXPECT_EQ(service->last_trace(), "Manager took T3 Greet");
}

TEST_F(ServiceTest, ExtraGroupsWaitWithoutASpotAndTheOldestMovesUpFirst) {
    const std::size_t spots = todays_plan().queue_spots.size();
    // Two groups more than there are spots, so one can move up while the other shows that a single
    // release serves a single group.
    for (std::size_t i = 0; i < spots + 2; ++i) {
        ServiceTestSeam{*service}.spawn_group(static_cast<int>(i) + 1, 2, GuestType::Normal, 1.f);
    }
    GuestGroupComponent* first = service->floor().groups[0].group;
    GuestGroupComponent* late1 = service->floor().groups[spots].group;
    GuestGroupComponent* late2 = service->floor().groups[spots + 1].group;
    EXPECT_TRUE(first->has_spot);
    EXPECT_FALSE(late1->has_spot);
    EXPECT_FALSE(late2->has_spot);
    // Copied before the release, which may change the group's own spot.
    const sf::Vector2<int> freed = first->spot;
    ServiceTestSeam{*service}.events().release_spot(first);
    EXPECT_TRUE(late1->has_spot);
    EXPECT_EQ(late1->spot, freed);
    EXPECT_FALSE(late2->has_spot);
}

}  // namespace
