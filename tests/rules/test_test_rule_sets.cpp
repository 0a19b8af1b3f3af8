/*
 * Compares every named preset, for every staff role, with its expected rules written as one line
 * of text. Rows of a table feed a parameterised test that fills a set by name and role, turns it
 * into text and validates it. Further tests cover the order of the names, the rule cap and names
 * that do not exist.
 */
#include "game/rules/test_rule_sets.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Compact form of a rule list: "condition>ACTION=value" per rule, joined by spaces.
std::string describe(const RuleSet& set) {
    std::ostringstream out;
    for (const Rule& r : set.rules) {
        // tellp is 0 until something has been written, so the space goes between rules and not in
        // front of the first.
        if (out.tellp() > 0) out << ' ';
        out << r.condition << '>' << action_info(r.action).id << '=' << r.value;
        // None of the expected texts contains this mark, so a preset with a rule switched off
        // fails the comparison.
        if (!r.enabled) out << "(off)";
    }
    return out.str();
}

struct PresetCase {
    const char* preset;
    Role role;
    const char* rules;
};

// The defaults have names because they are needed twice: as rows for the "default" preset and, for
// the Waiter, as what an unknown name must leave behind.
const char* const kHostDefault = "door_wait>GREET=0 seat_fit>SEAT=0";
const char* const kWaiterDefault = "no_order>ORDER=0 food_checked>CHECK=15 finished>BILL=0";
const char* const kRunnerDefault =
    "dish_at_pass>SERVE_FOOD=0 drinks_at_bar>SERVE_DRINKS=0 dirty>RESET=0";
const char* const kBarDefault = "drink_order>DRINKS=0";

// Six presets by four roles, 24 rows. "helpers" is "good" with one idle rule added at the end for
// each role, and "defhelp" adds the same idle rule to the defaults. "long" starts with the
// defaults and fills up with any_task rules to six, so the Host gets four of them and the
// Bartender five. A change to "good" or to the defaults therefore touches the rows built on it.
const PresetCase kPresets[] = {
    {"default", Role::Host, kHostDefault},
    {"default", Role::Waiter, kWaiterDefault},
    {"default", Role::Runner, kRunnerDefault},
    {"default", Role::Bartender, kBarDefault},
    {"good", Role::Host, "seat_fit>SEAT=0 door_wait>GREET=0 table_needed>RESET=0"},
    {"good", Role::Waiter,
     "complainer>CHECK=0 finished>BILL=0 no_order>ORDER=0 food_checked>CHECK=5"},
    {"good", Role::Runner,
     "eating_no_drinks>SERVE_DRINKS=0 dish_at_pass>SERVE_FOOD=0 drinks_at_bar>SERVE_DRINKS=0 "
     "dirty>RESET=0"},
    {"good", Role::Bartender, "drink_order>DRINKS=0 drinks_at_bar>SERVE_DRINKS=3"},
    {"bad", Role::Host, "any_task>RESET=0 door_wait>GREET=20 seat_fit>SEAT=0"},
    {"bad", Role::Waiter, "food_checked>CHECK=0 no_order>ORDER=20 finished>BILL=0"},
    {"bad", Role::Runner, "dirty>RESET=0 drinks_at_bar>SERVE_DRINKS=15 dish_at_pass>SERVE_FOOD=15"},
    {"bad", Role::Bartender, "drink_order>DRINKS=0"},
    {"helpers", Role::Host,
     "seat_fit>SEAT=0 door_wait>GREET=0 table_needed>RESET=0 host_idle>RESET=0"},
    {"helpers", Role::Waiter,
     "complainer>CHECK=0 finished>BILL=0 no_order>ORDER=0 food_checked>CHECK=5 "
     "waiter_idle>SERVE_FOOD=0"},
    {"helpers", Role::Runner,
     "eating_no_drinks>SERVE_DRINKS=0 dish_at_pass>SERVE_FOOD=0 drinks_at_bar>SERVE_DRINKS=0 "
     "dirty>RESET=0 runner_idle>BILL=0"},
    {"helpers", Role::Bartender,
     "drink_order>DRINKS=0 drinks_at_bar>SERVE_DRINKS=3 bartender_idle>SERVE_DRINKS=0"},
    {"defhelp", Role::Host, "door_wait>GREET=0 seat_fit>SEAT=0 host_idle>RESET=0"},
    {"defhelp", Role::Waiter,
     "no_order>ORDER=0 food_checked>CHECK=15 finished>BILL=0 waiter_idle>SERVE_FOOD=0"},
    {"defhelp", Role::Runner,
     "dish_at_pass>SERVE_FOOD=0 drinks_at_bar>SERVE_DRINKS=0 dirty>RESET=0 runner_idle>BILL=0"},
    {"defhelp", Role::Bartender, "drink_order>DRINKS=0 bartender_idle>SERVE_DRINKS=0"},
    {"long", Role::Host,
     "door_wait>GREET=0 seat_fit>SEAT=0 any_task>ORDER=0 any_task>BILL=0 any_task>RESET=0 "
     "any_task>SERVE_FOOD=0"},
    {"long", Role::Waiter,
     "no_order>ORDER=0 food_checked>CHECK=15 finished>BILL=0 any_task>RESET=0 "
     "any_task>SERVE_DRINKS=0 any_task>GREET=0"},
    {"long", Role::Runner,
     "dish_at_pass>SERVE_FOOD=0 drinks_at_bar>SERVE_DRINKS=0 dirty>RESET=0 any_task>ORDER=0 "
     "any_task>BILL=0 any_task>CHECK=0"},
    {"long", Role::Bartender,
     "drink_order>DRINKS=0 any_task>SERVE_DRINKS=0 any_task>RESET=0 any_task>BILL=0 "
     "any_task>ORDER=0 any_task>GREET=0"},
};

// Adds nothing to the base; it gives the parameterised test a suite name and its row type.
class Preset : public ::testing::TestWithParam<PresetCase> {};

}  // namespace

TEST_P(Preset, GivesItsRulesForTheRoleAllEnabledAndValid) {
    const PresetCase& c = GetParam();
    RuleSet set;
    // Fatal, since the later checks make sense just when the name was accepted and `set` was
    // filled.
    ASSERT_TRUE(test_rule_set(c.preset, c.role, set));
    EXPECT_EQ(set.role, c.role);
    EXPECT_EQ(describe(set), c.rules);
    EXPECT_TRUE(set.validate());
}

INSTANTIATE_TEST_SUITE_P(AllPresetsAllRoles, Preset, ::testing::ValuesIn(kPresets));

TEST(Presets, NamesInOrderAndLongFillsEveryRoleToTheCap) {
    const std::vector<std::string> names = {"default", "good", "bad", "helpers", "defhelp", "long"};
    EXPECT_EQ(test_rule_set_names(), names);
    for (Role r : staff_roles) {
        RuleSet set;
        ASSERT_TRUE(test_rule_set("long", r, set));
        // A full set takes the longest decision time, 1.1 s for six rules, which ties the preset
        // to the cap and to the timing formula.
        EXPECT_EQ(set.enabled_count(), kMaxRules);
        EXPECT_NEAR(decision_time(set.enabled_count()), 1.1f, 1e-6f);
    }
}

TEST(Presets, UnknownNamesAreRefusedAndLeaveTheDefaults) {
    // Names must match exactly: a capital letter, a leading plus or a trailing space is enough for
    // a refusal.
    for (const char* name : {"+helpers", "Default", "", "long "}) {
        RuleSet set;
        // A stray rule is put in beforehand to show that a refused name still overwrites the set.
        // The call returns false, yet the Waiter's defaults must stand there alone, without the
        // stray rule in front.
        set.rules.push_back(Rule::make("any_task", TaskType::GREET, true));
        EXPECT_FALSE(test_rule_set(name, Role::Waiter, set)) << name;
        EXPECT_EQ(describe(set), kWaiterDefault) << name;
    }
}
