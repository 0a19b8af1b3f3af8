/*
 * Checks that a staff member's account explains, rule by rule, why its last look at the task board
 * chose a task or found none. A test hires workers with a short rule list, puts groups or dirty
 * tables on the shared floor, and calls select_task(), which fills brain.account. The text()
 * helper then pairs account line i with rule i and turns them into the sentence that is compared.
 * The order matters: the floor must be arranged before select_task(), because the account
 * describes that one look.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/flow_field.h"
#include "engine/level_system.h"
#include "engine/physics.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/floor/floor.h"
#include "game/floor/restaurant.h"
#include "game/floor/rule_account.h"
#include "tests/support/staff_board.h"

namespace {

using staff_board::rule;

// The board, read through the account of one selection.
class AccountTest : public staff_board::StaffBoardTest {
protected:
    // Lets only the group's own clock run, so no staff member acts meanwhile.
    void wait(GuestGroupComponent* group, float seconds) {
        // Half a second is exact in binary, so the loop count is exact too: wait(group, 6.f) makes
        // twelve updates. A length between steps is rounded up, so 0.7 would run a full second.
        constexpr float kStep = 0.5f;
        for (float t = 0.f; t < seconds; t += kStep) {
            // The shared clock and the group's own update move by the same step, so a wait
            // measured by either comes out the same. Other groups see the clock move but get no
            // update.
            floor.time += kStep;
            for (const GroupRef& ref : floor.groups)
                if (ref.group == group) ref.entity->update(kStep);
        }
    }

    // The same index reads the account and the rule list, so the two must stay in step. A null
    // line returns before the rule list is indexed.
    std::string text(const StaffBrainComponent& brain, int index) const {
        const RuleLine* line = brain.account.line(index);
        if (!line) return "(none)";
        return rule_line_text(*line, brain.rules.rules[static_cast<std::size_t>(index)]);
    }
};

TEST_F(AccountTest, TheChosenRuleIsMarkedAndTheRulesBelowWereNotAsked) {
    // Rule 0 finds no greeted group, and rule 1 takes the new arrival's greeting, so chosen is the
    // index 1. The count is still 3, because the rule below the choice gets a line as well.
    StaffBrainComponent* host =
        hire(Role::Host, {rule("seat_fit", TaskType::SEAT), rule("door_wait", TaskType::GREET),
                          rule("any_task", TaskType::RESET)});
    arrive();
    ASSERT_TRUE(host->select_task());
    EXPECT_EQ(host->account.chosen, 1);
    EXPECT_EQ(host->account.count, 3);
    EXPECT_EQ(text(*host, 0), "no greeted group waiting to be seated");
    EXPECT_EQ(text(*host, 1), "chose T1");
    EXPECT_EQ(text(*host, 2), "not asked: a rule above chose");
}

TEST_F(AccountTest, DisabledRulesAndRulesTheRoleMayNotActOnSayWhy) {
    // The two rules fail for different reasons. A drinks task is posted for a group that has
    // ordered, so the second refusal comes from the waiter's role and not from an empty board.
    StaffBrainComponent* waiter = hire(Role::Waiter, {rule("any_task", TaskType::GREET, 0.f, false),
                                                      rule("any_task", TaskType::DRINKS)});
    GuestGroupComponent* group = arrive();
    group->drink_state = ItemState::Ordered;
    floor.board.post(TaskType::DRINKS, group, nullptr);
    EXPECT_FALSE(waiter->select_task());
    EXPECT_EQ(waiter->account.chosen, -1);
    EXPECT_EQ(text(*waiter, 0), "rule disabled");
    EXPECT_EQ(text(*waiter, 1), "only the Bartender may do it");
}

TEST_F(AccountTest, AConditionNotYetMetNamesTheLongestWaitSoFar) {
    // The group has waited 6 of the 10 seconds asked for, and the sentence must carry both
    // numbers.
    StaffBrainComponent* host = hire(Role::Host, {rule("door_wait", TaskType::GREET, 10.f)});
    GuestGroupComponent* group = arrive();
    wait(group, 6.f);
    EXPECT_FALSE(host->select_task());
    EXPECT_EQ(text(*host, 0), "no ungreeted group at the door 10 s yet (longest 6 s)");
}

TEST_F(AccountTest, AGreetedGroupWithoutAFittingTableIsNamedBySize) {
    StaffBrainComponent* host = hire(Role::Host, {rule("any_task", TaskType::SEAT)});
    GuestGroupComponent* group = arrive(6);
    // With every table dirty, none is free, so the greeted group has a seating task that cannot be
    // carried out. The group's size, 6, has to reach the sentence.
    for (Table& t : floor.restaurant.tables) t.dirty = true;
    group->greet();
    EXPECT_FALSE(host->select_task());
    EXPECT_EQ(text(*host, 0), "no free table fits a group of 6");
}

TEST_F(AccountTest, ATaskThatFitsButIsHeldBySomeoneElseNamesTheHolder) {
    StaffBrainComponent* host = hire(Role::Host, {rule("any_task", TaskType::GREET)});
    // The waiter has no rules, so the test claims the task on the board directly. The host's rule
    // then matches a task that is already held, which must read differently from finding no task.
    StaffBrainComponent* waiter = hire(Role::Waiter, {});
    arrive();
    ASSERT_TRUE(floor.board.claim(*floor.board.tasks.front(), *waiter));
    EXPECT_FALSE(host->select_task());
    EXPECT_EQ(host->account.line(0)->verdict, RuleVerdict::ClaimedByOther);
    EXPECT_EQ(text(*host, 0), "fits, but the Waiter has it");
}

TEST_F(AccountTest, ATaskThatFitsButCannotBeReachedSaysItIsCoolingDown) {
    StaffBrainComponent* host = hire(Role::Host, {rule("any_task", TaskType::GREET)});
    // The rule's condition is met and nobody holds the task, so the walk to the group is the one
    // thing that fails.
    arrive()->set_spot({0, 0});  // inside the outer wall
    EXPECT_FALSE(host->select_task());
    EXPECT_EQ(text(*host, 0), "fits, but unreachable (cooling down)");
    // Still cooling on the next look: the account says the same without a new cooldown.
    EXPECT_FALSE(host->select_task());
    EXPECT_EQ(text(*host, 0), "fits, but unreachable (cooling down)");
}

struct FigureCase {
    // This becomes the last part of the generated test's name, so it must be unique and use
    // characters GoogleTest accepts there, hence the underscores.
    const char* name;
    Rule rule;
    std::string expected;
};

// The first base supplies the floor, hire() and text(); the second supplies GetParam().
class FigureTest : public AccountTest, public ::testing::WithParamInterface<FigureCase> {};

// Conditions whose number falls short say by how much, from a board of one group at the door.
TEST_P(FigureTest, TheShortfallIsInTheWords) {
    StaffBrainComponent* host = hire(Role::Host, {GetParam().rule});
    arrive(3);
    EXPECT_FALSE(host->select_task());
    EXPECT_EQ(text(*host, 0), GetParam().expected);
}

// The expected words follow from one untouched group of three: 3 is short of 4, one group is short
// of two, and patience is still 100 against a limit of 30. No table is dirty and no bill is due,
// so the last two rules find no task.
INSTANTIATE_TEST_SUITE_P(
    Conditions, FigureTest,
    ::testing::Values(FigureCase{"big_group", rule("big_group", TaskType::GREET, 4.f),
                                 "no group of 4 or more waiting for Greet (largest 3)"},
                      FigureCase{"door_queue", rule("door_queue", TaskType::GREET, 2.f),
                                 "1 group waiting at the door, needs 2"},
                      FigureCase{"low_patience", rule("low_patience", TaskType::GREET, 30.f),
                                 "no group waiting for Greet below 30 patience (lowest 100)"},
                      FigureCase{"complainer", rule("complainer", TaskType::GREET),
                                 "no Complainer waiting for Greet"},
                      FigureCase{"impatient", rule("impatient", TaskType::GREET),
                                 "no Impatient solo waiting for Greet"},
                      FigureCase{"table_needed", rule("table_needed", TaskType::RESET),
                                 "no dirty table to reset"},
                      FigureCase{"no_task", rule("any_task", TaskType::BILL),
                                 "no table waiting for its bill"}),
    [](const auto& info) { return std::string(info.param.name); });

// Greeted groups still stand at the door, but a greeting rule has nothing to take: the line must
// not say the door is empty.
TEST_F(AccountTest, GreetedGroupsAtTheDoorAreNotCalledNoGroup) {
    StaffBrainComponent* host = hire(
        Role::Host, {rule("door_wait", TaskType::GREET), rule("door_wait", TaskType::GREET, 10.f),
                     rule("door_queue", TaskType::SEAT, 3.f)});
    arrive()->greet();
    arrive()->greet();
    EXPECT_FALSE(host->select_task());
    EXPECT_EQ(text(*host, 0), "no ungreeted group at the door");
    EXPECT_EQ(text(*host, 1), "no ungreeted group at the door");
    // The greeted groups do count towards the queue, which is what that condition tests.
    EXPECT_EQ(text(*host, 2), "2 groups waiting at the door, needs 3");
}

// Counts read as the floor shows them: one of a thing, several of them.
TEST_F(AccountTest, FloorCountsAgreeInNumber) {
    // One dirty table with its task posted leaves the count as the failing part: 1 against the 2
    // required.
    StaffBrainComponent* runner = hire(Role::Runner, {rule("tables_dirty", TaskType::RESET, 2.f)});
    floor.restaurant.tables.front().dirty = true;
    floor.board.post(TaskType::RESET, nullptr, &floor.restaurant.tables.front());
    EXPECT_FALSE(runner->select_task());
    EXPECT_EQ(text(*runner, 0), "1 table dirty, needs 2");
}

TEST_F(AccountTest, AWorkerThatKeepsNoAccountLeavesItEmpty) {
    StaffBrainComponent* host = hire(Role::Host, {rule("any_task", TaskType::GREET)});
    // This must be set before select_task(). It turns off the record and not the choice: the host
    // still picks the greeting, while line(0) is null, the case text() guards against.
    host->keep_account = false;
    arrive();
    ASSERT_TRUE(host->select_task());
    EXPECT_EQ(host->account.count, 0);
    EXPECT_EQ(host->account.line(0), nullptr);
}

}  // namespace
