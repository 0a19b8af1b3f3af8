/*
 * Checks the conditions that rules are built from, first with an empty context and then on a test
 * floor. The empty-context tests fix what each condition answers when task, group, floor view and
 * worker are all missing. The floor tests arrange groups, tables and the clock, then evaluate a
 * condition for one task through a floor view built for that call, so changes between two calls
 * are seen. The idle test also goes through the board, because being idle depends on what the
 * worker's other rules would find there.
 */
#include "game/floor/condition_tests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/floor_fixture.h"
#include "tests/support/todays_plan.h"

namespace {

using floor_test::FakeWorker;
using floor_test::FloorTest;

// ---------------------------------------------------------------------------------------------
// Without the floor
// ---------------------------------------------------------------------------------------------

TEST(ConditionTests, EveryConditionOfTheCatalogueHasItsOwnTest) {
    for (const Condition& c : conditions()) {
        EXPECT_NE(condition_tests::test_of(c), nullptr) << c.id;
        const Condition copy = c;
        EXPECT_EQ(condition_tests::test_of(copy), condition_tests::test_of(c))
            << c.id << ": a copy is found by id, the catalogue's own entry by position";
    }
    // Pins two entries to exact functions, since the loop above would still pass if two conditions
    // had their tests swapped.
    EXPECT_EQ(condition_tests::test_of(*find_condition("tables_dirty")),
              &condition_tests::tables_dirty);
    EXPECT_EQ(condition_tests::test_of(*find_condition("waiter_idle")), &condition_tests::idle);

    // Starts from a condition that holds even without data, so a false result can only come from
    // the unknown id.
    Condition unknown = *find_condition("any_task");
    unknown.id = "any_tasks";
    EXPECT_EQ(condition_tests::test_of(unknown), nullptr);
    EXPECT_FALSE(condition_tests::holds(unknown, ConditionContext{}, 0))
        << "a condition the floor cannot check takes nothing";
}

TEST(ConditionTests, TestsThatRelyOnTheTaskBoardAlwaysHold) {
    const ConditionContext none;
    // Each id must be in the catalogue, because the pointer found is dereferenced at once.
    for (const char* id : {"drink_order", "finished", "dirty", "any_task"}) {
        EXPECT_TRUE(condition_tests::holds(*find_condition(id), none, 0)) << id;
    }
}

TEST(ConditionTests, NearMeWithoutAWorkerHolds) {
    EXPECT_TRUE(condition_tests::holds(*find_condition("near_me"), ConditionContext{}, 6));
}

TEST(ConditionTests, NothingElseHoldsWithoutItsData) {
    const ConditionContext none;
    for (const Condition& c : conditions()) {
        // Turned into a std::string so that the comparisons below look at the text and not at
        // pointers.
        const std::string id = c.id;
        // Repeats the ids from the two tests above. A new condition that holds without data has to
        // be added here as well.
        if (id == "drink_order" || id == "finished" || id == "dirty" || id == "any_task" ||
            id == "near_me")
            continue;
        EXPECT_FALSE(condition_tests::holds(c, none, 0)) << id;
    }
    EXPECT_FALSE(condition_tests::is_idle(nullptr, nullptr));
}

// ---------------------------------------------------------------------------------------------
// Against real groups and tasks
// ---------------------------------------------------------------------------------------------

class ConditionFloorTest : public FloorTest {
protected:
    // Evaluates one condition as a rule would, with the group taken from the task. EXPECT is
    // followed by a plain return because ASSERT cannot be used in a function that returns a value;
    // an unknown id or a null task gives false. The context points at a local view, so it is valid
    // for this call only.
    bool holds(const char* id, const TaskPtr& task, float value, const Worker* worker = nullptr) {
        const Condition* c = find_condition(id);
        EXPECT_NE(c, nullptr) << id;
        if (!c || !task) return false;
        const FloorView view = floor.floor_view();
        return condition_tests::holds(*c, {task.get(), task->group, &view, worker}, value);
    }

    bool idle(const Worker& worker) const {
        const FloorView view = floor.floor_view();
        return condition_tests::is_idle(&worker, &view);
    }

    // Adding a group already posts its greeting, so this looks the task up instead of posting
    // another.
    TaskPtr greet_of(const GuestGroupComponent& g) const { return task_of(TaskType::GREET, &g); }
};

struct GroupCase {
    const char* id;
    float value;
    // A std::function and not a plain function pointer, because one case captures the fixture to
    // advance the clock.
    std::function<void(GuestGroupComponent&)> arrange;
    bool expected;
};

TEST_F(ConditionFloorTest, GroupConditionsReadTheTasksGroup) {
    const auto nothing = [](GuestGroupComponent&) {};
    // The rows sit on both sides of each limit. Patience must be below its value, so 30 fails
    // against 30, while group size and served time may equal theirs: 4 passes against 4, and 15 s
    // against 15.
    const std::vector<GroupCase> cases = {
        {"door_wait", 0, nothing, true},
        {"door_wait", 10, nothing, false},
        {"door_wait", 10, [this](GuestGroupComponent&) { advance(10.05f); }, true},
        {"low_patience", 30, [](GuestGroupComponent& g) { g.patience = 29.9f; }, true},
        {"low_patience", 30, [](GuestGroupComponent& g) { g.patience = 30.f; }, false},
        {"big_group", 4, [](GuestGroupComponent& g) { g.size = 4; }, true},
        {"big_group", 4, [](GuestGroupComponent& g) { g.size = 3; }, false},
        {"complainer", 0, [](GuestGroupComponent& g) { g.type = GuestType::Complainer; }, true},
        {"complainer", 0, nothing, false},
        {"impatient", 0, [](GuestGroupComponent& g) { g.type = GuestType::Impatient; }, true},
        {"impatient", 0, nothing, false},
        {"seat_fit", 0, nothing, true},
        {"seat_fit", 0, [](GuestGroupComponent& g) { g.size = 7; }, false},
        {"food_checked", 15,
         [](GuestGroupComponent& g) {
             g.food_state = ItemState::Served;
             g.food_served_for = 15.f;
         },
         true},
        {"food_checked", 15,
         [](GuestGroupComponent& g) {
             g.food_state = ItemState::Served;
             g.food_served_for = 14.9f;
         },
         false},
        {"food_checked", 0, [](GuestGroupComponent& g) { g.food_state = ItemState::Ready; }, false},
    };
    for (const GroupCase& c : cases) {
        GuestGroupComponent& g = add_group();
        c.arrange(g);
        EXPECT_EQ(holds(c.id, greet_of(g), c.value), c.expected) << c.id << " " << c.value;
        // Sends the group away so that it is not still waiting when the next case adds its own.
        g.leave(VisitResult::WalkedOut, "ran out of patience");
    }
}

TEST_F(ConditionFloorTest, StateConditionsReadTheCurrentState) {
    GuestGroupComponent& g = ordered_group();
    const TaskPtr drinks = task_of(TaskType::DRINKS, &g);
    advance(5.f);
    EXPECT_TRUE(holds("no_order", drinks, 5.f));
    EXPECT_FALSE(holds("no_order", drinks, 6.f));
    // Fails even with a value of 0, because the group has ordered but has no food yet. Serving the
    // food below flips it while the same drinks task is still open.
    EXPECT_FALSE(holds("eating_no_drinks", drinks, 0));
    g.serve_food();
    EXPECT_TRUE(holds("eating_no_drinks", drinks, 0));
}

TEST_F(ConditionFloorTest, AgeConditionsCountFromThePosting) {
    // The clock is set before posting, so the task is stamped 20. At 35 its age is 15, which meets
    // a limit of 15 but not 15.5.
    floor.time = 20.f;
    table(1).dirty = true;
    const TaskPtr reset = floor.board.post(TaskType::RESET, nullptr, &table(1));
    floor.time = 35.f;
    // All three are asked about a reset task, which shows that they look at age alone and leave
    // the kind of task to the rule.
    for (const char* id : {"task_waiting", "drinks_at_bar", "dish_at_pass"}) {
        EXPECT_TRUE(holds(id, reset, 15.f)) << id;
        EXPECT_FALSE(holds(id, reset, 15.5f)) << id;
    }
}

TEST_F(ConditionFloorTest, NearMeMeasuresTheLongerAxisToTheFirstLeg) {
    GuestGroupComponent& g = add_group();
    const TaskPtr drinks = floor.board.post(TaskType::DRINKS, &g, nullptr);
    const sf::Vector2<int> bar = todays_plan().bar_work;
    struct Where {
        sf::Vector2<int> at;
        bool near;
    };
    // Six across and six down counts as 6, the longer axis, so it is near; adding the axes would
    // give 12. Seven along one axis is already too far.
    const std::vector<Where> places = {
        {{bar.x - 6, bar.y + 6}, true},
        {{bar.x - 7, bar.y}, false},
        {{bar.x, bar.y + 6}, true},
    };
    for (const Where& w : places) {
        staff.stand_at(w.at);
        EXPECT_EQ(holds("near_me", drinks, 6.f, &staff), w.near) << w.at.x << "," << w.at.y;
    }
    floor.board.complete(*drinks);
    // Standing on the bar tile itself rules out distance as the reason for the refusal.
    staff.stand_at(bar);
    EXPECT_FALSE(holds("near_me", drinks, 6.f, &staff)) << "a task off the board has no tile";
}

TEST_F(ConditionFloorTest, FloorCountsSeeOnlyActiveGroups) {
    table(1).dirty = true;
    const TaskPtr reset = floor.board.post(TaskType::RESET, nullptr, &table(1));
    EXPECT_TRUE(holds("tables_dirty", reset, 1));
    EXPECT_FALSE(holds("tables_dirty", reset, 2));
    // The reset is still on the board, yet the count falls to zero: dirty tables are counted from
    // their flags, not from posted tasks.
    table(1).dirty = false;
    EXPECT_FALSE(holds("tables_dirty", reset, 1));

    GuestGroupComponent& first = add_group();
    EXPECT_FALSE(holds("door_queue", reset, 2));
    add_group();
    EXPECT_TRUE(holds("door_queue", reset, 2));
    first.leave(VisitResult::WalkedOut, "ran out of patience");
    EXPECT_FALSE(holds("door_queue", reset, 2)) << "a group that left is not waiting";

    // Each of these groups has drinks on order, so the second one reaches the limit of 2.
    ordered_group();
    EXPECT_FALSE(holds("drinks_backlog", reset, 2));
    ordered_group();
    EXPECT_TRUE(holds("drinks_backlog", reset, 2));
}

TEST_F(ConditionFloorTest, WaitingUnseatedLeavesOutGroupsBeingLedOrSeated) {
    GuestGroupComponent& waiting = add_group();
    GuestGroupComponent& led = add_group();
    // A bare entity will do as the escort, since being led only needs a non-null pointer. It must
    // live as long as the group is examined.
    Entity leader;
    led.greet();
    led.escort = &leader;
    GuestGroupComponent& seated = ordered_group();
    EXPECT_TRUE(condition_tests::waiting_unseated(waiting));
    EXPECT_FALSE(condition_tests::waiting_unseated(led));
    EXPECT_FALSE(condition_tests::waiting_unseated(seated));
    EXPECT_EQ(condition_tests::count_groups(floor.floor_view(), condition_tests::waiting_unseated),
              1);
}

TEST_F(ConditionFloorTest, ATableIsNeededWhenAWaitingGroupFitsNowhere) {
    table(1).dirty = true;
    // This one reset is used for every question below. The condition looks at the whole floor, so
    // it holds later because of table 5 although this task is for table 1.
    const TaskPtr reset = floor.board.post(TaskType::RESET, nullptr, &table(1));
    add_group(2);
    EXPECT_FALSE(holds("table_needed", reset, 0));
    GuestGroupComponent& crowd = add_group(6);
    table(5).dirty = true;  // the only six-seater
    EXPECT_TRUE(holds("table_needed", reset, 0));
    // Table 5 is still dirty, but with the party of six gone nobody waiting needs it.
    crowd.leave(VisitResult::WalkedOut, "ran out of patience");
    EXPECT_FALSE(holds("table_needed", reset, 0));
}

TEST_F(ConditionFloorTest, AWorkerIsIdleWhenNoneOfItsOtherRulesFindsATask) {
    FakeWorker host(Role::Host);
    host.stand_at(todays_plan().podium);
    host.rules.role = Role::Host;
    // The second rule is the one that asks about idleness, so it has to be left out of the check;
    // otherwise its answer would depend on itself.
    host.rules.rules = {Rule::make("door_wait", TaskType::GREET, true),
                        Rule::make("host_idle", TaskType::RESET, true)};
    EXPECT_TRUE(idle(host));

    GuestGroupComponent& g = add_group();
    EXPECT_FALSE(idle(host));
    host.rules.rules[0].enabled = false;
    EXPECT_TRUE(idle(host)) << "a switched-off rule finds nothing";
    host.rules.rules[0].enabled = true;
    // Once greeted, the group no longer gives the door rule a task, so the Host counts as idle
    // again.
    g.greet();
    EXPECT_TRUE(idle(host));

    FakeWorker manager(Role::Manager);
    EXPECT_FALSE(idle(manager)) << "no rules, never idle";

    table(2).dirty = true;
    const TaskPtr reset = floor.board.post(TaskType::RESET, nullptr, &table(2));
    const Rule idle_reset = host.rules.rules[1];
    // Runs the idle rule through the board's own search: the Host is idle at this point, so the
    // reset is offered.
    const std::vector<TaskPtr> found = floor.board.find_eligible(idle_reset, host);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(), reset);
}

}  // namespace
