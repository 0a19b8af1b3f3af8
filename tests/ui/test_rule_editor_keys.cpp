/*
 * Drives the rule editor panel with key presses and direct calls, then checks its focus, its
 * message and the rule sets it edits. Focus is a row and a column: row -1 is the tab strip, rows
 * from 0 are rules, and the row equal to the rule count is the footer, where panel.footer picks
 * the button. The sets in RuleBook::current() are shared with the panel, so set() shows an edit at
 * once. The numbers rest on the Host's default pair, door_wait then seat_fit, unless a test
 * replaces it.
 */
#include "tests/ui/test_rule_editor_fixture.h"

#include "engine/log.h"
#include "game/ui/save_failed_text.h"

#include <fstream>
#include <sstream>

using K = sf::Keyboard;
using P = RuleEditorPanel;

TEST_F(RuleEditorTest, LoadFocusesTheFirstRuleAndTheStartButton) {
    EXPECT_EQ(panel.tab, 0);
    EXPECT_EQ(panel.row, 0);
    EXPECT_EQ(panel.column, 1);
    EXPECT_EQ(panel.footer, 3);
    set(Role::Host).rules.clear();
    panel.load(font, P::MidRun, play);
    EXPECT_EQ(panel.row, 0);  // the footer row of an empty list
    EXPECT_EQ(panel.footer, 2);
}

TEST_F(RuleEditorTest, AddsUpToSixThenRefusesByKeyFooterAndClick) {
    // The Host starts with two rules, so the first Insert makes three. Each new rule goes last and
    // takes the focus: with n = 3 that is row 2, on the condition column.
    for (int n = 3; n <= 6; ++n) {
        press(K::Insert);
        EXPECT_EQ(panel.rule_count(), n);
        EXPECT_EQ(panel.row, n - 1);
        EXPECT_EQ(panel.column, 1);
        EXPECT_EQ(panel.message, "Rule added.");
        EXPECT_FALSE(panel.message_is_error);
    }
    // New rules take the first allowed condition and its first allowed action.
    EXPECT_EQ(set(Role::Host).rules.back().label(), "Group waiting at door -> Greet");

    // Clears the message after checking it, so that the next way of adding has to set the text
    // again instead of passing on the old one.
    const auto refused = [this](const char* how) {
        EXPECT_EQ(panel.rule_count(), 6) << how;
        EXPECT_EQ(panel.message, "Six rules is the maximum.") << how;
        EXPECT_TRUE(panel.message_is_error) << how;
        panel.message.clear();
    };
    press(K::A);
    refused("A key");
    panel.row = panel.rule_count();
    panel.footer = 0;
    press(K::Enter);
    refused("footer");
    click(P::Hit::Footer, -1, 0);
    refused("click");
}

TEST_F(RuleEditorTest, RemovingKeepsTheFocusOnTheSameRowNumber) {
    panel.row = 2;  // the Waiter's last rule
    panel.set_role(1);
    panel.row = 2;
    // The Waiter has three default rules. Deleting row 2 leaves two, and since the row number
    // stays 2 it now equals the count, which means the footer.
    press(K::Delete);
    EXPECT_EQ(panel.rule_count(), 2);
    EXPECT_EQ(panel.row, 2) << "now the footer row";
    EXPECT_EQ(panel.message, "Rule removed.");

    RuleBook::current()[1] = RuleSet::defaults(Role::Waiter);
    panel.row = 1;
    // Removing a rule above the focus does not shift the focus: row 1 now holds what was rule 2.
    panel.remove_rule(0);
    EXPECT_EQ(panel.row, 1);
    EXPECT_EQ(set(Role::Waiter).rules[1].condition, "finished") << "the next rule moved up";

    // Backspace is a RemoveRule key, not a way out.
    EXPECT_EQ(press(K::Backspace), P::Stay);
    EXPECT_EQ(panel.rule_count(), 1);
}

TEST_F(RuleEditorTest, MovingStopsAtBothEndsAndTheFocusFollows) {
    const RuleSet before = set(Role::Host);
    panel.row = 0;
    press(K::Up, true);
    panel.row = 1;
    press(K::Down, true);
    press(K::PageDown);
    // With two rules, an unchanged first condition is enough to show that neither was moved.
    EXPECT_EQ(set(Role::Host).rules[0].condition, before.rules[0].condition);
    EXPECT_EQ(panel.row, 1);

    press(K::PageUp);
    EXPECT_EQ(set(Role::Host).rules[0].condition, "seat_fit");
    EXPECT_EQ(panel.row, 0);
    press(K::Down, true);
    EXPECT_EQ(set(Role::Host).rules[1].condition, "seat_fit");
    EXPECT_EQ(panel.row, 1);
}

TEST_F(RuleEditorTest, UpAndDownWalkFromTheTabsToTheFooterAndNoFurther) {
    // One entry per press: Up reaches the tabs at -1, W finds nothing above them, then four Downs
    // pass rows 0 and 1 and stop on the footer at 2.
    const int expected[] = {-1, -1, 0, 1, 2, 2};
    press(K::Up);
    EXPECT_EQ(panel.row, expected[0]);
    press(K::W);
    EXPECT_EQ(panel.row, expected[1]);
    for (int i = 2; i < 6; ++i) {
        press(K::Down);
        EXPECT_EQ(panel.row, expected[i]) << i;
    }
}

TEST_F(RuleEditorTest, RoleTabsWrapBothWays) {
    press(K::Tab);
    EXPECT_EQ(panel.tab, 1);
    press(K::Tab, true);
    EXPECT_EQ(panel.tab, 0);
    press(K::Q);
    EXPECT_EQ(panel.tab, 3);
    press(K::E);
    EXPECT_EQ(panel.tab, 0);
    panel.row = -1;
    press(K::Left);
    EXPECT_EQ(panel.tab, 3);
    press(K::Enter);
    EXPECT_EQ(panel.row, 0);
    // An index more than one lap out still wraps: -5 + 8 = 3, where a bare % would give -1. In the
    // same way 4 comes round to 0.
    panel.set_role(-5);
    EXPECT_EQ(panel.tab, 3);
    panel.set_role(4);
    EXPECT_EQ(panel.tab, 0);
}

// A condition change keeps the action where the new condition allows it and otherwise takes one
// that it does allow: SEAT cannot go with finished, while ORDER goes with any_task.
TEST_F(RuleEditorTest, ChangingAConditionKeepsOrReplacesTheAction) {
    RuleSet& host = set(Role::Host);
    host.rules = {Rule::make("complainer", TaskType::SEAT, true),
                  Rule::make("host_idle", TaskType::ORDER, true)};
    panel.row = 0;
    panel.column = 1;
    press(K::Right);  // complainer -> finished, which only brings the bill
    EXPECT_EQ(host.rules[0].label(), "Table finished eating -> Bring bill");
    panel.cycle_condition(1, 1);  // host_idle -> any_task, which can take an order too
    EXPECT_EQ(host.rules[1].label(), "Any task of this kind -> Take order");
    panel.cycle_condition(1, -2);  // back past host_idle to low_patience, default value
    EXPECT_EQ(host.rules[1].condition, "low_patience");
    EXPECT_EQ(host.rules[1].value, 30.f);

    panel.row = 1;
    panel.column = 2;
    press(K::Left);
    EXPECT_EQ(host.rules[1].action, TaskType::SEAT) << "the action before ORDER";
    press(K::Right);
    press(K::Right);
    EXPECT_EQ(host.rules[1].action, TaskType::SERVE_DRINKS);
}

TEST_F(RuleEditorTest, ValuesStepWithinTheirRange) {
    RuleSet& host = set(Role::Host);
    panel.row = 0;
    panel.column = 3;
    // door_wait starts at 0 and moves by 5, so Left changes nothing and the two steps up, by
    // either key, give 10.
    press(K::Left);
    EXPECT_EQ(host.rules[0].value, 0.f) << "seconds stop at 0";
    press(K::Right);
    press(K::Equal);
    EXPECT_EQ(host.rules[0].value, 10.f);
    EXPECT_EQ(host.rules[0].condition_text(), "Group waiting at door >= 10 s");

    host.rules[0] = Rule::make("near_me", TaskType::GREET, true);
    host.rules[0].value = 29;
    press(K::Add);
    press(K::Add);
    EXPECT_EQ(host.rules[0].value, 30.f) << "tiles step by one up to 30";
}

TEST_F(RuleEditorTest, ValueFocusFallsBackToTheActionWhenTheConditionLosesItsValue) {
    panel.row = 0;
    panel.column = 3;
    // cycle_condition leaves the column alone, so it points at a cell that seat_fit does not have
    // until the next frame pulls it back to 2.
    panel.cycle_condition(0, 1);  // door_wait -> seat_fit, no value
    EXPECT_EQ(panel.column, 3);
    press(K::F5);  // any frame clamps
    EXPECT_EQ(panel.column, 2);
    press(K::Enter);
    EXPECT_EQ(panel.column, 0) << "three columns without a value";
}

TEST_F(RuleEditorTest, ShortcutsAndKeysOnlyActWhereTheFocusIs) {
    panel.row = -1;
    press(K::T);
    EXPECT_TRUE(set(Role::Host).rules[0].enabled);
    panel.row = 0;
    press(K::T);
    EXPECT_FALSE(set(Role::Host).rules[0].enabled);

    panel.row = panel.rule_count();
    panel.footer = 3;
    press(K::Right);
    EXPECT_EQ(panel.footer, 0);
    EXPECT_EQ(panel.rule_count(), 2) << "changing buttons presses nothing";

    press(K::D);
    EXPECT_TRUE(is_default_rules(RuleBook::current()));
    EXPECT_EQ(panel.message, "Host reset to the default rules.");
}

TEST_F(RuleEditorTest, LeavingIsRefusedWhileASetIsInvalidAndShowsThatRole) {
    const std::filesystem::path log = save_dir / "test.log";
    Log::init(log);
    set(Role::Waiter).rules.push_back(Rule::make("host_idle", TaskType::RESET, true));
    // The editor is on the Host's tab, yet the Waiter's rule blocks leaving, because the check is
    // not limited to the role on show. The refusal also switches to tab 1, which is why the D
    // below resets the Waiter and not the Host.
    EXPECT_EQ(press(K::Escape), P::Stay);
    EXPECT_EQ(panel.tab, 1);
    EXPECT_EQ(panel.message, "Waiter rules are not valid: fix or remove the red rows (D resets).");
    EXPECT_TRUE(panel.message_is_error);

    press(K::D);
    EXPECT_EQ(press(K::Escape), P::BackToMenu);
    EXPECT_TRUE(std::filesystem::exists(SaveSystem::rules_path()));
    // Closes the log before reading it, so the check does not depend on when lines reach the disk.
    Log::shutdown();

    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("[warn] Rule editor: blocked leaving, Waiter rules are not valid"),
              std::string::npos);
}

TEST_F(RuleEditorTest, EditRulesLeavesMidRunOnly) {
    EXPECT_EQ(press(K::R), P::Stay);
    panel.load(font, P::MidRun, play);
    EXPECT_EQ(press(K::R), P::StartService);
    EXPECT_EQ(press(K::Escape), P::StartService);
    panel.row = panel.rule_count();
    panel.footer = 2;
    EXPECT_EQ(press(K::Enter), P::StartService) << "the third button resumes mid-run";
}

TEST_F(RuleEditorTest, APresetInForceIsNeverSaved) {
    RuleBook::override_active() = true;
    EXPECT_TRUE(panel.commit());
    EXPECT_FALSE(std::filesystem::exists(SaveSystem::rules_path()));
    EXPECT_EQ(panel.press_footer(3), P::StartService);
    EXPECT_FALSE(std::filesystem::exists(SaveSystem::rules_path()));
}

TEST_F(RuleEditorTest, AFailedSaveStillLetsThePlayerLeave) {
    // A file where the save folder should be makes every write fail.
    std::filesystem::create_directories(save_dir);
    std::filesystem::remove_all(save_dir);
    std::ofstream(save_dir.string()) << "not a folder";
    // The save folder would have to lie under that plain file, so it cannot be created. commit()
    // still returns true, and the error message reports the failure.
    SaveSystem::init(save_dir / "sub", save_dir);
    EXPECT_TRUE(panel.commit());
    EXPECT_EQ(panel.message, save_failed_text("rules.json", "The rules still apply to this run."));
    EXPECT_TRUE(panel.message_is_error);
    std::filesystem::remove(save_dir);
}
