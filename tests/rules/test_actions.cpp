/*
 * Pins the lookups for actions and roles: text to enum and back, who may do an action, and the
 * factor for work outside one's own role. Several tests walk all_actions, so a new action is
 * checked too, but the expected total and the role names are written out here and must change with
 * the enums.
 */
#include "game/rules/actions.h"

#include <gtest/gtest.h>

TEST(Actions, IdsParseExactlyAndCaseSensitively) {
    struct Case {
        const char* text;
        bool found;
        TaskType type;
    };
    const Case cases[] = {
        {"SERVE_DRINKS", true, TaskType::SERVE_DRINKS},
        {"GREET", true, TaskType::GREET},
        {"RESET", true, TaskType::RESET},
        {"serve_drinks", false, TaskType::BILL},
        {"SERVE_DRINKS ", false, TaskType::BILL},
        {"", false, TaskType::BILL},
    };
    for (const Case& c : cases) {
        // None of the found cases expects BILL, so a successful parse has to write its result to
        // pass.
        TaskType out = TaskType::BILL;
        EXPECT_EQ(action_from_id(c.text, out), c.found) << c.text;
        EXPECT_EQ(out, c.type) << "'" << c.text << "' must leave out untouched when not found";
    }
}

TEST(Actions, EveryIdRoundTripsInEnumOrder) {
    int expected = 0;
    for (TaskType t : all_actions()) {
        // The values serve as array indices for per-action totals, so they must run from 0 to 8 in
        // listing order without gaps.
        EXPECT_EQ(static_cast<int>(t), expected++);
        TaskType back = TaskType::GREET;
        ASSERT_TRUE(action_from_id(action_info(t).id, back));
        EXPECT_EQ(back, t);
    }
    EXPECT_EQ(expected, 9);
}

TEST(Actions, OnlyDrinksIsBartenderOnly) {
    for (TaskType t : all_actions()) {
        EXPECT_EQ(action_info(t).bartender_only, t == TaskType::DRINKS) << action_info(t).id;
        for (Role r : staff_roles) {
            EXPECT_EQ(action_usable_by(t, r), t != TaskType::DRINKS || r == Role::Bartender);
        }
    }
}

TEST(Actions, CrossRoleWorkIsHalfAgainAsSlow) {
    EXPECT_FLOAT_EQ(cross_role_mul(TaskType::DRINKS, Role::Bartender), 1.0f);
    EXPECT_FLOAT_EQ(cross_role_mul(TaskType::RESET, Role::Waiter), 1.5f);
    EXPECT_FLOAT_EQ(cross_role_mul(TaskType::SEAT, Role::Host), 1.0f);
    // Manager has no staff index (-1 in the test below), yet gets the same 1.5 as a waiter
    // resetting a table.
    EXPECT_FLOAT_EQ(cross_role_mul(TaskType::GREET, Role::Manager), 1.5f);
}

TEST(Roles, NamesIndicesAndParsing) {
    const char* names[] = {"Host", "Waiter", "Runner", "Bartender"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(staff_role_index(staff_roles[i]), i);
        EXPECT_STREQ(role_name(staff_roles[i]), names[i]);
        Role r = Role::Manager;
        ASSERT_TRUE(role_from_name(names[i], r));
        EXPECT_EQ(r, staff_roles[i]);
    }
    EXPECT_EQ(staff_role_index(Role::Manager), -1);
    EXPECT_STREQ(role_name(Role::Manager), "Manager");
    // Casts past either end of the enum must give the fallback text, not read outside a table of
    // names.
    EXPECT_STREQ(role_name(static_cast<Role>(7)), "?");
    EXPECT_STREQ(role_name(static_cast<Role>(-1)), "?");
    EXPECT_EQ(staff_role_index(static_cast<Role>(7)), -1);

    // "Manager" can be printed by role_name but not parsed back: role_from_name refuses it and
    // leaves the output as it was.
    for (const char* bad : {"Manager", "host", "Host ", ""}) {
        Role r = Role::Runner;
        EXPECT_FALSE(role_from_name(bad, r)) << bad;
        EXPECT_EQ(r, Role::Runner);
    }
}
