/*
 * Runs a ServiceScene without a window through loading, random draws, rule traces and the queue by
 * the door. Its inputs are process-wide: the seed comes from the static seed_offset and the rules
 * from RuleBook::current(), so both are set before a scene is built and put back afterwards. The
 * fixture pairs load() with unload(), and a test that swaps the scene must keep that pairing
 * itself.
 */
#include "game/service/service_scene.h"

#include <gtest/gtest.h>

#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/rules/rule_book.h"
#include "game/service/cmp_manager.h"

namespace {

// A headless service on the shipped map, as an evaluation plays it.
class ServiceSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied before the next line overwrites the shared rules, so that TearDown can put them
        // back.
        saved_rules = RuleBook::current();
        RuleBook::current() = default_rule_sets();
        // Set before the constructor runs, since the generator already has its seed once the scene
        // is built.
        ServiceScene::seed_offset = 0;
        scene = std::make_shared<ServiceScene>(false);
        scene->load();
    }
    // Unloads whichever scene the test left in the pointer, which may not be the one SetUp made.
    void TearDown() override {
        scene->unload();
        RuleBook::current() = saved_rules;
    }

    // Stands in for staff where the role is enough. It has no body, so it cannot take part in work
    // that depends on a position.
    struct FakeWorker : Worker {
        Role r = Role::Waiter;
        Role role() const override { return r; }
        Entity* body() const override { return nullptr; }
        void task_invalidated(Task&) override {}
    };

    RuleSets saved_rules;
    std::shared_ptr<ServiceScene> scene;
};

TEST(ServiceRandom, FirstDrawsFromTheDefaultSeed) {
    // The offset is static and may hold a value from an earlier test, and these draws are right
    // for offset 0 alone.
    ServiceScene::seed_offset = 0;
    ServiceScene scene(false);
    EXPECT_FLOAT_EQ(scene.random(), 0.54670613f);
    EXPECT_FLOAT_EQ(scene.random(), 0.27860879f);
    EXPECT_FLOAT_EQ(scene.random(), 0.93123692f);
}

TEST(ServiceRandom, LargeSeedOffsetsWrapInsteadOfOverflowing) {
    ServiceScene::seed_offset = 0xFFFFFFFFu;  // 4242 + offset wraps to 4241
    ServiceScene wrapped(false);
    EXPECT_EQ(wrapped.rng, 4241u);
    // Without this, later scenes in the same process would start from the wrapped seed.
    ServiceScene::seed_offset = 0;
}

TEST(ServiceRandom, KitchenTakesTenToSixteenSecondsAndRepeatsForASeed) {
    // Both scenes read the same static offset, so their delays must match draw for draw whatever
    // its value.
    ServiceScene a(false), b(false);
    for (int i = 0; i < 200; ++i) {
        const float d = a.kitchen_delay();
        EXPECT_GE(d, 10.f);
        EXPECT_LT(d, 16.f);
        EXPECT_EQ(d, b.kitchen_delay());
    }
}

TEST_F(ServiceSceneTest, LoadBuildsTheFloorTheStaffAndTheManager) {
    ASSERT_EQ(scene->staff.size(), 4u);
    // Staff are stored in the order of staff_roles, which lets other tests pick the host as entry
    // 0.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(scene->staff[i]->role(), staff_roles[i]);
    ASSERT_NE(scene->manager, nullptr);
    EXPECT_FALSE(scene->sensors.probe.is_null());
    // Counted on the shipped map, like the 8 tables below, so a new layout needs new numbers.
    EXPECT_EQ(scene->static_boxes, 32);
    EXPECT_EQ(scene->restaurant.tables.size(), 8u);
    ASSERT_NE(scene->director, nullptr);
    EXPECT_EQ(scene->time, 0.f);
}

TEST_F(ServiceSceneTest, AnInvalidRuleSetIsReplacedByTheDefaultsAtServiceStart) {
    // The first scene is unloaded before its replacement is loaded, and TearDown then unloads the
    // second one.
    scene->unload();
    // The shared Host rules are edited between the two scenes, so the new one meets them when it
    // starts. TearDown's restore keeps the added rule out of later tests.
    RuleBook::current()[0].rules.push_back(Rule::make("drink_order", TaskType::GREET, true));
    scene = std::make_shared<ServiceScene>(false);
    scene->load();
    EXPECT_EQ(scene->staff[0]->rules.rules.size(), RuleSet::defaults(Role::Host).rules.size());
}

TEST_F(ServiceSceneTest, TraceNamesRuleAndTaskAndMarksCrossRoleWork) {
    FakeWorker waiter;
    Task seat;
    seat.id = 7;
    seat.type = TaskType::SEAT;
    const Rule rule = Rule::make("seat_fit", TaskType::SEAT, true);
    // Index 1 is the second rule and is shown as P2. The trace names the worker's role, and
    // last_rule files its text under that role.
    scene->rule_fired(waiter, 1, rule, seat);
    EXPECT_EQ(scene->last_trace, "Waiter P2 took T7 Seat group");
    EXPECT_EQ(scene->last_rule[Role::Waiter], "P2 Seat group (T7)");
}

TEST_F(ServiceSceneTest, HandWorkIsTracedWithoutARuleNumber) {
    FakeWorker manager;
    manager.r = Role::Manager;
    Task greet;
    greet.id = 3;
    greet.type = TaskType::GREET;
    // The rule passed here is not named in either text: -1 marks the task as taken by hand.
    scene->rule_fired(manager, -1, Rule::make("any_task", TaskType::GREET, true), greet);
    EXPECT_EQ(scene->last_rule[Role::Manager], "by hand: Greet (T3)");
    EXPECT_EQ(scene->last_trace, "Manager took T3 Greet");
}

TEST_F(ServiceSceneTest, ExtraGroupsWaitWithoutASpotAndTheOldestMovesUpFirst) {
    const std::size_t spots = Layout::queue_spots().size();
    // Fills the spots and adds two more groups, whose ids continue the count from 1.
    for (std::size_t i = 0; i < spots + 2; ++i) {
        scene->spawn_group(static_cast<int>(i) + 1, 2, GuestType::Normal, 1.f);
    }
    GuestGroupComponent* first = scene->groups[0].group;
    GuestGroupComponent* late1 = scene->groups[spots].group;
    GuestGroupComponent* late2 = scene->groups[spots + 1].group;
    EXPECT_TRUE(first->has_spot);
    EXPECT_FALSE(late1->has_spot);
    EXPECT_FALSE(late2->has_spot);
    // Kept as a copy, so the comparison below does not depend on what the release does to the
    // group.
    const sf::Vector2<int> freed = first->spot;
    // The spot passes on within this call: no update of the scene is needed before the next group
    // has it.
    scene->release_spot(first);
    EXPECT_TRUE(late1->has_spot);
    EXPECT_EQ(late1->spot, freed);
    EXPECT_FALSE(late2->has_spot);
}

}  // namespace
