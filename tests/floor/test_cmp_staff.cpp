/*
 * Drives staff brains by hand on a test floor: a test hires workers with a short rule list, puts
 * guests or tasks in place, then calls select_task, a state machine update or work_step and reads
 * the brain's public fields. A successful selection ties together the task, its worker, the rule
 * index and the status text, and finishing, cancelling or losing the task undoes that tie. Setup
 * order matters: work must be on the board before selection, and tests of working legs give the
 * brain its task first, then jump into the working state, which skips the walk.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ai_cmps.h"
#include "engine/flow_field.h"
#include "engine/level_system.h"
#include "engine/physics.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/floor/floor.h"
#include "game/floor/restaurant.h"
#include "game/floor/task_board.h"
#include "game/rules/rules.h"
#include "tests/support/staff_board.h"
#include "tests/support/todays_plan.h"

namespace {

using staff_board::rule;

// The board with the helpers that place staff and post resets.
class StaffTest : public staff_board::StaffBoardTest {
protected:
    // Moves the physics body straight to the tile's centre, so the worker changes place without a
    // route or a walking state.
    static void stand_at(StaffBrainComponent& brain, sf::Vector2<int> tile) {
        brain.body()->set_position(LevelSystem::get_tile_centre(tile));
    }

    // Matches on the table's own number, not its index in the vector. Throws when nothing matches,
    // because a reference has no null to return.
    Table& table(int number) {
        for (Table& t : floor.restaurant.tables) {
            if (t.number == number) return t;
        }
        throw std::runtime_error("no table " + std::to_string(number));
    }

    // Raises the dirty flag before posting, so the floor already agrees with the task. The group
    // argument is null because a reset belongs to a table, not to guests.
    TaskPtr post_reset(int number) {
        table(number).dirty = true;
        return floor.board.post(TaskType::RESET, nullptr, &table(number));
    }
};

}  // namespace

// ----- choosing a task --------------------------------------------------------------------------

TEST_F(StaffTest, TheHigherRuleWinsEvenWhenALowerRuleOffersANearerTask) {
    // Greeting is rule 0 and resetting is rule 1. The Host stands on the dirty table's own spot,
    // so a choice by distance across both rules would take the reset; rule order has to be settled
    // first and distance compared only within a rule.
    StaffBrainComponent* host =
        hire(Role::Host, {rule("door_wait", TaskType::GREET), rule("any_task", TaskType::RESET)});
    // An arrival is enough to put a greeting on the board, so the tests post no GREET task
    // themselves.
    arrive();
    post_reset(1);
    stand_at(*host, table(1).spot);
    ASSERT_TRUE(host->select_task());
    EXPECT_EQ(host->task->type, TaskType::GREET);
    EXPECT_EQ(host->rule_index, 0);
    EXPECT_EQ(host->task->worker, host);
}

TEST_F(StaffTest, ALowerRuleIsAskedWhenTheHigherOffersNothing) {
    StaffBrainComponent* host =
        hire(Role::Host, {rule("door_wait", TaskType::GREET), rule("any_task", TaskType::RESET)});
    post_reset(1);
    ASSERT_TRUE(host->select_task());
    EXPECT_EQ(host->task->type, TaskType::RESET);
    EXPECT_EQ(host->rule_index, 1);
    // rule_index counts from 0 while the text shown to the player counts from 1, so index 1 reads
    // as P2.
    EXPECT_EQ(host->status, "P2 Reset table");
    EXPECT_EQ(host->fired_counts[host->rule_label], 1);
}

// One row per sort key. When same_spot is true both groups stand on the near spot and newer_nearer
// has no effect.
struct RankCase {
    const char* name;
    float older_patience;
    float newer_patience;
    bool newer_nearer;
    bool same_spot;
    bool newer_wins;
};

class RankTest : public StaffTest, public ::testing::WithParamInterface<RankCase> {};

// Two groups wait to be greeted; the queue spots nearest to and farthest from the Host make the
// distances differ, one shared spot makes them equal.
TEST_P(RankTest, LeastPatienceThenNearestThenOldest) {
    const RankCase& c = GetParam();
    StaffBrainComponent* host = hire(Role::Host, {rule("any_task", TaskType::GREET)});
    GuestGroupComponent* older = arrive();
    GuestGroupComponent* newer = arrive();
    const auto& spots = todays_plan().queue_spots;
    // Both searches start from the first spot and replace it on a strict improvement. If all spots
    // were equally far, near and far would stay the same tile and the distance cases would prove
    // nothing, which the ASSERT_NE below rules out.
    sf::Vector2<int> near = spots.front();
    sf::Vector2<int> far = spots.front();
    for (const auto& s : spots) {
        if (flow_field::distance(host->tile(), s) < flow_field::distance(host->tile(), near))
            near = s;
        if (flow_field::distance(host->tile(), s) > flow_field::distance(host->tile(), far))
            far = s;
    }
    ASSERT_NE(near, far);
    older->set_spot(c.same_spot ? near : (c.newer_nearer ? far : near));
    newer->set_spot(c.same_spot ? near : (c.newer_nearer ? near : far));
    // Patience is set after both arrivals and before selection, so ranking sees exactly these
    // values. In the first row the newer group has 40 against 60 and wins although it stands on
    // the far spot.
    older->patience = c.older_patience;
    newer->patience = c.newer_patience;
    ASSERT_TRUE(host->select_task());
    EXPECT_EQ(host->task->group, c.newer_wins ? newer : older);
}

// The rows remove one key at a time: patience differs, then only distance, then nothing, which
// leaves age to decide for the older group. The lambda's names become part of the test names, so
// they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Greetings, RankTest,
    ::testing::Values(RankCase{"less_patience_though_farther", 60.f, 40.f, false, false, true},
                      RankCase{"equal_patience_nearer", 50.f, 50.f, true, false, true},
                      RankCase{"equal_patience_farther", 50.f, 50.f, false, false, false},
                      RankCase{"equal_everything_oldest", 50.f, 50.f, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaffTest, ATaskWithoutAGroupRanksBehindAGroupAtFullPatience) {
    GuestGroupComponent* group = arrive();
    auto grouped = std::make_shared<Task>();
    grouped->id = 9;
    grouped->group = group;
    group->patience = 100.f;
    auto groupless = std::make_shared<Task>();
    // The reset has the smaller id and is nearer, 1 against 30, so only urgency can put it behind.
    // Lower urgency values rank first, and 101 lies just above the full patience of 100, which
    // makes any waiting group come first.
    groupless->id = 1;
    EXPECT_FLOAT_EQ(StaffBrainComponent::urgency_of(*groupless), 101.f);
    const StaffBrainComponent::Candidate far_group{
        grouped, {}, {}, StaffBrainComponent::urgency_of(*grouped), 30.f};
    const StaffBrainComponent::Candidate near_reset{
        groupless, {}, {}, StaffBrainComponent::urgency_of(*groupless), 1.f};
    EXPECT_TRUE(StaffBrainComponent::ranks_before(far_group, near_reset));
    // Asked the other way round too, since a comparison that was true in both directions would not
    // give an order.
    EXPECT_FALSE(StaffBrainComponent::ranks_before(near_reset, far_group));
}

TEST_F(StaffTest, AnUnreachableTaskIsSkippedForThreeSecondsByThatWorkerOnly) {
    StaffBrainComponent* host = hire(Role::Host, {rule("any_task", TaskType::GREET)});
    StaffBrainComponent* other = hire(Role::Waiter, {rule("any_task", TaskType::GREET)});
    GuestGroupComponent* group = arrive();
    group->set_spot({0, 0});  // inside the outer wall
    floor.time = 10.f;
    // The greeting is the only candidate, so failing to reach it makes the whole selection fail
    // instead of leaving the Host with a task it cannot walk to.
    EXPECT_FALSE(host->select_task());
    ASSERT_EQ(floor.board.tasks.size(), 1u);
    const Task& greet = *floor.board.tasks.front();
    // The cooldown is stored in the worker under the task's id as an end time: 10 + 3 = 13. The
    // other worker has its own map and is not held back.
    EXPECT_FLOAT_EQ(host->cooldowns.at(greet.id), 13.f);
    EXPECT_TRUE(host->on_cooldown(greet));
    EXPECT_FALSE(other->on_cooldown(greet));
    // The end time itself is already outside the cooldown: at exactly 13 the Host may try again.
    floor.time = 13.f;
    EXPECT_FALSE(host->on_cooldown(greet));
    EXPECT_EQ(greet.worker, nullptr);
}

TEST_F(StaffTest, ADrinksRuleInAWaitersListIsNeverActedOn) {
    StaffBrainComponent* waiter = hire(Role::Waiter, {rule("any_task", TaskType::DRINKS)});
    StaffBrainComponent* bartender = hire(Role::Bartender, {rule("any_task", TaskType::DRINKS)});
    GuestGroupComponent* group = arrive();
    group->drink_state = ItemState::Ordered;
    floor.board.post(TaskType::DRINKS, group, nullptr);
    // The Waiter is asked while the task is still free, so its refusal cannot come from the
    // Bartender holding it. The Bartender then succeeds with an identical rule, which leaves the
    // role as the difference.
    EXPECT_FALSE(waiter->select_task());
    EXPECT_TRUE(waiter->fired_counts.empty());
    ASSERT_TRUE(bartender->select_task());
    EXPECT_EQ(bartender->task->type, TaskType::DRINKS);
}

TEST_F(StaffTest, DisabledRulesAreSkippedButKeepTheirPlaceInTheNumbering) {
    // Both rules would match the same greeting; switching off the first must pass the task to the
    // second without renumbering it to P1.
    StaffBrainComponent* host = hire(Role::Host, {rule("any_task", TaskType::GREET, 0.f, false),
                                                  rule("any_task", TaskType::GREET)});
    arrive();
    ASSERT_TRUE(host->select_task());
    EXPECT_EQ(host->rule_index, 1);
    EXPECT_EQ(host->status, "P2 Greet");
    ASSERT_EQ(events.fired.size(), 1u);
    EXPECT_EQ(events.fired[0].rule, 1) << "the service numbers it P2";
    EXPECT_EQ(events.fired[0].task, 1);
}

// ----- deciding ---------------------------------------------------------------------------------

struct PauseCase {
    const char* name;
    // The length of the rule list. The next field says how many of them, counted from the front,
    // are switched on; the first is on in every case.
    int rules;
    int enabled;
    float pause;
};

class PauseTest : public StaffTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, EveryEnabledRulePastTheSecondCostsDecisionTime) {
    const PauseCase& c = GetParam();
    std::vector<Rule> rules{rule("any_task", TaskType::GREET)};
    // None of these kinds is on the board after an arrival, so rule 0 wins in each case and only
    // the list's length affects the pause. Five fillers allow a list of at most six rules.
    const TaskType fillers[] = {TaskType::SEAT, TaskType::ORDER, TaskType::BILL, TaskType::CHECK,
                                TaskType::RESET};
    // Starts at 1 because the greeting rule is already at index 0. With 4 rules and 2 enabled,
    // index 1 is on and indexes 2 and 3 are off.
    for (int i = 1; i < c.rules; ++i)
        rules.push_back(rule("any_task", fillers[i - 1], 0.f, i < c.enabled));
    StaffBrainComponent* host = hire(Role::Host, rules);
    arrive();
    ASSERT_TRUE(host->select_task());
    EXPECT_FLOAT_EQ(host->think_time, c.pause);
    // Without a pause, selection goes straight to walking and there is no thinking state to step
    // through.
    if (c.pause == 0.f) {
        EXPECT_EQ(host->state_name(), staff_state::kWalking);
        return;
    }
    EXPECT_EQ(host->state_name(), staff_state::kThinking);
    EXPECT_EQ(host->status_line(), "deciding... P1 Greet");
    // After one step 0.25 s is still short of the 0.45 s pause; the second brings it to 0.5 s and
    // the walk begins.
    host->machine->update(0.25f);
    EXPECT_EQ(host->state_name(), staff_state::kThinking);
    host->machine->update(0.25f);
    EXPECT_EQ(host->state_name(), staff_state::kWalking);
    // The reported thinking time is the sum of the steps spent in the state, 0.5, not the planned
    // 0.45.
    EXPECT_FLOAT_EQ(events.thinking, 0.5f);
}

// Four enabled rules are two past the second, which costs 0.45 s. Four listed with two enabled
// cost nothing, so disabled rules are free to keep in a list.
INSTANTIATE_TEST_SUITE_P(Lists, PauseTest,
                         ::testing::Values(PauseCase{"four_enabled", 4, 4, 0.45f},
                                           PauseCase{"two_enabled", 2, 2, 0.f},
                                           PauseCase{"four_two_enabled", 4, 2, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- working ----------------------------------------------------------------------------------

TEST_F(StaffTest, AnotherRolesTaskTakesHalfAsLongAgainAndTheDebugTextSaysSo) {
    StaffBrainComponent* runner = hire(Role::Runner, {rule("any_task", TaskType::ORDER)});
    StaffBrainComponent* waiter = hire(Role::Waiter, {rule("any_task", TaskType::ORDER)});
    Leg order_leg;
    order_leg.kind = LegKind::AtTable;
    order_leg.seconds = 4.f;
    // Fills in by hand what a selection would have set, so neither guests nor a walk are needed.
    for (StaffBrainComponent* brain : {runner, waiter}) {
        brain->task = std::make_shared<Task>();
        brain->task->id = 7;
        brain->task->type = TaskType::ORDER;
        brain->legs = {order_leg};
        brain->rule_index = 0;
        brain->rule_label = "Any task of this kind -> Take order";
    }
    EXPECT_FLOAT_EQ(runner->work_time_for(order_leg), 6.f);
    EXPECT_FLOAT_EQ(waiter->work_time_for(order_leg), 4.f);
    // Entering the working state is what copies the scaled time into work_time: 4 s x 1.5 = 6 s
    // for a Runner taking an order.
    runner->machine->change_state(staff_state::kWorking);
    EXPECT_FLOAT_EQ(runner->work_time, 6.f);
    // The leg is stored from 0 but printed from 1, and the place is taken from where() so the test
    // does not depend on its wording.
    EXPECT_EQ(runner->debug_text(),
              "Runner: P1 Any task of this kind -> Take order\n   T7 Take order (" +
                  runner->task->where() + ") leg 1/1, working [cross-role x1.5] 0.0s");
    EXPECT_EQ(waiter->debug_text().find("cross-role"), std::string::npos);
}

TEST_F(StaffTest, DebugTextWithoutATaskShowsTheStateAndItsTime) {
    StaffBrainComponent* host = hire(Role::Host, {});
    // With no rules the time simply adds up in idle. 1.25 is exact in binary and lies halfway
    // between two printed values; the expected text takes 1.2, so formatting that rounds halves up
    // would break this.
    host->machine->update(1.25f);
    EXPECT_EQ(host->debug_text(), "Host: (no rule)\n   idle 1.2s");
}

TEST_F(StaffTest, GreetingIsOneLegThatEndsTheTask) {
    StaffBrainComponent* host = hire(Role::Host, {rule("any_task", TaskType::GREET)});
    GuestGroupComponent* group = arrive();
    ASSERT_TRUE(host->select_task());
    // A handle of its own keeps the task alive after the brain and the board have let go of it, so
    // the board can still be asked about it below.
    const TaskPtr greet = host->task;
    host->machine->change_state(staff_state::kWorking);
    EXPECT_FLOAT_EQ(host->work_time, 2.f);
    // Two steps of 1.5 and 0.5 s fill the 2 s leg. The group is still at the door after the first,
    // because a leg takes effect when it is complete, not when it starts.
    host->work_step(1.5f);
    EXPECT_EQ(group->state(), guest_state::kDoor);
    host->work_step(0.5f);
    EXPECT_EQ(group->state(), guest_state::kGreeted);
    EXPECT_EQ(host->task, nullptr);
    EXPECT_FALSE(floor.board.contains(*greet));
    EXPECT_EQ(host->state_name(), staff_state::kIdle);
    EXPECT_EQ(host->rule_index, -1);
}

TEST_F(StaffTest, AfterPickingUpDrinksTheRunnerWalksToTheTable) {
    StaffBrainComponent* runner = hire(Role::Runner, {rule("any_task", TaskType::SERVE_DRINKS)});
    GuestGroupComponent* group = arrive();
    group->drink_state = ItemState::Ready;
    // The table must be set before the pickup ends, because the second leg takes its destination
    // from it.
    group->table = &table(2);
    floor.board.post(TaskType::SERVE_DRINKS, group, nullptr);
    ASSERT_TRUE(runner->select_task());
    runner->machine->change_state(staff_state::kWorking);
    // Completes the pickup leg. The task stays with the Runner and moves from leg 0 to leg 1, and
    // a new route is planned that ends at the table's spot.
    runner->work_step(0.3f);
    EXPECT_EQ(runner->carry, Carry::Drinks);
    EXPECT_EQ(group->drink_state, ItemState::Carried);
    ASSERT_NE(runner->task, nullptr);
    EXPECT_EQ(runner->task->leg, 1);
    EXPECT_EQ(runner->state_name(), staff_state::kWalking);
    ASSERT_FALSE(runner->route.empty());
    EXPECT_EQ(runner->route.back(), table(2).spot);
}

// The paid bill makes the group leave, which cancels its tasks and tells the Waiter before the
// leg has finished; the Waiter must still come out idle and the task gone.
TEST_F(StaffTest, APaidBillEndsTheTaskFromInsideItsLeg) {
    StaffBrainComponent* waiter = hire(Role::Waiter, {rule("any_task", TaskType::BILL)});
    GuestGroupComponent* group = arrive();
    group->table = &table(3);
    group->machine->change_state(guest_state::kBill);
    const TaskPtr bill = floor.board.post(TaskType::BILL, group, nullptr);
    ASSERT_TRUE(waiter->select_task());
    waiter->machine->change_state(staff_state::kWorking);
    EXPECT_FLOAT_EQ(waiter->work_time, 3.f);
    // One step covers the whole 3 s, so the payment, the departure and the release of the task all
    // happen inside this call.
    waiter->work_step(3.f);
    EXPECT_EQ(group->result, VisitResult::Paid);
    EXPECT_EQ(waiter->task, nullptr);
    EXPECT_EQ(waiter->state_name(), staff_state::kIdle);
    EXPECT_FALSE(floor.board.contains(*bill));
    EXPECT_EQ(bill->worker, nullptr);
    ASSERT_EQ(events.visits.size(), 1u) << "the departure is told once";
    EXPECT_EQ(events.visits[0].result, VisitResult::Paid);
}

TEST_F(StaffTest, ALaterLegWithNowhereToGoGoesBackToTheBoard) {
    StaffBrainComponent* runner = hire(Role::Runner, {rule("any_task", TaskType::SERVE_DRINKS)});
    GuestGroupComponent* group = arrive();
    group->drink_state = ItemState::Ready;
    const TaskPtr serve = floor.board.post(TaskType::SERVE_DRINKS, group, nullptr);
    ASSERT_TRUE(runner->select_task());
    runner->machine->change_state(staff_state::kWorking);
    runner->work_step(0.3f);  // picked up, but the group has no table to carry them to
    EXPECT_EQ(runner->task, nullptr);
    EXPECT_EQ(runner->carry, Carry::Nothing);
    EXPECT_EQ(runner->state_name(), staff_state::kIdle);
    // Giving the task back undoes the pickup: no worker, leg 0 again and drinks Ready, so whoever
    // takes it next starts by fetching them.
    EXPECT_EQ(serve->worker, nullptr);
    EXPECT_EQ(serve->leg, 0);
    EXPECT_EQ(group->drink_state, ItemState::Ready);
}

TEST_F(StaffTest, ACancelledDeliveryDropsThePlateAndGoesIdle) {
    StaffBrainComponent* runner = hire(Role::Runner, {});
    runner->task = std::make_shared<Task>();
    runner->task->type = TaskType::SERVE_FOOD;
    runner->carry = Carry::Food;
    runner->rule_index = 0;
    runner->machine->change_state(staff_state::kWalking);
    // A notice about some other task must leave the held one untouched; the next call names the
    // held task itself.
    Task other;
    runner->task_invalidated(other);
    EXPECT_NE(runner->task, nullptr);
    runner->task_invalidated(*runner->task);
    EXPECT_EQ(runner->task, nullptr);
    EXPECT_EQ(runner->carry, Carry::Nothing);
    EXPECT_EQ(runner->state_name(), staff_state::kIdle);
    EXPECT_EQ(runner->rule_index, -1);
}

TEST_F(StaffTest, AHeldTaskNoLongerOnTheBoardIsDroppedOnTheNextUpdate) {
    StaffBrainComponent* host = hire(Role::Host, {});
    // Made by hand and not posted, so the board does not know it. The update takes zero seconds,
    // which shows the check does not wait for a timer.
    host->task = std::make_shared<Task>();
    host->machine->change_state(staff_state::kWalking);
    host->update(0.f);
    EXPECT_EQ(host->task, nullptr);
    EXPECT_EQ(host->state_name(), staff_state::kIdle);
}

// ----- idle -------------------------------------------------------------------------------------

TEST_F(StaffTest, SelectionTimerStartsSpreadFromTheLibraryGenerator) {
    // Seeds twice with the same value: the first run predicts the draw, the second lets hire
    // repeat it. This works only while the timer's draw is the first rand() call after seeding.
    // Draws of 0 to 99 give start times from 0 to 0.2475 s.
    std::srand(77);
    const int draw = std::rand() % 100;
    std::srand(77);
    StaffBrainComponent* host = hire(Role::Host, {});
    EXPECT_FLOAT_EQ(host->select_timer, static_cast<float>(draw) / 100.f * 0.25f);
}

TEST_F(StaffTest, WithNothingToDoAWorkerAwayFromHomeWalksBack) {
    StaffBrainComponent* host = hire(Role::Host, {rule("any_task", TaskType::GREET)});
    stand_at(*host, table(1).spot);
    // The timer counts up. At 0.2 a zero-length update does not select yet; the following 0.1 s
    // carries it far enough, selection finds nothing and the Host heads home.
    host->select_timer = 0.2f;
    host->machine->update(0.f);
    EXPECT_EQ(host->state_name(), staff_state::kIdle);
    host->update(0.1f);
    host->machine->update(0.1f);
    EXPECT_EQ(host->state_name(), staff_state::kReturning);
    EXPECT_EQ(host->status, "no rule matches: to station");
    EXPECT_EQ(host->status_line(), "to station");
    ASSERT_FALSE(host->route.empty());
    EXPECT_EQ(host->route.back(), host->home);
    // Restarts from zero, dropping whatever ran past the limit.
    EXPECT_FLOAT_EQ(host->select_timer, 0.f);
}

TEST_F(StaffTest, ATaskTurningUpInterruptsTheWalkHome) {
    StaffBrainComponent* host = hire(Role::Host, {rule("any_task", TaskType::GREET)});
    stand_at(*host, table(1).spot);
    // A value well past the limit makes the next update select at once, without any time passing.
    host->select_timer = 1.f;
    host->machine->update(0.f);
    ASSERT_EQ(host->state_name(), staff_state::kReturning);
    arrive();
    // The first selection reset the timer, so it is pushed forward again. The arrival alone does
    // not turn the Host round; the selection made while returning does.
    host->select_timer = 1.f;
    host->machine->update(0.f);
    EXPECT_NE(host->task, nullptr);
    EXPECT_EQ(host->state_name(), staff_state::kWalking);
}

TEST_F(StaffTest, CarryingDishesShowsWhereTheyGo) {
    StaffBrainComponent* runner = hire(Role::Runner, {});
    runner->task = std::make_shared<Task>();
    runner->status = "P1 Reset table";
    EXPECT_EQ(runner->status_line(), "P1 Reset table");
    // Carrying dishes replaces the rule text even though the status string is unchanged.
    runner->carry = Carry::Dishes;
    EXPECT_EQ(runner->status_line(), "dishes -> reset station");
}

TEST_F(StaffTest, RoleColours) {
    EXPECT_EQ(role_colour(Role::Host), sf::Color(240, 160, 48));
    EXPECT_EQ(role_colour(Role::Waiter), sf::Color(59, 139, 235));
    EXPECT_EQ(role_colour(Role::Runner), sf::Color(60, 196, 124));
    EXPECT_EQ(role_colour(Role::Bartender), sf::Color(21, 163, 163));
    EXPECT_EQ(role_colour(Role::Manager), sf::Color(142, 68, 173));
}

TEST_F(StaffTest, NewRulesTakeTheBrainsRole) {
    StaffBrainComponent* host = hire(Role::Host, {});
    RuleSet other = RuleSet::defaults(Role::Waiter);
    host->set_rules(other);
    // Only the list of rules is taken over; the role stays the worker's own although the set was
    // made for a Waiter.
    EXPECT_EQ(host->rules.role, Role::Host);
    EXPECT_EQ(host->rules.rules.size(), other.rules.size());
}
