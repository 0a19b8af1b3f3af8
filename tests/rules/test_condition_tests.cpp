#include "game/rules/condition_tests.h"

#include <gtest/gtest.h>

// Until the floor simulation exists, only the tests that need nothing from it can answer yes;
// everything that names a missing group, worker or scene must answer no.

TEST(ConditionTests, TestsThatRelyOnTheTaskBoardAlwaysHold) {
    const ConditionContext none;
    for (const char* id : {"drink_order", "finished", "dirty", "any_task"}) {
        EXPECT_TRUE(find_condition(id)->test(none, 0)) << id;
    }
}

// A missing worker counts as near, so the distance limit applies just when there is a worker to
// measure from. A missing tile works the other way and fails, as the near_me floor test below
// shows.
TEST(ConditionTests, NearMeWithoutAWorkerHolds) {
    EXPECT_TRUE(find_condition("near_me")->test(ConditionContext{}, 6));
}

TEST(ConditionTests, NothingElseHoldsWithoutItsData) {
    const ConditionContext none;
    // Walking the whole catalogue means a new condition is covered at once: it must cope with an
    // empty context and answer false, or be named in the list of exceptions below.
    for (const Condition& c : conditions()) {
        const std::string id = c.id;
        if (id == "drink_order" || id == "finished" || id == "dirty" || id == "any_task" ||
            id == "near_me")
            continue;
        EXPECT_FALSE(c.test(none, 0)) << id;
    }
    EXPECT_FALSE(condition_tests::is_idle(nullptr, nullptr));
}
