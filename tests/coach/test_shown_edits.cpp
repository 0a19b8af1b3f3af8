/*
 * Checks how the steps of a proposal are joined into the edits that are shown. Each case builds
 * bare steps, has told() write every text against the rules as they stand at that step, and hands
 * the starting sets, the steps and a count to shown_edits. The result is compared by text, by how
 * many steps each entry covers and by where it begins.
 */
#include <gtest/gtest.h>

#include "game/coach/shown_edits.h"

namespace {

using Kind = RuleEdit::Kind;

// The index counts from 0 while the texts count from 1, so a move up from index 2 ends at index 1
// and reads "to rule 2". The text is left for told() to fill in.
CoachStep step(Kind kind, Role role, int index, const char* evidence) {
    CoachStep s;
    s.edit = {kind, role, index, {}, 0};
    s.evidence = evidence;
    return s;
}

// Steps read against the sets before each, as the search tells them.
std::vector<CoachStep> told(const RuleSets& start, std::vector<CoachStep> steps) {
    // The edits go into a copy, so start still holds the rules from before the first step, as
    // shown_edits is given them.
    RuleSets rules = start;
    for (CoachStep& s : steps) {
        // Described before it is applied, because an index means a place in the sets before that
        // step. After a move from 2 to 1, index 1 names the same rule and index 2 the one it
        // passed.
        s.text = describe_edit(rules, s.edit);
        EXPECT_TRUE(apply_edit(rules, s.edit)) << s.text;
    }
    return steps;
}

}  // namespace

// A rule moved on by the next step, the same way, reads as one move to where it ends; anything
// else (another rule, another role, the other way, an edit between) stays an edit of its own.
TEST(ShownEdits, ARuleMovedOnIsOneMoveToWhereItEnds) {
    const RuleSets start = default_rule_sets();
    const char* dirty_up_to_1 = "Runner: move 'Table empty and dirty' -> Reset table up, to rule 1";
    const char* dirty_up_to_2 = "Runner: move 'Table empty and dirty' -> Reset table up, to rule 2";
    const struct {
        const char* name;
        std::vector<CoachStep> steps;
        // How many of the leading steps are in the proposal: two moves with a count of 1 must read
        // as ending at rule 2, not rule 1.
        int count;
        std::vector<std::string> texts;
        std::vector<int> sizes;
    } cases[] = {
        {"up twice",
         {step(Kind::MoveUp, Role::Runner, 2, "a"), step(Kind::MoveUp, Role::Runner, 1, "b")},
         2,
         {dirty_up_to_1},
         {2}},
        {"only the first of them in the proposal",
         {step(Kind::MoveUp, Role::Runner, 2, "a"), step(Kind::MoveUp, Role::Runner, 1, "b")},
         1,
         {dirty_up_to_2},
         {1}},
        {"down twice",
         {step(Kind::MoveDown, Role::Waiter, 0, "a"), step(Kind::MoveDown, Role::Waiter, 1, "b")},
         2,
         {"Waiter: move 'Seated table has no order' -> Take order down, to rule 3"},
         {2}},
        {"up, then another rule up",
         {step(Kind::MoveUp, Role::Runner, 2, "a"), step(Kind::MoveUp, Role::Runner, 2, "b")},
         2,
         {dirty_up_to_2, "Runner: move 'Drinks waiting at the bar' -> Serve drinks up, to rule 2"},
         {1, 1}},
        {"up, then back down",
         {step(Kind::MoveUp, Role::Runner, 2, "a"), step(Kind::MoveDown, Role::Runner, 1, "b")},
         2,
         {dirty_up_to_2, "Runner: move 'Table empty and dirty' -> Reset table down, to rule 3"},
         {1, 1}},
        {"the same place in another role",
         {step(Kind::MoveUp, Role::Runner, 2, "a"), step(Kind::MoveUp, Role::Waiter, 1, "b")},
         2,
         {dirty_up_to_2,
          "Waiter: move 'Food served at least 15 s ago, not checked' -> Check back up, to rule 1"},
         {1, 1}},
        {"an edit between",
         {step(Kind::MoveUp, Role::Runner, 2, "a"), step(Kind::Toggle, Role::Host, 0, "b"),
          step(Kind::MoveUp, Role::Runner, 1, "c")},
         3,
         {dirty_up_to_2, "Host: switch off 'Group waiting at door' -> Greet, rule 1",
          dirty_up_to_1},
         {1, 1, 1}},
    };
    for (const auto& c : cases) {
        const std::vector<ShownEdit> shown = shown_edits(start, told(start, c.steps), c.count);
        std::vector<std::string> texts;
        std::vector<int> sizes;
        int next_step = 0;
        for (const ShownEdit& e : shown) {
            texts.push_back(e.text);
            sizes.push_back(e.steps);
            // Entries must cover the steps in order without gap or overlap: sizes 1, 1, 1 begin at
            // steps 0, 1 and 2.
            EXPECT_EQ(e.first_step, next_step) << c.name;
            next_step += e.steps;
        }
        EXPECT_EQ(texts, c.texts) << c.name;
        EXPECT_EQ(sizes, c.sizes) << c.name;
    }
}

// A merged move tells what each of its steps changed, in order.
TEST(ShownEdits, AMergedMoveKeepsTheEvidenceOfEachStep) {
    const RuleSets start = default_rule_sets();
    const std::vector<CoachStep> steps =
        told(start, {step(Kind::MoveUp, Role::Runner, 2, "Seat wait -12 s"),
                     step(Kind::MoveUp, Role::Runner, 1, "walkouts at the door -1.0 per service")});
    const std::vector<ShownEdit> shown = shown_edits(start, steps, 2);
    // Ends the test on any other size, since an empty result has no shown[0] to read.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].evidence, "Seat wait -12 s; then walkouts at the door -1.0 per service");
}
