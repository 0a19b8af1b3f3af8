/*
 * Checks how totals gathered per action and per loss cause become short lists of text for the
 * player. Counts and seconds go in as arrays indexed by TaskType, uncovered_tasks picks and orders
 * the entries, and uncovered_text words each one. The rule that covering_rule offers for an action
 * is held against the condition table and the role's limits, and shown_losses trims the loss
 * causes.
 */
#include "game/play/uncovered_tasks.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/play/end_scene.h"
#include "game/rules/conditions.h"

namespace {

std::size_t at(TaskType action) { return static_cast<std::size_t>(action); }

TEST(UncoveredTasks, ListsEachActionLeftUncoveredTheLongestFirst) {
    std::array<int, 9> counts{};
    std::array<float, 9> seconds{};
    counts[at(TaskType::RESET)] = 8;
    seconds[at(TaskType::RESET)] = 183.f;
    counts[at(TaskType::BILL)] = 2;
    seconds[at(TaskType::BILL)] = 24.4f;
    const std::vector<UncoveredTask> tasks = uncovered_tasks(counts, seconds);
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].role, Role::Runner);
    // 183 s is worded in whole minutes (183 / 60 = 3.05, so 3), while 24.4 s stays in seconds and
    // loses its fraction.
    EXPECT_EQ(uncovered_text(tasks[0]), "Runner: Reset table left uncovered 8 times, 3 min in all");
    EXPECT_EQ(uncovered_text(tasks[1]), "Waiter: Bring bill left uncovered 2 times, 24 s in all");
    EXPECT_TRUE(uncovered_tasks({}, {}).empty());
    // Only the counts are cleared: seconds still holds 183 for RESET and 24.4 for BILL. Greet with
    // its 6 s must come first all the same, so an action with a count of zero is not listed,
    // whatever its seconds.
    counts = {};
    counts[at(TaskType::GREET)] = 1;
    seconds[at(TaskType::GREET)] = 6.f;
    EXPECT_EQ(uncovered_text(uncovered_tasks(counts, seconds).front()),
              "Host: Greet left uncovered 1 time, 6 s in all");
}

// The suggested rule must take every task of the kind, and be one the role may add.
TEST(UncoveredTasks, TheRuleOfferedCoversEveryTaskOfItsKind) {
    for (TaskType action : all_actions()) {
        const Rule rule = covering_rule(action);
        const Condition* condition = find_condition(rule.condition);
        // An unknown condition id ends the test here, because the checks below dereference the
        // pointer.
        ASSERT_NE(condition, nullptr) << action_info(action).label;
        EXPECT_EQ(rule.action, action);
        EXPECT_EQ(condition->group, ConditionGroup::MainJob) << rule.label();
        EXPECT_TRUE(condition_allowed(*condition, action_info(action).role)) << rule.label();
        EXPECT_EQ(rule_problem(rule, action_info(action).role), "") << rule.label();
    }
    EXPECT_EQ(covering_rule(TaskType::RESET).label(), "Table empty and dirty -> Reset table");
    EXPECT_EQ(covering_rule(TaskType::CHECK).condition, "food_checked");
}

// A late stage that cost a fraction of a point would read "-0": it is left out, and a cause
// below it moves up.
TEST(LossList, ShowsAtMostThreeCausesWorthAPointEach) {
    LostPoints lost;
    lost.causes[static_cast<std::size_t>(LossCause::DoorWalkouts)] = {8, 360.0};
    lost.causes[static_cast<std::size_t>(LossCause::LateGreet)] = {1, 0.4};
    lost.causes[static_cast<std::size_t>(LossCause::Complaints)] = {1, 110.0};
    std::vector<LossCause> shown = shown_losses(lost);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], LossCause::DoorWalkouts);
    EXPECT_EQ(shown[1], LossCause::Complaints);
    // Four causes are now worth a point or more: 360, 110, 12.6 and 9. The limit of three drops
    // the smallest, LateBill.
    lost.causes[static_cast<std::size_t>(LossCause::LateFood)] = {3, 12.6};
    lost.causes[static_cast<std::size_t>(LossCause::LateBill)] = {3, 9.0};
    shown = shown_losses(lost);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], LossCause::LateFood);
}

}  // namespace
