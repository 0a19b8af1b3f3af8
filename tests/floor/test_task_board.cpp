/*
 * Exercises the life of a task on the floor's board: posting, being found by a rule, being
 * claimed, having its legs run, and then being completed, released, pruned or cancelled. Groups
 * and tables hold the state that decides whether a task is valid, so the tests change them and ask
 * the board again. Claiming comes before a leg's on_done, which is called with the worker and
 * changes the group, the table or what the worker carries. Some tests run a leg by hand and set
 * task->leg themselves, to stop a task halfway; others let work() take it to its end.
 */
#include "game/floor/task_board.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/floor_fixture.h"
#include "tests/support/todays_plan.h"

namespace {

using floor_test::FakeWorker;
using floor_test::FloorTest;

using TaskBoardTest = FloorTest;

Rule rule(const char* condition, TaskType action, float value) {
    Rule r = Rule::make(condition, action, true);
    r.value = value;
    return r;
}

// Comparing ids instead of pointers keeps the order in the comparison and makes a failure print
// readable numbers.
std::vector<int> ids(const std::vector<TaskPtr>& tasks) {
    std::vector<int> out;
    for (const TaskPtr& t : tasks) out.push_back(t->id);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Posting and eligibility
// ---------------------------------------------------------------------------------------------

TEST_F(TaskBoardTest, PostingNumbersTasksAndStampsTheClock) {
    // The clock is set before posting because posted_at is taken at that moment. No group is added
    // here, since a group brings a greeting task of its own, which would use up id 1.
    floor.time = 12.5f;
    const TaskPtr a = floor.board.post(TaskType::RESET, nullptr, &table(1));
    const TaskPtr b = floor.board.post(TaskType::RESET, nullptr, &table(2));
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(b->id, 2);
    EXPECT_FLOAT_EQ(a->posted_at, 12.5f);
    EXPECT_EQ(a->worker, nullptr);
    EXPECT_EQ(a->leg, 0);
    ASSERT_EQ(floor.board.tasks.size(), 2u);
    EXPECT_EQ(floor.board.tasks.back(), b);
}

TEST_F(TaskBoardTest, EligibleTasksComeOldestFirstAndSkipClaimedCoolingAndOtherKinds) {
    GuestGroupComponent& first = add_group();
    GuestGroupComponent& second = add_group();
    GuestGroupComponent& third = add_group();
    floor.board.post(TaskType::RESET, nullptr, &table(1));
    // Once dirty, the table's reset is a live task, so it is left out of the greeting list for its
    // kind and not for being invalid.
    table(1).dirty = true;
    const Rule greet = rule("any_task", TaskType::GREET, 0);
    EXPECT_EQ(ids(floor.board.find_eligible(greet, staff)),
              (std::vector<int>{task_of(TaskType::GREET, &first)->id,
                                task_of(TaskType::GREET, &second)->id,
                                task_of(TaskType::GREET, &third)->id}));

    FakeWorker other(Role::Host);
    other.stand_at(todays_plan().manager_start);
    ASSERT_TRUE(floor.board.claim(*task_of(TaskType::GREET, &first), other));
    // The first group's task is now claimed and the third's is cooling for this worker, which
    // leaves the second as the single match.
    staff.cooling = task_of(TaskType::GREET, &third)->id;
    EXPECT_EQ(ids(floor.board.find_eligible(greet, staff)),
              (std::vector<int>{task_of(TaskType::GREET, &second)->id}));
}

TEST_F(TaskBoardTest, EligibilityAsksTheRulesConditionWithItsValue) {
    // The first group waits 6 + 5 = 11 seconds and passes the limit of 10; the second has waited 5
    // and does not.
    GuestGroupComponent& early = add_group();
    advance(6.f);
    add_group();
    advance(5.f);
    const auto found = floor.board.find_eligible(rule("door_wait", TaskType::GREET, 10), staff);
    EXPECT_EQ(ids(found), (std::vector<int>{task_of(TaskType::GREET, &early)->id}));
    // An unknown condition id matches nothing, although two greetings are on the board.
    EXPECT_TRUE(floor.board.find_eligible(rule("no_such_id", TaskType::GREET, 0), staff).empty());
}

// ---------------------------------------------------------------------------------------------
// Validity
// ---------------------------------------------------------------------------------------------

struct ValidityCase {
    // Printed when a case fails, since all the cases share one test body.
    const char* name;
    TaskType type;
    // Runs after the task is posted, so a case shows how later changes to the group alter a task
    // already on the board.
    std::function<void(GuestGroupComponent&)> arrange;
    bool valid;
};

TEST_F(TaskBoardTest, ValidityFollowsTheGroupsProgress) {
    const std::vector<ValidityCase> cases = {
        {"GREET at the door", TaskType::GREET, [](GuestGroupComponent&) {}, true},
        {"GREET once greeted", TaskType::GREET, [](GuestGroupComponent& g) { g.greet(); }, false},
        {"SEAT when greeted", TaskType::SEAT, [](GuestGroupComponent& g) { g.greet(); }, true},
        {"SEAT with every table taken", TaskType::SEAT,
         [this](GuestGroupComponent& g) {
             g.greet();
             for (Table& t : floor.restaurant.tables) t.dirty = true;
         },
         false},
        {"ORDER when seated", TaskType::ORDER,
         [this](GuestGroupComponent& g) {
             g.greet();
             g.seat(table(1));
         },
         true},
        {"DRINKS while ordered", TaskType::DRINKS,
         [this](GuestGroupComponent& g) {
             g.greet();
             g.seat(table(1));
             g.take_order();
         },
         true},
        {"any task of a group that left", TaskType::GREET,
         [](GuestGroupComponent& g) { g.leave(VisitResult::WalkedOut, "ran out of patience"); },
         false},
    };
    for (const ValidityCase& c : cases) {
        GuestGroupComponent& g = add_group(2);
        // Posting by hand gives each case a task of the wanted kind whatever stage the group is
        // in, so is_valid() has to judge it by the group's present state.
        const TaskPtr task = floor.board.post(c.type, &g, nullptr);
        c.arrange(g);
        EXPECT_EQ(floor.board.is_valid(*task), c.valid) << c.name;
        // The cases share one floor. Without this, the case that dirties every table and the ones
        // that seat a group at table 1 would spill over into those that follow.
        for (Table& t : floor.restaurant.tables) {
            t.dirty = false;
            t.occupant = nullptr;
        }
    }
}

TEST_F(TaskBoardTest, ASeatTaskForAGroupNoTableFitsIsInvalid) {
    // No table is dirtied or taken here, so the group's size alone makes seating impossible.
    GuestGroupComponent& crowd = add_group(7);
    crowd.greet();
    EXPECT_FALSE(floor.board.is_valid(*task_of(TaskType::SEAT, &crowd)));
}

TEST_F(TaskBoardTest, AnOrdinaryCheckBackWaitsTenSecondsAfterTheFood) {
    GuestGroupComponent& g = ordered_group();
    g.serve_food();
    // The task is on the board as soon as the food is served; the ten seconds hold back its
    // validity, not its posting.
    const TaskPtr check = task_of(TaskType::CHECK, &g);
    ASSERT_TRUE(check);
    // The two steps stand on either side of the limit, at 9.9 and 10.05 seconds, so the result
    // does not hang on floating-point equality at exactly 10.
    advance(9.9f);
    EXPECT_FALSE(floor.board.is_valid(*check));
    advance(0.15f);
    EXPECT_TRUE(floor.board.is_valid(*check));
}

TEST_F(TaskBoardTest, AComplainerMayBeCheckedOnFromTheMomentItSits) {
    GuestGroupComponent& g = add_group(2, GuestType::Complainer);
    // Greeting and seating are enough: no order is taken and no food served, so the wait after the
    // food does not apply to this guest type.
    work(task_of(TaskType::GREET, &g), staff);
    work(task_of(TaskType::SEAT, &g), staff);
    const TaskPtr check = task_of(TaskType::CHECK, &g);
    ASSERT_TRUE(check);
    EXPECT_TRUE(floor.board.is_valid(*check));
}

TEST_F(TaskBoardTest, ACarriedItemStaysValidOnlyForItsCarrier) {
    GuestGroupComponent& g = ordered_group();
    g.drinks_made();
    const TaskPtr serve = task_of(TaskType::SERVE_DRINKS, &g);
    ASSERT_TRUE(floor.board.claim(*serve, staff));
    // Running the first leg's on_done is the pick-up: it moves the drinks from Ready to Carried.
    floor.board.legs(serve).front().on_done(staff);
    EXPECT_EQ(g.drink_state, ItemState::Carried);
    EXPECT_TRUE(floor.board.is_valid(*serve));
    // The holder is cleared directly, because release() after a pick-up puts the item back to
    // Ready. A carried item with no carrier is the state under test.
    serve->worker = nullptr;
    EXPECT_FALSE(floor.board.is_valid(*serve));
}

TEST_F(TaskBoardTest, ResetIsValidWhileTheTableIsDirtyOrItsDishesAreInHand) {
    const TaskPtr reset = floor.board.post(TaskType::RESET, nullptr, &table(2));
    // Posting does not check the table, so a reset for a clean one can stand on the board while
    // being invalid.
    EXPECT_FALSE(floor.board.is_valid(*reset));
    table(2).dirty = true;
    ASSERT_TRUE(floor.board.claim(*reset, staff));
    // Taking the dishes clears the dirty flag, yet the drop is still to come. If validity looked
    // at the flag alone, the worker would lose the task halfway.
    floor.board.legs(reset).front().on_done(staff);
    EXPECT_FALSE(table(2).dirty);
    EXPECT_TRUE(floor.board.is_valid(*reset));
    // With neither a group nor a table, the check must answer false and not follow a null pointer.
    const TaskPtr lonely = floor.board.post(TaskType::GREET, nullptr, nullptr);
    EXPECT_FALSE(floor.board.is_valid(*lonely));
}

// ---------------------------------------------------------------------------------------------
// Claiming and releasing
// ---------------------------------------------------------------------------------------------

TEST_F(TaskBoardTest, ASeatClaimReservesTheSmallestFreeTableThatFits) {
    GuestGroupComponent& pair = add_group(2);
    GuestGroupComponent& other_pair = add_group(2);
    table(1).dirty = true;  // the first two-seater is out of use
    pair.greet();
    other_pair.greet();
    // With table 1 dirty, the first pair gets table 4. That reservation counts as taken although
    // nobody sits there yet, so the second pair gets table 7.
    const TaskPtr seat = task_of(TaskType::SEAT, &pair);
    ASSERT_TRUE(floor.board.claim(*seat, staff));
    EXPECT_EQ(seat->chosen_table, &table(4));
    EXPECT_EQ(table(4).reserved_for, &pair);
    EXPECT_EQ(seat->worker, &staff);

    FakeWorker host(Role::Host);
    const TaskPtr next = task_of(TaskType::SEAT, &other_pair);
    ASSERT_TRUE(floor.board.claim(*next, host));
    EXPECT_EQ(next->chosen_table, &table(7));
    EXPECT_FALSE(floor.board.claim(*seat, host)) << "a claimed task cannot be claimed again";
}

TEST_F(TaskBoardTest, ASeatClaimFailsWhenTheLastFittingTableWasTaken) {
    // Table 5 is the only free table that takes five, so the two groups compete for it. Both
    // seating tasks are on the board before either is claimed.
    GuestGroupComponent& a = add_group(5);
    GuestGroupComponent& b = add_group(5);
    a.greet();
    b.greet();
    const TaskPtr seat_a = task_of(TaskType::SEAT, &a);
    const TaskPtr seat_b = task_of(TaskType::SEAT, &b);
    FakeWorker host(Role::Host);
    ASSERT_TRUE(floor.board.claim(*seat_a, staff));
    EXPECT_EQ(seat_a->chosen_table, &table(5));
    EXPECT_FALSE(floor.board.claim(*seat_b, host));
    // A failed claim must leave no holder behind, or the task would look claimed and nobody would
    // do it.
    EXPECT_EQ(seat_b->worker, nullptr);
}

TEST_F(TaskBoardTest, ReleasingASeatFreesTheTableAndStopsTheFollowing) {
    GuestGroupComponent& g = add_group(2);
    g.greet();
    const TaskPtr seat = task_of(TaskType::SEAT, &g);
    ASSERT_TRUE(floor.board.claim(*seat, staff));
    // Kept aside because release() clears seat->chosen_table, and the test still has to look at
    // the table's reservation afterwards.
    Table* chosen = seat->chosen_table;
    floor.board.legs(seat).front().on_done(staff);
    // Puts the task on its second leg, with the group already following the worker. Release must
    // undo both the claim and the first leg: reservation, escort, holder and leg number.
    seat->leg = 1;
    EXPECT_EQ(g.escort, staff.body());
    floor.board.release(*seat);
    EXPECT_EQ(chosen->reserved_for, nullptr);
    EXPECT_EQ(seat->chosen_table, nullptr);
    EXPECT_EQ(g.escort, nullptr);
    EXPECT_EQ(seat->worker, nullptr);
    EXPECT_EQ(seat->leg, 0);
    EXPECT_TRUE(floor.board.contains(*seat));
}

struct CarryCase {
    const char* name;
    TaskType type;
    // A pointer to member lets one loop body read food_state or drink_state through g.*c.item.
    ItemState GuestGroupComponent::*item;
    Carry carried;
};

TEST_F(TaskBoardTest, ReleasingAfterThePickUpPutsTheItemBack) {
    const std::vector<CarryCase> cases = {
        {"food", TaskType::SERVE_FOOD, &GuestGroupComponent::food_state, Carry::Food},
        {"drinks", TaskType::SERVE_DRINKS, &GuestGroupComponent::drink_state, Carry::Drinks},
    };
    for (const CarryCase& c : cases) {
        GuestGroupComponent& g = ordered_group();
        g.drinks_made();
        advance(16.1f);  // longer than any kitchen wait
        const TaskPtr serve = task_of(c.type, &g);
        ASSERT_TRUE(serve) << c.name;
        ASSERT_TRUE(floor.board.claim(*serve, staff)) << c.name;
        floor.board.legs(serve).front().on_done(staff);
        serve->leg = 1;
        EXPECT_EQ(staff.carry, c.carried) << c.name;
        EXPECT_EQ(g.*c.item, ItemState::Carried) << c.name;
        floor.board.release(*serve);
        EXPECT_EQ(g.*c.item, ItemState::Ready) << c.name;
        EXPECT_EQ(serve->worker, nullptr) << c.name;
        EXPECT_EQ(serve->leg, 0) << c.name;
        // Back at Ready and with no holder, the task can be claimed afresh, so the item is not
        // lost with the worker who gave it up.
        EXPECT_TRUE(floor.board.is_valid(*serve)) << c.name;
        // The same worker serves the next case, which must begin with empty hands.
        staff.carry = Carry::Nothing;
    }
}

TEST_F(TaskBoardTest, AResetReleasedWithItsDishesTakenIsRemovedNotReopened) {
    table(3).dirty = true;
    const TaskPtr taken = floor.board.post(TaskType::RESET, nullptr, &table(3));
    ASSERT_TRUE(floor.board.claim(*taken, staff));
    // After this the table is clean. Reopening the task would send another worker to a table with
    // nothing left to clear, so release() removes it. The second half releases before the pick-up,
    // where the table is still dirty and the task has to stay.
    floor.board.legs(taken).front().on_done(staff);
    floor.board.release(*taken);
    EXPECT_FALSE(floor.board.contains(*taken));

    table(2).dirty = true;
    const TaskPtr untouched = floor.board.post(TaskType::RESET, nullptr, &table(2));
    ASSERT_TRUE(floor.board.claim(*untouched, staff));
    floor.board.release(*untouched);
    EXPECT_TRUE(floor.board.contains(*untouched));
    EXPECT_EQ(untouched->worker, nullptr);
}

TEST_F(TaskBoardTest, PruneDropsOnlyCleanResetsNobodyHolds) {
    table(1).dirty = true;
    const TaskPtr dirty = floor.board.post(TaskType::RESET, nullptr, &table(1));
    const TaskPtr clean = floor.board.post(TaskType::RESET, nullptr, &table(2));
    table(3).dirty = true;
    const TaskPtr held = floor.board.post(TaskType::RESET, nullptr, &table(3));
    ASSERT_TRUE(floor.board.claim(*held, staff));
    // Cleaned after the claim, this reset looks like the one prune() drops, except that it has a
    // holder. A worker in that position may have the dishes in hand and still needs the task for
    // the drop.
    table(3).dirty = false;
    floor.board.prune();
    EXPECT_TRUE(floor.board.contains(*dirty));
    EXPECT_FALSE(floor.board.contains(*clean));
    EXPECT_TRUE(floor.board.contains(*held));
}

TEST_F(TaskBoardTest, CompletingRemovesTheTask) {
    GuestGroupComponent& g = add_group();
    const TaskPtr greet = task_of(TaskType::GREET, &g);
    ASSERT_TRUE(floor.board.claim(*greet, staff));
    floor.board.complete(*greet);
    EXPECT_FALSE(floor.board.contains(*greet));
    // The test's own TaskPtr keeps the task readable after the board has dropped it, so the
    // cleared holder can be checked.
    EXPECT_EQ(greet->worker, nullptr);
    EXPECT_EQ(floor.board.find(*greet), nullptr);
}

// ---------------------------------------------------------------------------------------------
// A group leaving
// ---------------------------------------------------------------------------------------------

TEST_F(TaskBoardTest, AGroupLeavingMidOrderTellsTheWaiterAndTakesItsTasksAway) {
    GuestGroupComponent& g = add_group();
    work(task_of(TaskType::GREET, &g), staff);
    work(task_of(TaskType::SEAT, &g), staff);
    const TaskPtr order = task_of(TaskType::ORDER, &g);
    ASSERT_TRUE(floor.board.claim(*order, staff));
    g.leave(VisitResult::WalkedOut, "ran out of patience");
    // Comparing the whole vector shows that the waiter was told once, and about the claimed task
    // alone.
    EXPECT_EQ(staff.invalidated, std::vector<int>{order->id});
    EXPECT_FALSE(floor.board.contains(*order));
    for (const TaskPtr& t : floor.board.tasks) EXPECT_NE(t->group, &g);
    EXPECT_EQ(order->worker, nullptr);
}

TEST_F(TaskBoardTest, AGroupLeavingWhileItsDishIsCarriedLeavesTheCarrierEmptyHanded) {
    GuestGroupComponent& g = ordered_group();
    advance(16.1f);
    const TaskPtr serve = task_of(TaskType::SERVE_FOOD, &g);
    ASSERT_TRUE(serve);
    // A second worker carries the dish, so the fixture's staff member can show that someone
    // without a claim hears nothing.
    FakeWorker runner(Role::Runner);
    ASSERT_TRUE(floor.board.claim(*serve, runner));
    floor.board.legs(serve).front().on_done(runner);
    ASSERT_EQ(runner.carry, Carry::Food);
    g.leave(VisitResult::WalkedOut, "ran out of patience");
    EXPECT_EQ(runner.invalidated, std::vector<int>{serve->id});
    EXPECT_EQ(runner.carry, Carry::Nothing);
    EXPECT_TRUE(staff.invalidated.empty()) << "only holders are told";
}

// ---------------------------------------------------------------------------------------------
// Legs, tiles and where a task happens
// ---------------------------------------------------------------------------------------------

struct LegShape {
    // Kind and duration are the parts of a leg that can be compared; its callbacks, such as
    // on_done, are tested by running them.
    LegKind kind;
    float seconds;
};

struct LegsCase {
    TaskType type;
    std::vector<LegShape> legs;
};

TEST_F(TaskBoardTest, EachKindOfTaskHasItsLegs) {
    // The order of legs matters as well as their number. Serving collects at a tile and then goes
    // to the table, while a reset works at the table for 2.5 seconds and drops the dishes at a
    // tile in another 0.3.
    const std::vector<LegsCase> cases = {
        {TaskType::GREET, {{LegKind::AtGroup, 2.0f}}},
        {TaskType::SEAT, {{LegKind::AtGroup, 0.3f}, {LegKind::AtTable, 1.5f}}},
        {TaskType::ORDER, {{LegKind::AtTable, 4.0f}}},
        {TaskType::CHECK, {{LegKind::AtTable, 2.0f}}},
        {TaskType::BILL, {{LegKind::AtTable, 3.0f}}},
        {TaskType::DRINKS, {{LegKind::AtTile, 5.0f}}},
        {TaskType::SERVE_FOOD, {{LegKind::AtTile, 0.3f}, {LegKind::AtTable, 1.5f}}},
        {TaskType::SERVE_DRINKS, {{LegKind::AtTile, 0.3f}, {LegKind::AtTable, 1.0f}}},
        {TaskType::RESET, {{LegKind::AtTable, 2.5f}, {LegKind::AtTile, 0.3f}}},
    };
    GuestGroupComponent& g = add_group();
    for (const LegsCase& c : cases) {
        // One newly arrived group serves all the kinds, and even the reset has no table, because
        // legs depend on the kind of task and not on whether it is valid now.
        const TaskPtr task = floor.board.post(c.type, &g, nullptr);
        const std::vector<Leg> legs = floor.board.legs(task);
        // A fatal check, so the loop below cannot index past the end of the shorter list.
        ASSERT_EQ(legs.size(), c.legs.size()) << action_info(c.type).id;
        for (std::size_t i = 0; i < legs.size(); ++i) {
            EXPECT_EQ(legs[i].kind, c.legs[i].kind) << action_info(c.type).id << " leg " << i;
            EXPECT_FLOAT_EQ(legs[i].seconds, c.legs[i].seconds) << action_info(c.type).id;
        }
    }
    // A value outside the known kinds yields no legs, and first_leg_tile() must then answer false
    // without reading a first leg.
    const TaskPtr odd = floor.board.post(static_cast<TaskType>(42), &g, nullptr);
    EXPECT_TRUE(floor.board.legs(odd).empty());
    sf::Vector2<int> tile;
    EXPECT_FALSE(floor.board.first_leg_tile(*odd, tile));
}

TEST_F(TaskBoardTest, LegTilesFollowTheGroupTheTableAndTheFixedPlaces) {
    GuestGroupComponent& g = add_group();
    sf::Vector2<int> tile;
    const TaskPtr greet = task_of(TaskType::GREET, &g);
    ASSERT_TRUE(floor.board.first_leg_tile(*greet, tile));
    EXPECT_EQ(tile, g.spot);

    g.greet();
    const TaskPtr seat = task_of(TaskType::SEAT, &g);
    // This copy is made before the claim, and the same leg finds its tile afterwards. The table is
    // therefore looked up when the tile is asked for, not stored when the legs are made.
    const std::vector<Leg> seat_legs = floor.board.legs(seat);
    EXPECT_FALSE(floor.board.leg_tile(*seat, seat_legs[1], tile)) << "no table chosen yet";
    ASSERT_TRUE(floor.board.claim(*seat, staff));
    ASSERT_TRUE(floor.board.leg_tile(*seat, seat_legs[1], tile));
    EXPECT_EQ(tile, seat->chosen_table->spot);

    const TaskPtr drinks = floor.board.post(TaskType::DRINKS, &g, nullptr);
    ASSERT_TRUE(floor.board.first_leg_tile(*drinks, tile));
    EXPECT_EQ(tile, todays_plan().bar_work);

    const TaskPtr gone = floor.board.post(TaskType::GREET, nullptr, nullptr);
    EXPECT_FALSE(floor.board.first_leg_tile(*gone, tile)) << "no group to walk to";
    // The group is still there, so leaving the board is enough to make the lookup fail.
    floor.board.complete(*drinks);
    EXPECT_FALSE(floor.board.first_leg_tile(*drinks, tile)) << "off the board";
}

TEST_F(TaskBoardTest, WhereNamesTheDoorUntilTheTaskHasATable) {
    GuestGroupComponent& g = add_group();
    EXPECT_EQ(task_of(TaskType::GREET, &g)->where(), "door");
    g.greet();
    const TaskPtr seat = task_of(TaskType::SEAT, &g);
    ASSERT_TRUE(floor.board.claim(*seat, staff));
    // The claim has already chosen a table, but the first leg is at the group, so the task still
    // happens at the door. Moving leg to 1 switches the answer to the table.
    EXPECT_EQ(seat->where(), "door");
    seat->leg = 1;
    EXPECT_EQ(seat->where(), "table " + std::to_string(seat->chosen_table->number));
    g.seat(table(6));
    EXPECT_EQ(task_of(TaskType::ORDER, &g)->where(), "table 6");
    const TaskPtr reset = floor.board.post(TaskType::RESET, nullptr, &table(8));
    EXPECT_EQ(reset->where(), "table 8");
    // With no group and no table, the door is the fallback.
    EXPECT_EQ(floor.board.post(TaskType::CHECK, nullptr, nullptr)->where(), "door");
}

TEST_F(TaskBoardTest, TheResetDropCountsForTheWorkersRole) {
    table(2).dirty = true;
    const TaskPtr reset = floor.board.post(TaskType::RESET, nullptr, &table(2));
    FakeWorker bartender(Role::Bartender);
    work(reset, bartender);
    EXPECT_EQ(bartender.carry, Carry::Nothing);
    // Both legs have run, and the drop is counted under the role of the worker who made it.
    EXPECT_EQ(events.reset_drops[Role::Bartender], 1);
    EXPECT_FALSE(floor.board.contains(*reset));
}

// ---------------------------------------------------------------------------------------------
// On the board, and the steps kept with each task
// ---------------------------------------------------------------------------------------------

TEST_F(TaskBoardTest, ATaskOffTheBoardByAnyRoadIsNeitherOnItNorValid) {
    GuestGroupComponent& leaving = add_group();
    GuestGroupComponent& staying = add_group();
    const TaskPtr cancelled = task_of(TaskType::GREET, &leaving);
    const TaskPtr done = task_of(TaskType::GREET, &staying);
    // This table is never dirtied, so prune() will take the task, while the one for table 2 stays.
    const TaskPtr pruned = floor.board.post(TaskType::RESET, nullptr, &table(1));
    table(2).dirty = true;
    const TaskPtr kept = floor.board.post(TaskType::RESET, nullptr, &table(2));
    ASSERT_TRUE(floor.board.is_valid(*cancelled));
    ASSERT_TRUE(floor.board.is_valid(*done));
    leaving.leave(VisitResult::WalkedOut, "ran out of patience");
    // Completed without running its leg, so the group is still ungreeted and its state alone would
    // allow the task. It is invalid purely because it is off the board.
    floor.board.complete(*done);
    floor.board.prune();
    for (const TaskPtr& t : {cancelled, done, pruned}) {
        EXPECT_FALSE(floor.board.contains(*t)) << "T" << t->id;
        EXPECT_FALSE(floor.board.is_valid(*t)) << "T" << t->id;
    }
    EXPECT_TRUE(floor.board.is_valid(*kept));
    // Table 2 is still dirty, so the kept task also turns invalid through its removal alone.
    floor.board.clear();
    EXPECT_FALSE(floor.board.contains(*kept));
    EXPECT_FALSE(floor.board.is_valid(*kept));
}

TEST_F(TaskBoardTest, EachTaskKeepsItsOwnStepsAndTheyActOnThatTaskAlone) {
    GuestGroupComponent& first = ordered_group();
    GuestGroupComponent& second = ordered_group();
    first.drinks_made();
    second.drinks_made();
    const TaskPtr a = task_of(TaskType::SERVE_DRINKS, &first);
    const TaskPtr b = task_of(TaskType::SERVE_DRINKS, &second);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    // Comparing addresses shows that legs() hands back the one list stored with a task, not a new
    // one for each call, and that two tasks do not share a list.
    EXPECT_EQ(&floor.board.legs(a), &floor.board.legs(a));
    EXPECT_NE(&floor.board.legs(a), &floor.board.legs(b));
    FakeWorker runner(Role::Runner);
    ASSERT_TRUE(floor.board.claim(*b, runner));
    floor.board.legs(b).front().on_done(runner);
    EXPECT_EQ(second.drink_state, ItemState::Carried);
    EXPECT_EQ(first.drink_state, ItemState::Ready);
    // The callback is checked to be set before it is called. It must give the second group's
    // table, as both groups have the same kind of task.
    ASSERT_TRUE(floor.board.legs(b).back().table_of);
    EXPECT_EQ(floor.board.legs(b).back().table_of(), second.table);
}

}  // namespace
