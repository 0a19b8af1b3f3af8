/*
 * Checks the condition catalogue and the functions that filter it by role, limit its values and
 * put them into words. Most tests look an entry up through cond() and compare results with fixed
 * tables, while ids() turns filtered lists into names that can be counted. Positions and list
 * lengths are written as plain numbers, so adding, removing or moving a catalogue entry means
 * updating several tests together.
 */
#include "game/rules/conditions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Copies the ids in list order, so the role tests can count them by text instead of by pointer.
// The list must hold no null pointers.
std::vector<std::string> ids(const std::vector<const Condition*>& list) {
    std::vector<std::string> out;
    for (const Condition* c : list) out.push_back(c->id);
    return out;
}

// Gives the tests a reference instead of a pointer. The id must exist in the catalogue, because
// the result is dereferenced right after the check.
const Condition& cond(const char* id) {
    const Condition* c = find_condition(id);
    EXPECT_NE(c, nullptr) << id;
    return *c;
}

}  // namespace

TEST(Conditions, CatalogueHasTwentyFiveUniqueIdsAndNoEmptyPairing) {
    ASSERT_EQ(conditions().size(), 25u);
    std::set<std::string> seen;
    for (const Condition& c : conditions()) {
        // insert() reports false in second when the id is already in the set, so a duplicate fails
        // here under its own name.
        EXPECT_TRUE(seen.insert(c.id).second) << c.id;
        EXPECT_FALSE(c.actions.empty()) << c.id;
        // Rule::make copies the default into a new rule, so a condition without a value has to
        // carry 0.
        if (!c.has_value) {
            EXPECT_EQ(c.default_value, 0.f) << c.id;
        }
    }
    EXPECT_EQ(conditions().front().id, "door_wait");
    EXPECT_EQ(conditions().back().id, "bartender_idle");
}

TEST(Conditions, LookupIsExact) {
    // Addresses are compared, so the lookup has to return the catalogue's own entry and not an
    // equal copy. Index 13 shifts when an entry is inserted before near_me.
    EXPECT_EQ(find_condition("near_me"), &conditions()[13]);
    EXPECT_EQ(find_condition("Near_me"), nullptr);
    EXPECT_EQ(find_condition(""), nullptr);
    EXPECT_TRUE(cond("complainer").pairs_with(TaskType::BILL));
    EXPECT_FALSE(cond("complainer").pairs_with(TaskType::RESET));
}

// The catalogue has 11 main-job, 10 general and 4 idle conditions: a staff role sees ten main-job
// ones, its own idle one and nine general ones (20); the Bartender adds drink_order and
// drinks_backlog (22).
TEST(Conditions, EachStaffRoleSeesTwentyAndTheBartenderTwentyTwo) {
    // Runs parallel to staff_roles: index i must mean the same role in both, or the i == j check
    // below breaks.
    const char* idle_of[] = {"host_idle", "waiter_idle", "runner_idle", "bartender_idle"};
    for (int i = 0; i < 4; ++i) {
        const Role role = staff_roles[i];
        const auto list = ids(allowed_conditions(role));
        const bool bar = role == Role::Bartender;
        EXPECT_EQ(list.size(), bar ? 22u : 20u) << role_name(role);
        for (int j = 0; j < 4; ++j) {
            // Counting to exactly one also fails when a condition is listed twice.
            const bool has = std::count(list.begin(), list.end(), idle_of[j]) == 1;
            EXPECT_EQ(has, i == j) << role_name(role) << " " << idle_of[j];
        }
        for (const char* drinks_only : {"drink_order", "drinks_backlog"}) {
            EXPECT_EQ(std::count(list.begin(), list.end(), drinks_only) == 1, bar);
        }
    }
    // The Manager has no idle condition of its own: ten main-job and nine general ones make 19.
    EXPECT_EQ(allowed_conditions(Role::Manager).size(), 19u);
}

TEST(Conditions, EditorOrderIsMainJobThenIdleHelpThenGeneral) {
    const auto list = allowed_conditions(Role::Host);
    // Stops the test on a wrong length, because the indexing below would otherwise run past the
    // end.
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0]->id, "door_wait");
    EXPECT_EQ(list[3]->id, "drinks_at_bar");  // drink_order left out
    EXPECT_EQ(list[9]->id, "low_patience");
    EXPECT_EQ(list[10]->id, "host_idle");
    EXPECT_EQ(list[11]->id, "any_task");
    EXPECT_EQ(list[19]->id, "table_needed");
}

TEST(Conditions, AllowedActionsDropDrinksForEveryoneButTheBartender) {
    // Vector equality compares order too, so the actions must come back in this sequence.
    const std::vector<TaskType> bar_idle = {TaskType::SERVE_DRINKS, TaskType::RESET,
                                            TaskType::BILL};
    EXPECT_EQ(allowed_actions(cond("bartender_idle"), Role::Bartender), bar_idle);
    // The nine actions of any_task become eight for the Host, and the count of zero below shows
    // that DRINKS is the one dropped.
    EXPECT_EQ(allowed_actions(cond("any_task"), Role::Bartender).size(), 9u);
    const auto host_any = allowed_actions(cond("any_task"), Role::Host);
    EXPECT_EQ(host_any.size(), 8u);
    EXPECT_EQ(std::count(host_any.begin(), host_any.end(), TaskType::DRINKS), 0);
    EXPECT_TRUE(allowed_actions(cond("drink_order"), Role::Runner).empty());
    EXPECT_FALSE(condition_allowed(cond("drink_order"), Role::Manager));
    EXPECT_FALSE(condition_allowed(cond("runner_idle"), Role::Waiter));
}

TEST(Conditions, RangesComeFromTheUnitAndClampToThem) {
    struct Case {
        const char* id;
        ValueRange range;
    };
    // Each row's range is also used to derive the clamp inputs below: for door_wait, -1 becomes 0
    // and 121 becomes 120.
    const Case cases[] = {
        {"door_wait", {0, 120, 5}},    {"near_me", {1, 30, 1}},    {"big_group", {1, 8, 1}},
        {"tables_dirty", {1, 8, 1}},   {"door_queue", {1, 10, 1}}, {"drinks_backlog", {1, 10, 1}},
        {"low_patience", {0, 100, 5}}, {"any_task", {0, 100, 5}},
    };
    for (const Case& c : cases) {
        const ValueRange r = value_range(cond(c.id));
        EXPECT_EQ(r.min, c.range.min) << c.id;
        EXPECT_EQ(r.max, c.range.max) << c.id;
        EXPECT_EQ(r.step, c.range.step) << c.id;
        EXPECT_EQ(clamp_value(cond(c.id), c.range.min - 1), c.range.min) << c.id;
        EXPECT_EQ(clamp_value(cond(c.id), c.range.max + 1), c.range.max) << c.id;
        // Clamping limits a value but does not snap it to the step: door_wait keeps 119.5 although
        // its step is 5.
        EXPECT_EQ(clamp_value(cond(c.id), c.range.max - 0.5f), c.range.max - 0.5f) << c.id;
    }
    EXPECT_EQ(clamp_value(cond("door_queue"), 12), 10);
    EXPECT_EQ(clamp_value(cond("door_queue"), 0), 1);
}

TEST(Conditions, TextsShowTheValueOrThePlainWording) {
    struct Case {
        const char* id;
        float value;
        const char* text;
    };
    // Zero switches door_wait and drinks_at_bar to their plain wording, but food_checked still
    // prints its 0. seat_fit shows no value at all, so the 99 leaves no trace.
    const Case cases[] = {
        {"door_wait", 0, "Group waiting at door"},
        {"door_wait", 10, "Group waiting at door >= 10 s"},
        {"drinks_at_bar", 0, "Drinks waiting at the bar"},
        {"drinks_at_bar", 2.5f, "Drinks waiting at bar >= 2.5 s"},
        {"door_queue", 2, "2 or more groups waiting at the door"},
        {"low_patience", 30, "Group patience below 30"},
        {"food_checked", 0, "Food served at least 0 s ago, not checked"},
        {"seat_fit", 99, "Greeted group and a free table that fits"},
    };
    for (const Case& c : cases) EXPECT_EQ(cond(c.id).text(c.value), c.text);
}

TEST(Conditions, GroupLabels) {
    EXPECT_EQ(condition_group_label(ConditionGroup::MainJob, Role::Host), "Main job (GDD)");
    EXPECT_EQ(condition_group_label(ConditionGroup::General, Role::Host), "General filters");
    EXPECT_EQ(condition_group_label(ConditionGroup::IdleHelp, Role::Runner),
              "Runner idle: help out");
    // A role outside the enum is named "?", and a group outside it gives an empty label, so
    // neither needs a valid value.
    EXPECT_EQ(condition_group_label(ConditionGroup::IdleHelp, static_cast<Role>(9)),
              "? idle: help out");
    EXPECT_EQ(condition_group_label(static_cast<ConditionGroup>(5), Role::Host), "");
}

TEST(Num, WholeNumbersWithoutDecimalsOthersWithOne) {
    struct Case {
        float v;
        const char* text;
    };
    // A value very close to a whole number prints as one, so 15 - 0.0001 gives "15". 2.25 is exact
    // in binary, which makes one decimal a tie that goes to the even digit, "2.2". The last row
    // prints the float nearest to 1e12.
    const Case cases[] = {
        {7.0f, "7"},    {7.5f, "7.5"},   {-3.f, "-3"},   {15.f - 1e-4f, "15"},    {0.f, "0"},
        {2.25f, "2.2"}, {-0.4f, "-0.4"}, {0.0004f, "0"}, {1e12f, "999999995904"},
    };
    for (const Case& c : cases) EXPECT_EQ(num(c.v), c.text) << c.v;
}
