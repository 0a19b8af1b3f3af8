/*
 * Checks the coach's single-step changes to the staff's rule lists: generate_edits proposes them
 * ranked, apply_edit carries one out or refuses it, and describe_edit and rules_changed tell the
 * player about it. An edit names a role and a zero-based position in that role's list, so it makes
 * sense only against the sets it was made for. Sets are compared through rule_sets_key, and
 * expect_sound is the shared check run over generated edits.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/coach/edit_generator.h"
#include "game/coach/rule_edit.h"
#include "game/rules/conditions.h"

namespace {

using Kind = RuleEdit::Kind;
using T = TaskType;

// Returns a reference into the caller's sets, so clearing its rules empties the Runner's list in
// place.
RuleSet& runner(RuleSets& sets) { return sets[staff_role_index(Role::Runner)]; }

// Every role's list full to the limit with rules the editor accepts.
RuleSets full_sets() {
    RuleSets sets = default_rule_sets();
    for (RuleSet& set : sets) {
        const std::vector<TaskType> own = allowed_actions(*find_condition("any_task"), set.role);
        // The index wraps around, so a role with fewer allowed tasks than free places gets
        // repeats: two tasks for four places are taken as 0, 1, 0, 1.
        for (std::size_t i = 0; set.rules.size() < static_cast<std::size_t>(kMaxRules); ++i)
            set.rules.push_back(Rule::make("task_waiting", own[i % own.size()], true));
        set.rules.back().value = 5;
    }
    return sets;
}

// Applies each edit to a fresh copy of the starting sets, so one edit cannot affect the next. An
// edit passes when it is accepted, leaves lists that validate, and gives a result unlike the start
// and unlike the other edits' results. A refused edit ends this helper through ASSERT, but the
// calling test goes on.
void expect_sound(const RuleSets& start, const std::vector<RankedEdit>& edits) {
    std::set<std::string> results;
    for (const RankedEdit& r : edits) {
        RuleSets after = start;
        ASSERT_TRUE(apply_edit(after, r.edit)) << describe_edit(start, r.edit);
        for (const RuleSet& set : after)
            EXPECT_TRUE(set.validate()) << describe_edit(start, r.edit);
        // insert reports false for a key already in the set, which happens when two edits lead to
        // the same lists, such as moving rule 1 down and moving rule 2 up.
        EXPECT_TRUE(results.insert(rule_sets_key(after)).second) << describe_edit(start, r.edit);
        EXPECT_NE(rule_sets_key(after), rule_sets_key(start));
    }
}

}  // namespace

TEST(EditGenerator, OffersEveryKindOfEditAndOnlySoundDistinctSets) {
    const RuleSets start = default_rule_sets();
    // Late greetings: the Host's swap of its two rules reads as moving the greeting down.
    CoachHints late_greet;
    late_greet.lost.causes[static_cast<int>(LossCause::LateGreet)] = {5, 100.0};
    const auto edits = generate_edits(start, late_greet);
    std::set<Kind> kinds;
    std::set<Role> roles;
    for (const RankedEdit& r : edits) {
        kinds.insert(r.edit.kind);
        roles.insert(r.edit.role);
    }
    EXPECT_EQ(kinds.size(), 6u);
    EXPECT_EQ(roles.size(), staff_roles.size());
    expect_sound(start, edits);
}

TEST(EditGenerator, FullListsGetNoAdditionsAndEmptyListsOnlyAdditions) {
    const RuleSets full = full_sets();
    const auto edits = generate_edits(full, {});
    EXPECT_FALSE(edits.empty());
    for (const RankedEdit& r : edits) EXPECT_NE(r.edit.kind, Kind::Add);
    expect_sound(full, edits);

    RuleSets empty_runner = default_rule_sets();
    runner(empty_runner).rules.clear();
    const auto runner_edits = generate_edits(empty_runner, {});
    int adds = 0;
    for (const RankedEdit& r : runner_edits) {
        if (r.edit.role != Role::Runner) continue;
        EXPECT_EQ(r.edit.kind, Kind::Add);
        ++adds;
    }
    // Without this count the loop would also pass when the Runner got no edits at all.
    EXPECT_GT(adds, 0);
    expect_sound(empty_runner, runner_edits);
}

TEST(EditGenerator, HintsPutTheNeglectedTaskFirst) {
    CoachHints idle;
    idle.idle_alerts[static_cast<int>(T::BILL)] = 3;
    CoachHints late_food;
    late_food.lost.causes[static_cast<int>(LossCause::LateFood)] = {10, 400.0};
    const struct {
        const char* name;
        CoachHints hints;
        TaskType task;
    } cases[] = {{"idle bill", idle, T::BILL}, {"late food", late_food, T::SERVE_FOOD}};
    const RuleSets start = default_rule_sets();
    for (const auto& c : cases) {
        const auto edits = generate_edits(start, c.hints);
        ASSERT_FALSE(edits.empty()) << c.name;
        const RuleEdit& first = edits.front().edit;
        EXPECT_GT(edits.front().priority, 0.0) << c.name;
        // An added rule travels inside the edit; the other kinds only point at a rule in the
        // starting list, so its task is looked up there.
        const TaskType task = first.kind == Kind::Add
                                  ? first.rule.action
                                  : start[staff_role_index(first.role)].rules[first.index].action;
        EXPECT_EQ(task, c.task) << c.name << ": " << describe_edit(start, first);
        expect_sound(start, edits);
    }
}

TEST(RuleEdit, RefusesEditsThatDoNotFitAndLeavesTheSetsAlone) {
    const RuleSets start = default_rule_sets();
    // The Runner starts with three rules, so position 2 is its last, and the Host with two, so
    // position 5 is out of range. The last case uses full_sets, where even a rule fit for the Host
    // has no place left.
    const struct {
        const char* name;
        RuleSets sets;
        RuleEdit edit;
    } cases[] = {
        {"first rule up", start, {Kind::MoveUp, Role::Runner, 0, {}, 0}},
        {"last rule down", start, {Kind::MoveDown, Role::Runner, 2, {}, 0}},
        {"no such rule", start, {Kind::Remove, Role::Host, 5, {}, 0}},
        {"number on a plain rule", start, {Kind::Step, Role::Runner, 2, {}, 5}},
        {"number below its range", start, {Kind::Step, Role::Runner, 0, {}, -5}},
        {"drinks by the Runner",
         start,
         {Kind::Add, Role::Runner, 0, Rule::make("drink_order", T::DRINKS, true), 0}},
        {"another role's help",
         start,
         {Kind::Add, Role::Host, 0, Rule::make("runner_idle", T::BILL, true), 0}},
        {"seventh rule",
         full_sets(),
         {Kind::Add, Role::Host, 0, Rule::make("door_wait", T::GREET, true), 0}},
    };
    for (const auto& c : cases) {
        RuleSets sets = c.sets;
        EXPECT_FALSE(apply_edit(sets, c.edit)) << c.name;
        // Comparing the keys catches an edit that was refused only after part of it had been
        // applied.
        EXPECT_EQ(rule_sets_key(sets), rule_sets_key(c.sets)) << c.name;
    }
}

TEST(RuleEdit, SaysEachEditInTheEditorsWords) {
    const RuleSets start = default_rule_sets();
    // Positions in the edits count from 0 and the texts from 1: adding at 1 reads 'as rule 2', and
    // moving up from 2 lands at 1, again 'rule 2'. A step of -5 turns 15 s into 10 s.
    const struct {
        RuleEdit edit;
        const char* text;
    } cases[] = {
        {{Kind::Add, Role::Runner, 1, Rule::make("table_needed", T::RESET, true), 0},
         "Runner: add 'A waiting group has no free table that fits' -> Reset table, as rule 2"},
        {{Kind::Remove, Role::Waiter, 2, {}, 0},
         "Waiter: remove 'Table finished eating' -> Bring bill, rule 3"},
        {{Kind::MoveUp, Role::Runner, 2, {}, 0},
         "Runner: move 'Table empty and dirty' -> Reset table up, to rule 2"},
        {{Kind::MoveDown, Role::Host, 0, {}, 0},
         "Host: move 'Group waiting at door' -> Greet down, to rule 2"},
        {{Kind::Step, Role::Waiter, 1, {}, -5},
         "Waiter: change 'Food served at least 15 s ago, not checked' -> Check back to 'Food "
         "served at least 10 s ago, not checked', rule 2"},
        {{Kind::Toggle, Role::Bartender, 0, {}, 0},
         "Bartender: switch off 'Drink order waiting' -> Make drinks, rule 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe_edit(start, c.edit), c.text);
        RuleSets after = start;
        EXPECT_TRUE(apply_edit(after, c.edit)) << c.text;
    }
}

// What the coach's screen marks in a list after an edit: the rule the player would not recognise
// and nothing it merely pushed along.
TEST(RuleEdit, MarksOnlyTheRulesAPlayerWouldSeeAsChanged) {
    const RuleSets start = default_rule_sets();
    const Rule added = Rule::make("any_task", TaskType::RESET, true);
    // The marks follow the list after the edit, so a removal from three rules leaves two marks,
    // both false. A move marks both rules of the swap: position 2 moved up gives false, true,
    // true.
    const struct {
        RuleEdit edit;
        std::vector<bool> marks;
    } cases[] = {
        {{Kind::Add, Role::Runner, 0, added, 0}, {true, false, false, false}},
        {{Kind::Add, Role::Runner, 3, added, 0}, {false, false, false, true}},
        {{Kind::Remove, Role::Runner, 0, {}, 0}, {false, false}},
        {{Kind::MoveUp, Role::Runner, 2, {}, 0}, {false, true, true}},
        {{Kind::Step, Role::Waiter, 1, {}, -5}, {false, true, false}},
        {{Kind::Toggle, Role::Waiter, 0, {}, 0}, {true, false, false}},
    };
    for (const auto& c : cases) {
        RuleSets after = start;
        ASSERT_TRUE(apply_edit(after, c.edit)) << describe_edit(start, c.edit);
        const std::size_t role = static_cast<std::size_t>(staff_role_index(c.edit.role));
        EXPECT_EQ(rules_changed(start[role], after[role]), c.marks) << describe_edit(start, c.edit);
    }
}
