/*
 * Exercises a guest group from the door to its departure: the tasks it posts, its patience, its
 * bill, its movement and what it draws. A test drives the group either by having a worker finish
 * tasks from the board or by calling its steps directly, in the order greet, seat, order, food,
 * bill. The fixture gives a test one floor with a clock, task board, tables and recorded events,
 * and groups added in a loop share them all. Assertions therefore filter tasks by group or clear
 * the events between cases. Time passes when a test advances it, often slightly beyond a due
 * moment so that rounding cannot decide the result.
 */
#include "game/floor/cmp_guest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ai_cmps.h"
#include "engine/physics_cmp.h"
#include "engine/renderer.h"
#include "game/floor/guest_states.h"
#include "tests/support/floor_fixture.h"

namespace {

using floor_test::FakeWorker;
using floor_test::FloorTest;

using GuestGroupTest = FloorTest;

// Lists the types of the group's tasks in board order. Comparing the whole vector proves that the
// expected tasks are there, in that order, and that nothing is extra or doubled. A task without a
// group, such as RESET, never appears here.
std::vector<TaskType> posted_for(const TaskBoard& board, const GuestGroupComponent& g) {
    std::vector<TaskType> out;
    for (const TaskPtr& t : board.tasks)
        if (t->group == &g) out.push_back(t->type);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Creation and the road through a visit
// ---------------------------------------------------------------------------------------------

struct KindCase {
    GuestType type;
    // Drain is not yet the loss per second: a waiting group loses 0.6 times this value each
    // second, so 2 means 1.2 points per second.
    float drain;
};

TEST_F(GuestGroupTest, ANewGroupWaitsAtTheDoorAndAsksToBeGreeted) {
    // The expected drains are 1, 2 and 1.4 times the 2 passed to add_group below.
    const std::vector<KindCase> cases = {
        {GuestType::Normal, 2.f}, {GuestType::Impatient, 4.f}, {GuestType::Complainer, 2.8f}};
    for (const KindCase& c : cases) {
        floor.time = 3.f;
        GuestGroupComponent& g = add_group(3, c.type, 2.f);
        EXPECT_EQ(g.state(), "door");
        EXPECT_TRUE(g.is_active());
        EXPECT_TRUE(g.is_waiting());
        EXPECT_FLOAT_EQ(g.drain, c.drain);
        EXPECT_FLOAT_EQ(g.patience, 100.f);
        EXPECT_FLOAT_EQ(g.arrived_at, 3.f);
        // The greeting stage starts on arrival, so the wait for a greeting is counted from the
        // first moment at the door.
        EXPECT_FLOAT_EQ(*g.stage_start[static_cast<int>(Stage::Greet)], 3.f);
        EXPECT_EQ(posted_for(floor.board, g), std::vector<TaskType>{TaskType::GREET});
        ASSERT_NE(g.physics, nullptr);
        EXPECT_TRUE(g.physics->is_enabled());
        ASSERT_NE(g.agent, nullptr);
        EXPECT_TRUE(g.agent->active);
    }
}

TEST_F(GuestGroupTest, EachStepOfAVisitPostsTheNextTask) {
    GuestGroupComponent& g = add_group(4);
    const TaskBoard& board = floor.board;
    // The task is looked up afresh at each step, because finishing one task is what puts the next
    // on the board.
    work(task_of(TaskType::GREET, &g), staff);
    EXPECT_EQ(g.state(), "greeted");
    EXPECT_EQ(posted_for(board, g), std::vector<TaskType>{TaskType::SEAT});

    work(task_of(TaskType::SEAT, &g), staff);
    EXPECT_EQ(g.state(), "seated");
    // The test never names a table to the SEAT task. It ends at table 2, and the bill record and
    // the RESET further down must point to the same one.
    EXPECT_EQ(g.table, &table(2));
    EXPECT_EQ(table(2).occupant, &g);
    // Sitting down turns the reservation into occupancy: the occupant is set and the reservation
    // cleared, so the table is not held twice.
    EXPECT_EQ(table(2).reserved_for, nullptr);
    EXPECT_EQ(g.escort, nullptr);
    EXPECT_FALSE(g.has_spot) << "the queue spot goes back";
    // From here the group no longer walks or collides. Its physics and agent are off while it
    // sits.
    EXPECT_FALSE(g.physics->is_enabled());
    EXPECT_FALSE(g.agent->active);
    EXPECT_EQ(posted_for(board, g), std::vector<TaskType>{TaskType::ORDER});

    work(task_of(TaskType::ORDER, &g), staff);
    EXPECT_EQ(g.state(), "ordered");
    EXPECT_EQ(g.drink_state, ItemState::Ordered);
    EXPECT_EQ(g.food_state, ItemState::Ordered);
    // The cooking time is drawn from a half-open range: 10 is possible, 16 is not.
    EXPECT_GE(g.kitchen_left, 10.f);
    EXPECT_LT(g.kitchen_left, 16.f);
    // No food task is posted yet. The kitchen runs on its own clock, and SERVE_FOOD appears when
    // kitchen_left has run down.
    EXPECT_EQ(posted_for(board, g), std::vector<TaskType>{TaskType::DRINKS});

    work(task_of(TaskType::DRINKS, &g), staff);
    EXPECT_EQ(g.drink_state, ItemState::Ready);
    EXPECT_EQ(posted_for(board, g), std::vector<TaskType>{TaskType::SERVE_DRINKS});
    work(task_of(TaskType::SERVE_DRINKS, &g), staff);
    EXPECT_EQ(g.drink_state, ItemState::Served);
    EXPECT_EQ(g.state(), "ordered") << "drinks do not change the state";

    // The extra 0.05 s takes the clock just past the moment the food is due.
    advance(g.kitchen_left + 0.05f);
    EXPECT_EQ(g.food_state, ItemState::Ready);
    EXPECT_EQ(posted_for(board, g), std::vector<TaskType>{TaskType::SERVE_FOOD});
    work(task_of(TaskType::SERVE_FOOD, &g), staff);
    EXPECT_EQ(g.state(), "eating");
    EXPECT_EQ(staff.carry, Carry::Nothing);
    EXPECT_EQ(posted_for(board, g), std::vector<TaskType>{TaskType::CHECK});

    // A meal lasts 30 seconds from the serving of the food.
    advance(30.f);
    EXPECT_EQ(g.state(), "bill");
    // Nobody did the CHECK, and the end of the meal does not withdraw it, so it stands before the
    // new BILL.
    EXPECT_EQ(posted_for(board, g), (std::vector<TaskType>{TaskType::CHECK, TaskType::BILL}));
    work(task_of(TaskType::BILL, &g), staff);
    EXPECT_EQ(g.state(), "left");
    EXPECT_EQ(g.result, VisitResult::Paid);
    // Four guests at 18 each make 72. The bill depends on the group's size.
    EXPECT_FLOAT_EQ(g.record.bill, 72.f);
    EXPECT_TRUE(g.record.drinks_delivered);
    EXPECT_EQ(g.record.table, 2);
    // Leaving also withdraws the CHECK that was never done.
    EXPECT_TRUE(posted_for(board, g).empty());
    // RESET belongs to the table and has no group, so it is looked up without one and does not
    // show in the group's own list.
    ASSERT_NE(task_of(TaskType::RESET), nullptr);
    EXPECT_EQ(task_of(TaskType::RESET)->table, &table(2));
    ASSERT_EQ(events.visits.size(), 1u);
    // The record keeps the state the group was in before it left, not "left" itself.
    EXPECT_EQ(events.visits[0].last_state, "bill");
    EXPECT_EQ(events.visits[0].result, VisitResult::Paid);
}

TEST_F(GuestGroupTest, TakingTheOrderOnceStartsDrinksAndKitchenTogether) {
    GuestGroupComponent& g = ordered_group();
    const float kitchen = g.kitchen_left;
    g.take_order();  // a late second call changes nothing
    EXPECT_FLOAT_EQ(g.kitchen_left, kitchen);
    EXPECT_EQ(events.kitchen_asks, 1) << "a second ask would shift every later random draw";
    int drinks = 0;
    // Counts over the whole board, so a second DRINKS task would be found even if it were not tied
    // to this group.
    for (const TaskPtr& t : floor.board.tasks) drinks += t->type == TaskType::DRINKS;
    EXPECT_EQ(drinks, 1);
    // Stops 0.1 s short of the due time. The next step of 0.15 s ends 0.05 s past it, so the two
    // checks bracket the moment the food becomes ready.
    advance(kitchen - 0.1f);
    EXPECT_EQ(g.food_state, ItemState::Ordered);
    EXPECT_EQ(g.drink_state, ItemState::Ordered) << "the bar works on its own";
    advance(0.15f);
    EXPECT_EQ(g.food_state, ItemState::Ready);
}

TEST_F(GuestGroupTest, AComplainerGetsItsCheckBackAsItSits) {
    GuestGroupComponent& g = add_group(2, GuestType::Complainer);
    work(task_of(TaskType::GREET, &g), staff);
    work(task_of(TaskType::SEAT, &g), staff);
    // Other groups get their CHECK when the food arrives. A complainer has it from the moment it
    // sits, next to ORDER, so staff can calm it early.
    EXPECT_EQ(posted_for(floor.board, g),
              (std::vector<TaskType>{TaskType::ORDER, TaskType::CHECK}));
}

// ---------------------------------------------------------------------------------------------
// Patience
// ---------------------------------------------------------------------------------------------

struct WalkoutCase {
    GuestType type;
    float earliest;
    float latest;
    const char* reason_start;
};

TEST_F(GuestGroupTest, UnattendedGroupsWalkOutWhenPatienceRunsOut) {
    // The limits bracket 100 / (0.6 * drain): 100 / 1.2 is about 83.3 s for a normal group, 100 /
    // 2.4 about 41.7 s for an impatient one and 100 / 1.68 about 59.5 s for a complainer.
    const std::vector<WalkoutCase> cases = {
        {GuestType::Normal, 83.f, 83.5f, "ran out"},
        {GuestType::Impatient, 41.5f, 42.f, "ran out"},
        {GuestType::Complainer, 59.f, 60.f, "complained"},
    };
    for (const WalkoutCase& c : cases) {
        floor.time = 0.f;
        GuestGroupComponent& g = add_group(2, c.type, 2.f);
        // The GREET task is left undone, so the group drains at its full waiting rate from the
        // start.
        advance(c.earliest);
        EXPECT_TRUE(g.is_active()) << static_cast<int>(c.type);
        advance(c.latest - c.earliest);
        EXPECT_EQ(g.state(), "walkout") << static_cast<int>(c.type);
        // Patience stops at exactly zero. A frame that would take it below must not leave a
        // negative value.
        EXPECT_FLOAT_EQ(g.patience, 0.f);
        EXPECT_EQ(g.record.result, VisitResult::WalkedOut);
        EXPECT_EQ(g.record.complained, c.type == GuestType::Complainer);
        EXPECT_EQ(g.record.last_state, "door");
        // The unanswered GREET goes with the group, so no worker is sent to guests who have left.
        EXPECT_TRUE(posted_for(floor.board, g).empty());
    }
}

TEST_F(GuestGroupTest, EatingStopsTheDrainExceptForAnUnaskedComplainer) {
    GuestGroupComponent& normal = ordered_group(2);
    GuestGroupComponent& complainer = ordered_group(2, GuestType::Complainer);
    // Food is served without drinks here, which is allowed: eating does not depend on the bar.
    normal.serve_food();
    complainer.serve_food();
    // Both are set to 50 after serving, which leaves room for the 20 points added below without
    // touching the cap of 100.
    normal.patience = 50.f;
    complainer.patience = 50.f;
    const float n0 = normal.patience;
    const float c0 = complainer.patience;
    advance(10.f);
    EXPECT_FLOAT_EQ(normal.patience, n0);
    // Ten seconds at 0.6 * 2.8 = 1.68 cost 16.8 points, so 50 falls to 33.2. Eating does not
    // protect a complainer until someone has checked on it.
    EXPECT_NEAR(complainer.patience, c0 - 10.f * 0.6f * 2.8f, 0.01f);

    complainer.check_back();
    // The check adds 20 points, 33.2 to 53.2, and lowers the drain from 2.8 to 2, so the group
    // then behaves like a normal one.
    EXPECT_NEAR(complainer.patience, c0 - 16.8f + 20.f, 0.01f);
    EXPECT_FLOAT_EQ(complainer.drain, 2.f);
    const float calm = complainer.patience;
    advance(5.f);
    EXPECT_FLOAT_EQ(complainer.patience, calm);
    // With the 10 and 5 seconds before, this makes 30.1 s of eating, just over the 30 s of a meal.
    advance(15.1f);  // the meal ends: waiting for the bill drains again, at the base rate
    ASSERT_EQ(complainer.state(), "bill");
    const float at_bill = complainer.patience;
    advance(1.f);
    EXPECT_NEAR(complainer.patience, at_bill - 1.2f, 0.01f);
}

TEST_F(GuestGroupTest, CalmingHoldsPatienceAndFinishingItAdds) {
    GuestGroupComponent& g = add_group();
    // Ten seconds at 1.2 bring patience down to 88 before the calming begins.
    advance(10.f);
    g.calming = true;
    const float held = g.patience;
    advance(5.f);
    EXPECT_FLOAT_EQ(g.patience, held);
    g.finish_calm(50.f);
    // 88 + 50 would be 138, but patience is capped at 100.
    EXPECT_FLOAT_EQ(g.patience, 100.f);
    EXPECT_FALSE(g.calming);
    EXPECT_TRUE(g.calmed);
    // The time left is patience divided by the actual loss per second, 100 / 1.2 or about 83.3 s,
    // not by the bare drain of 2.
    EXPECT_NEAR(g.seconds_left(), 100.f / 1.2f, 0.01f);
}

// ---------------------------------------------------------------------------------------------
// Leaving
// ---------------------------------------------------------------------------------------------

TEST_F(GuestGroupTest, LeavingFromOrderedTimesTheOpenStagesToTheExit) {
    floor.time = 5.f;
    GuestGroupComponent& g = ordered_group();
    advance(7.f);
    g.leave(VisitResult::WalkedOut, "ran out of patience");
    const VisitRecord& r = g.record;
    EXPECT_EQ(r.last_state, "ordered");
    // Drinks and food were both still open, so leaving closes them at the exit time: 12 - 5 = 7 s
    // each.
    EXPECT_NEAR(*r.stage_times[static_cast<int>(Stage::Drinks)], 7.f, 0.01f);
    EXPECT_NEAR(*r.stage_times[static_cast<int>(Stage::Food)], 7.f, 0.01f);
    // The helper takes the group to "ordered" without letting time pass, so the finished greeting
    // stage has a time of zero.
    EXPECT_FLOAT_EQ(*r.stage_times[static_cast<int>(Stage::Greet)], 0.f);
    // A stage that never began stays empty. Zero would mean that it was done at once, as with the
    // greeting above.
    EXPECT_FALSE(r.stage_times[static_cast<int>(Stage::Bill)].has_value());
    EXPECT_FALSE(r.drinks_delivered);
    EXPECT_FLOAT_EQ(r.bill, 0.f);
    EXPECT_FLOAT_EQ(r.arrived_at, 5.f);
    EXPECT_NEAR(r.left_at, 12.f, 0.01f);
    EXPECT_EQ(r.size, 2);
}

TEST_F(GuestGroupTest, AWalkoutAtATableLeavesItDirtyWithAReset) {
    GuestGroupComponent& g = add_group(3);
    g.greet();
    g.seat(table(3));
    g.leave(VisitResult::WalkedOut, "ran out of patience");
    EXPECT_TRUE(table(3).dirty);
    EXPECT_EQ(table(3).occupant, nullptr);
    const TaskPtr reset = task_of(TaskType::RESET);
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->table, &table(3));
    // The reset carries no group, so it is not withdrawn with the group's own tasks and stays on
    // the board after the guests are gone.
    EXPECT_EQ(reset->group, nullptr);
    EXPECT_TRUE(posted_for(floor.board, g).empty());
    EXPECT_EQ(g.record.table, 3);
}

TEST_F(GuestGroupTest, AGroupLeavesOnlyOnce) {
    GuestGroupComponent& g = add_group();
    g.leave(VisitResult::WalkedOut, "ran out of patience");
    // The first departure wins: the second call changes neither the state nor the events, even
    // though it names a different result.
    g.leave(VisitResult::Paid, "paid");
    EXPECT_EQ(g.state(), "walkout");
    EXPECT_EQ(events.visits.size(), 1u);
}

struct EndingCase {
    const char* name;
    // Passed to leave() in this order with no time between, as when two causes fall on the same
    // frame.
    std::vector<VisitResult> leaves;
    bool judged;
};

// Only a paid bill is judged, once, with its bill already on the record; the judged mood and tip
// are what the departure hands on.
TEST_F(GuestGroupTest, OnlyAPaidVisitIsJudgedAndItsJudgementLeavesWithTheGroup) {
    using floor_test::FakeFloorEvents;
    const std::vector<EndingCase> cases = {
        {"paid", {VisitResult::Paid}, true},
        {"walked out", {VisitResult::WalkedOut}, false},
        {"paid on the frame its patience ran out",
         {VisitResult::Paid, VisitResult::WalkedOut},
         true},
        {"walked out, then a late bill", {VisitResult::WalkedOut, VisitResult::Paid}, false},
    };
    for (const EndingCase& c : cases) {
        // The groups of all cases report to the same events, so the lists are emptied before each
        // one to make the counts below belong to this case.
        events.judged.clear();
        events.visits.clear();
        GuestGroupComponent& g = add_group(3);
        for (VisitResult how : c.leaves) g.leave(how, "done");
        ASSERT_EQ(events.visits.size(), 1u) << c.name;
        ASSERT_EQ(events.judged.size(), c.judged ? 1u : 0u) << c.name;
        const VisitRecord& left = events.visits.front();
        if (c.judged) {
            EXPECT_FLOAT_EQ(events.judged.front().bill, 3 * kMealPrice) << c.name;
            EXPECT_FLOAT_EQ(left.mood, FakeFloorEvents::kJudgedMood) << c.name;
            EXPECT_FLOAT_EQ(left.tip, FakeFloorEvents::kJudgedTip) << c.name;
        } else {
            // An unjudged departure keeps mood and tip at zero.
            EXPECT_FLOAT_EQ(left.mood, 0.f) << c.name;
            EXPECT_FLOAT_EQ(left.tip, 0.f) << c.name;
        }
    }
}

TEST_F(GuestGroupTest, AGroupBeingLedAwayFreesItsReservedTable) {
    GuestGroupComponent& g = add_group();
    g.greet();
    const TaskPtr seat = task_of(TaskType::SEAT, &g);
    // Claiming the SEAT task is what chooses the table, so chosen_table is read after this line
    // and before the group leaves.
    ASSERT_TRUE(floor.board.claim(*seat, staff));
    Table* chosen = seat->chosen_table;
    g.leave(VisitResult::WalkedOut, "ran out of patience");
    EXPECT_EQ(chosen->reserved_for, nullptr);
    EXPECT_FALSE(chosen->dirty) << "never sat there";
}

TEST_F(GuestGroupTest, ALeftGroupFadesForASecondThenGoes) {
    GuestGroupComponent& g = add_group();
    const auto entity = floor.groups.back().entity;
    g.leave(VisitResult::WalkedOut, "ran out of patience");
    EXPECT_FALSE(g.physics->is_enabled());
    advance(0.5f);
    EXPECT_NEAR(g.fade, 0.5f, 0.01f);
    EXPECT_FALSE(entity->is_for_deletion());
    // Together with the first half second this makes 1.05 s, just past the one second after which
    // the entity is marked for deletion.
    advance(0.55f);
    EXPECT_TRUE(entity->is_for_deletion());
}

// ---------------------------------------------------------------------------------------------
// Where it is, where it goes, what it shows
// ---------------------------------------------------------------------------------------------

// The phase is read again from the state's name only after a change, so it must follow every
// change however it is made, and a machine swapped in is read afresh.
TEST_F(GuestGroupTest, ThePhaseFollowsEveryChangeOfItsMachine) {
    GuestGroupComponent& g = add_group();
    // This first read matters: it makes the group remember a phase, which the changes below must
    // then replace.
    EXPECT_EQ(g.phase(), GuestPhase::Door);
    const struct {
        const char* name;
        GuestPhase phase;
        bool active;
    } kCases[] = {
        {guest_state::kGreeted, GuestPhase::Greeted, true},
        {guest_state::kSeated, GuestPhase::Seated, true},
        {guest_state::kOrdered, GuestPhase::Ordered, true},
        {guest_state::kEating, GuestPhase::Eating, true},
        {guest_state::kBill, GuestPhase::Bill, true},
        {guest_state::kDoor, GuestPhase::Door, true},
        {guest_state::kWalkout, GuestPhase::Walkout, false},
        {guest_state::kLeft, GuestPhase::Left, false},
    };
    // States are set directly on the machine, and not in the order of a visit: "bill" goes back to
    // "door". The phase may not rely on the group's own methods having made the change.
    for (const auto& c : kCases) {
        g.machine->change_state(c.name);
        EXPECT_EQ(g.phase(), c.phase) << c.name;
        EXPECT_EQ(g.is_active(), c.active) << c.name;
    }
    StateMachineComponent* own = g.machine;
    auto other = g.entity()->add_component<StateMachineComponent>();
    other->add_state(guest_state::kEating, std::make_shared<guest_state::Eating>(g));
    other->change_state(guest_state::kEating);
    g.machine = other.get();
    EXPECT_EQ(g.phase(), GuestPhase::Eating);
    g.machine = own;
    // The first machine still stands at "left", from the last case above, and has not changed
    // since it was last read. The swap alone must therefore be enough to refresh the phase.
    EXPECT_EQ(g.phase(), GuestPhase::Left);
}

TEST_F(GuestGroupTest, TileIsTheTableSpotThenTheQueueSpotThenWhereItStands) {
    GuestGroupComponent& g = add_group();
    EXPECT_EQ(g.tile(), g.spot);
    // Without a spot or a table the tile falls back to the grid cell under the group's position.
    g.clear_spot();
    EXPECT_EQ(g.tile(), LevelSystem::get_grid_position(g.position()));
    g.greet();
    g.seat(table(4));
    EXPECT_EQ(g.tile(), table(4).spot);
}

TEST_F(GuestGroupTest, AGroupWalksToItsQueueSpot) {
    GuestGroupComponent& g = add_group();
    const sf::Vector2f goal = LevelSystem::get_tile_centre(g.spot);
    for (int i = 0; i < 200; ++i) {
        // Components update first, since they set the velocity that the physics step then turns
        // into movement.
        ents.update(kFrame);
        Physics::update(kFrame);
    }
    const sf::Vector2f d = g.position() - goal;
    EXPECT_LT(std::hypot(d.x, d.y), 6.f);
}

TEST_F(GuestGroupTest, ASeatedGroupGlidesOntoItsTable) {
    GuestGroupComponent& g = add_group();
    g.greet();
    g.seat(table(1));
    // The body is disabled once the group sits, so it moves without physics and must reach the
    // centre of the table within these 5 seconds.
    advance(5.f);
    const sf::Vector2f d = g.position() - table(1).centre();
    EXPECT_LT(std::hypot(d.x, d.y), 1.f);
}

TEST_F(GuestGroupTest, AFollowerWalksTheEscortsTrailAndHaltsFiftyPixelsBehind) {
    GuestGroupComponent& g = add_group();
    Entity leader;
    const sf::Vector2f start = g.position();
    leader.set_position(start + sf::Vector2f(30.f, 0.f));
    g.escort = &leader;
    // At 30 pixels the follower is within the 50 it keeps, so it has nowhere to go, yet the
    // distance is still worked out.
    EXPECT_FALSE(g.follow_target().has_value());
    EXPECT_NEAR(g.follow_distance, 30.f, 0.01f);

    // Round a corner: right, then down.
    for (int step = 1; step <= 10; ++step) {
        leader.set_position(start + sf::Vector2f(30.f + 10.f * step, 0.f));
        // The result is dropped. The call is made because it adds the escort's position to the
        // trail.
        g.follow_target();
    }
    for (int step = 1; step <= 10; ++step) {
        leader.set_position(start + sf::Vector2f(130.f, 10.f * step));
        g.follow_target();
    }
    const auto target = g.follow_target();
    ASSERT_TRUE(target.has_value());
    // The distance is measured along the trail: 30 + 100 + 100 = 230. The straight line would be
    // about 164 and would cut the corner.
    EXPECT_NEAR(g.follow_distance, 230.f, 0.5f);
    EXPECT_NEAR(target->y, start.y, 0.01f) << "the oldest point, before the corner";

    Entity other;
    other.set_position(start + sf::Vector2f(100.f, 0.f));
    g.escort = &other;
    g.follow_target();
    ASSERT_EQ(g.trail.size(), 1u) << "a new escort starts a new trail";
    EXPECT_EQ(g.trail.front(), other.get_position());
}

struct PaceCase {
    float behind;
    float speed;
};

TEST_F(GuestGroupTest, AFollowerEasesInOverTheLastFortyPixels) {
    // Speed is 280 * (behind - 50) / 40, held between 0 and 280. At 70 pixels that is 280 * 20 /
    // 40 = 140, and from 90 on it is the full 280.
    const std::vector<PaceCase> cases = {
        {40.f, 0.f}, {50.f, 0.f}, {70.f, 140.f}, {90.f, 280.f}, {200.f, 280.f}};
    for (const PaceCase& c : cases) {
        GuestGroupComponent& g = add_group();
        Entity leader;
        leader.set_position(g.position() + sf::Vector2f(c.behind, 0.f));
        g.escort = &leader;
        // One direct update sets the velocity without a physics step, so the distance is still the
        // one given in the case.
        g.update(kFrame);
        const sf::Vector2f v = g.physics->get_velocity();
        EXPECT_NEAR(std::hypot(v.x, v.y), c.speed, 0.5f) << c.behind;
        EXPECT_GE(v.x, 0.f) << "towards the leader";
        // The leader lives for one pass of the loop, so the group must let go of it before the
        // pass ends.
        g.escort = nullptr;
        g.leave(VisitResult::WalkedOut, "ran out of patience");
    }
}

TEST_F(GuestGroupTest, MembersStandInRowsOfThreeAndSitAlongTheTableEdges) {
    GuestGroupComponent& four = add_group(4);
    const sf::Vector2f p = four.position();
    const std::vector<sf::Vector2f> standing = four.member_positions();
    // Columns are 20 pixels apart and rows 20 pixels apart. The fourth member starts the second
    // row at the left, since a short row is not centred.
    const std::vector<sf::Vector2f> offsets = {{-20, -10}, {0, -10}, {20, -10}, {-20, 10}};
    ASSERT_EQ(standing.size(), offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_EQ(standing[i] - p, offsets[i]);

    GuestGroupComponent& five = add_group(5);
    five.greet();
    five.seat(table(5));
    const sf::FloatRect b = table(5).bounds();
    const std::vector<sf::Vector2f> seated = five.member_positions();
    ASSERT_EQ(seated.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        // The top edge takes the larger half, 3 of 5, and each member sits in the middle of an
        // equal share. A width of 90 would give offsets of 15, 45 and 75.
        EXPECT_FLOAT_EQ(seated[i].x, b.left + (i + 0.5f) * b.width / 3.f);
        EXPECT_FLOAT_EQ(seated[i].y, b.top - 4.f);
    }
    for (int i = 0; i < 2; ++i) {
        // The other two follow in the list and share the bottom edge by halves, so they do not
        // line up with the three above.
        EXPECT_FLOAT_EQ(seated[3 + i].x, b.left + (i + 0.5f) * b.width / 2.f);
        EXPECT_FLOAT_EQ(seated[3 + i].y, b.top + b.height + 4.f);
    }
}

struct LabelCase {
    const char* name;
    // When true, the group is greeted and seated before arrange runs, so arrange can begin with
    // the order.
    bool seated_first;
    std::function<void(GuestGroupComponent&)> arrange;
    std::string label;
};

TEST_F(GuestGroupTest, TheNeedLabelSaysWhatTheGroupWaitsFor) {
    // Declared outside the loop because the group being led keeps this pointer after its case,
    // while the "bill" case later moves time on for the floor.
    Entity leader;
    const auto nothing = [](GuestGroupComponent&) {};
    const auto drinks_in = [](GuestGroupComponent& g) {
        g.take_order();
        g.drinks_made();
        g.serve_drinks();
    };
    const std::vector<LabelCase> cases = {
        {"door", false, nothing, "Greet?"},
        {"greeted", false, [](GuestGroupComponent& g) { g.greet(); }, "Table?"},
        {"being led", false,
         [&leader](GuestGroupComponent& g) {
             g.greet();
             // An escort silences the label: the group is still greeted but no longer asks for a
             // table.
             g.escort = &leader;
         },
         ""},
        {"seated", true, nothing, "Order?"},
        {"ordered", true, [](GuestGroupComponent& g) { g.take_order(); }, "Drinks... Food..."},
        {"ordered, drinks in", true, drinks_in, "Drinks ok Food..."},
        {"eating without drinks", true,
         [](GuestGroupComponent& g) {
             g.take_order();
             g.serve_food();
             // 30 - 12.2 leaves 17.8 seconds, which the label shows as 18.
             g.food_served_for = 12.2f;
         },
         "Eating 18 s (no drinks)"},
        {"eating with drinks", true,
         [&drinks_in](GuestGroupComponent& g) {
             drinks_in(g);
             g.serve_food();
         },
         "Eating 30 s"},
        {"bill", true,
         [this](GuestGroupComponent& g) {
             g.take_order();
             g.serve_food();
             advance(30.05f);
         },
         "Bill?"},
        {"left", false, [](GuestGroupComponent& g) { g.leave(VisitResult::Paid, "paid"); }, ""},
    };
    for (const LabelCase& c : cases) {
        GuestGroupComponent& g = add_group();
        if (c.seated_first) {
            g.greet();
            // Earlier groups keep their tables, so the six seated cases need six free ones that
            // fit the group.
            g.seat(*floor.restaurant.find_free_table_for(g.size));
        }
        c.arrange(g);
        EXPECT_EQ(g.need_label(), c.label) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing (needs the font, so a display: the test command runs under a virtual one)
// ---------------------------------------------------------------------------------------------

class GuestDrawingTest : public FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        // The path is relative to the working directory. A failed load ends the setup, and
        // googletest then skips the test body.
        ASSERT_TRUE(font.loadFromFile("res/fonts/RobotoMono-Regular.ttf"));
        floor.look.font = &font;
        Renderer::shutdown();
    }
    void TearDown() override {
        // Empties the queue while the font and the floor still exist, so nothing queued outlives
        // what it was drawn from.
        Renderer::shutdown();
        FloorTest::TearDown();
    }

    sf::Font font;

    std::size_t drawn(GuestGroupComponent& g) {
        // Clearing the queue first makes the count cover this one render and not the groups drawn
        // before.
        Renderer::shutdown();
        g.render();
        return Renderer::queued();
    }
};

struct DrawCase {
    const char* name;
    GuestType type;
    std::function<void(GuestGroupComponent&)> arrange;
    std::size_t shapes;
};

// Members (2 here), then bars, badge and countdown, need label with its background, type label.
TEST_F(GuestDrawingTest, EachKindOfGroupQueuesItsPieces) {
    Entity leader;
    // The totals are 6, 7, 11, 7, 4 and 2. An unasked complainer has four pieces more than a
    // calmed one, an empty label drops its background too, and a group that has left draws just
    // its members, whatever its type.
    const std::vector<DrawCase> cases = {
        {"normal at the door", GuestType::Normal, [](GuestGroupComponent&) {}, 2 + 2 + 2},
        {"impatient", GuestType::Impatient, [](GuestGroupComponent&) {}, 2 + 2 + 2 + 1},
        {"unasked complainer", GuestType::Complainer, [](GuestGroupComponent&) {},
         2 + 5 + 1 + 2 + 1},
        {"calmed complainer", GuestType::Complainer,
         [](GuestGroupComponent& g) { g.checked_on = true; }, 2 + 2 + 2 + 1},
        {"being led, no label", GuestType::Normal,
         [&leader](GuestGroupComponent& g) {
             g.greet();
             g.escort = &leader;
         },
         2 + 2},
        {"walked out", GuestType::Complainer,
         [](GuestGroupComponent& g) { g.leave(VisitResult::WalkedOut, "ran out of patience"); }, 2},
    };
    for (const DrawCase& c : cases) {
        GuestGroupComponent& g = add_group(2, c.type);
        c.arrange(g);
        EXPECT_EQ(drawn(g), c.shapes) << c.name;
    }
}

}  // namespace
