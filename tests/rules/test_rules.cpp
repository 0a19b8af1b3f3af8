/*
 * Checks rules from single rule to whole rule book: how a rule is built and worded, why a role
 * refuses it, when a set is valid, and what a longer set costs in decision time. set_of() builds
 * sets of a chosen length, and the default sets serve as the baseline for detecting edits. The
 * last test reads state that RuleBook shares across the process, so it needs a run in which no
 * override was left active.
 */
#include "game/rules/rule_book.h"
#include "game/rules/rules.h"

#include <gtest/gtest.h>

namespace {

// Fills the set with identical copies, so only the role, the count or that one rule can decide
// whether it validates. Six copies of any_task pass below, so repeated rules are allowed.
RuleSet set_of(Role role, int count, const Rule& rule) {
    RuleSet s;
    s.role = role;
    s.rules.assign(count, rule);
    return s;
}

}  // namespace

TEST(Rule, MakeTakesTheConditionsDefaultAndKeepsUnknownIds) {
    // The value is not passed in: 15 comes from the default of food_checked, while the enabled
    // flag is taken from the caller.
    const Rule checked = Rule::make("food_checked", TaskType::CHECK, false);
    EXPECT_EQ(checked.value, 15.f);
    EXPECT_FALSE(checked.enabled);
    EXPECT_EQ(checked.label(), "Food served at least 15 s ago, not checked -> Check back");

    // An unknown id is no error at this point. The rule keeps the id as its text with value 0, so
    // it can still be displayed, and rule_problem is what reports it.
    const Rule unknown = Rule::make("teleport", TaskType::GREET, true);
    EXPECT_EQ(unknown.value, 0.f);
    EXPECT_EQ(unknown.condition_text(), "teleport");
    EXPECT_EQ(unknown.label(), "teleport -> Greet");
}

// A rule's name keys the counts of rules fired and a service's digest, so it keeps its words;
// the screens write a unit the name lacks, and every other rule as named.
TEST(Rule, ShownWithTheUnitItsNameLacks) {
    // Only low_patience differs between the two texts, gaining a "%". food_checked already says
    // "s", and an unknown id has no unit to add.
    const struct {
        const char* condition;
        TaskType action;
        const char* label;
        const char* shown;
    } cases[] = {
        {"low_patience", TaskType::GREET, "Group patience below 30 -> Greet",
         "Group patience below 30% -> Greet"},
        {"food_checked", TaskType::CHECK,
         "Food served at least 15 s ago, not checked -> Check back",
         "Food served at least 15 s ago, not checked -> Check back"},
        {"teleport", TaskType::GREET, "teleport -> Greet", "teleport -> Greet"},
    };
    for (const auto& c : cases) {
        const Rule rule = Rule::make(c.condition, c.action, true);
        EXPECT_EQ(rule.label(), c.label);
        EXPECT_EQ(rule.shown_label(), c.shown);
    }
}

TEST(RuleProblem, FirstFailureWins) {
    struct Case {
        const char* condition;
        TaskType action;
        Role role;
        const char* problem;
    };
    // An empty problem means the rule is fine. Rows with more than one fault fix the order of the
    // checks: drink_order with GREET is also a condition the Host is not offered, yet the bad
    // pairing is what gets reported.
    const Case cases[] = {
        {"drink_order", TaskType::DRINKS, Role::Host, "only the Bartender makes drinks"},
        {"drink_order", TaskType::DRINKS, Role::Bartender, ""},
        {"host_idle", TaskType::RESET, Role::Waiter, "only for another role"},
        {"host_idle", TaskType::GREET, Role::Waiter, "only for another role"},
        {"door_wait", TaskType::SEAT, Role::Host, "cannot pair with Seat group"},
        {"drink_order", TaskType::GREET, Role::Host, "cannot pair with Greet"},
        {"nope", TaskType::GREET, Role::Host, "unknown condition"},
        {"any_task", TaskType::DRINKS, Role::Runner, "only the Bartender makes drinks"},
        {"any_task", TaskType::RESET, Role::Runner, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rule_problem(Rule::make(c.condition, c.action, true), c.role), c.problem)
            << c.condition << " for " << role_name(c.role);
    }
}

TEST(RuleSet, ValidateCapsAtSixAndChecksDisabledRulesToo) {
    const Rule ok = Rule::make("any_task", TaskType::RESET, true);
    EXPECT_TRUE(set_of(Role::Host, 0, ok).validate());
    EXPECT_TRUE(set_of(Role::Host, 6, ok).validate());
    EXPECT_FALSE(set_of(Role::Host, 7, ok).validate());

    // The Host's two default rules plus this one make three, far below the cap, so only the bad
    // pairing can fail the set even though the rule is disabled.
    RuleSet host = RuleSet::defaults(Role::Host);
    host.rules.push_back(Rule::make("drink_order", TaskType::GREET, false));
    EXPECT_FALSE(host.validate());

    // The set's role decides: the same rule is fine for the Bartender only.
    const Rule drinks = Rule::make("drink_order", TaskType::DRINKS, true);
    EXPECT_FALSE(set_of(Role::Runner, 1, drinks).validate());
    EXPECT_TRUE(set_of(Role::Bartender, 1, drinks).validate());
}

TEST(DecisionTime, FirstTwoRulesAreFreeThenItGrows) {
    struct Case {
        int rules;
        float seconds;
        const char* text;
    };
    // From the third rule on, each one adds 0.05 s more than the one before: 0.2, then 0.25, 0.3
    // and 0.35, which makes 1.1 s for six. A negative count costs nothing, like an empty set.
    const Case cases[] = {
        {-1, 0.f, "none"},   {0, 0.f, "none"},      {1, 0.f, "none"},      {2, 0.f, "none"},
        {3, 0.2f, "+0.2 s"}, {4, 0.45f, "+0.45 s"}, {5, 0.75f, "+0.75 s"}, {6, 1.1f, "+1.1 s"},
    };
    for (const Case& c : cases) {
        // The times are float sums, so they are compared with a tolerance, while the text has to
        // match exactly.
        EXPECT_NEAR(decision_time(c.rules), c.seconds, 1e-6f) << c.rules;
        EXPECT_EQ(fmt_decision(decision_time(c.rules)), c.text) << c.rules;
    }
    EXPECT_EQ(fmt_decision(1.0f), "+1.0 s");  // only one trailing zero goes
    EXPECT_EQ(fmt_decision(-0.5f), "none");
}

TEST(RuleSet, HouseDefaultsPerRole) {
    const RuleSets d = default_rule_sets();
    // In the order of staff_roles, like the sets themselves. The enabled count equals the size, so
    // no default rule starts switched off.
    const std::size_t counts[] = {2, 3, 3, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d[i].role, staff_roles[i]);
        EXPECT_EQ(d[i].rules.size(), counts[i]);
        EXPECT_TRUE(d[i].validate());
        EXPECT_EQ(d[i].enabled_count(), static_cast<int>(counts[i]));
    }
    EXPECT_EQ(d[0].rules[0].label(), "Group waiting at door -> Greet");
    EXPECT_EQ(d[2].rules[2].condition, "dirty");
    EXPECT_EQ(d[3].rules[0].action, TaskType::DRINKS);
}

TEST(RuleSet, IsDefaultRulesNoticesEveryKindOfChange) {
    RuleSets sets = default_rule_sets();
    EXPECT_TRUE(is_default_rules(sets));
    sets[0].role = Role::Runner;  // roles are not compared
    EXPECT_TRUE(is_default_rules(sets));

    // Applies one edit to a fresh copy of the defaults, so no change can hide behind an earlier
    // one. The edits capture nothing, which lets them convert to a plain function pointer.
    const auto changed = [](void (*edit)(RuleSets&)) {
        RuleSets s = default_rule_sets();
        edit(s);
        return !is_default_rules(s);
    };
    EXPECT_TRUE(changed([](RuleSets& s) { s[1].rules[0].enabled = false; }));
    // The new value has to differ from this rule's default, or the edit would change nothing.
    EXPECT_TRUE(changed([](RuleSets& s) { s[1].rules[1].value = 20; }));
    EXPECT_TRUE(changed([](RuleSets& s) { s[2].rules[0].action = TaskType::RESET; }));
    EXPECT_TRUE(changed([](RuleSets& s) { s[0].rules[1].condition = "any_task"; }));
    EXPECT_TRUE(changed([](RuleSets& s) { s[3].rules.clear(); }));
    // The same two rules in another order count as a change, so the comparison goes position by
    // position.
    EXPECT_TRUE(changed([](RuleSets& s) { std::swap(s[0].rules[0], s[0].rules[1]); }));
}

TEST(RuleBook, StartsAsTheHouseDefaultsWithoutOverride) {
    EXPECT_TRUE(is_default_rules(RuleBook::current()));
    EXPECT_FALSE(RuleBook::override_active());
}
