#include "tests/ui/test_rule_editor_fixture.h"

#include "game/rules/rules.h"
#include "game/save/save_system.h"
#include "game/ui/rule_share.h"
#include "tests/support/memory_clipboard.h"

#include <memory>
#include <string>

namespace {

using K = sf::Keyboard;

class RuleEditorLabKeys : public RuleEditorTest {
protected:
    void SetUp() override {
        RuleEditorTest::SetUp();
        if (!ready()) return;
        panel.lab.clipboard = std::make_unique<MemoryClipboard>(&held);
        panel.row = panel.rule_count();
    }
    std::string held;
};

// The arrows walk the footer as it stands, the lab's buttons and the coach's between Back and the
// start button, both ways round; the editor's own buttons keep their indices.
TEST_F(RuleEditorLabKeys, TheFooterKeysReachEveryLabButton) {
    struct Step {
        K::Key key;
        int footer;
        int lab_focus;  // 3 is the coach's button, which the lab does not draw
    };
    panel.footer = 2;
    const Step steps[] = {{K::Right, 2, 0}, {K::Right, 2, 1},  {K::Right, 2, 2},
                          {K::Right, 2, 3}, {K::Right, 3, -1}, {K::Right, 0, -1},
                          {K::Left, 3, -1}, {K::Left, 3, 3},   {K::Left, 3, 2}};
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(panel.lab_focus, s.lab_focus) << "after reaching footer " << s.footer;
        if (s.lab_focus < 0) {
            EXPECT_EQ(panel.footer, s.footer);
        }
        EXPECT_EQ(panel.lab.focus(), s.lab_focus == 3 ? -1 : s.lab_focus);
    }
    panel.lab_focus = 1;  // Copy
    press(K::Enter);
    EXPECT_EQ(held, SaveSystem::rules_line(RuleBook::current()));
    EXPECT_EQ(panel.message, "Rules copied to the clipboard as one line of text.");
}

// A paste replaces all four roles, so the first press only asks; a second one replaces them and
// any other key in between keeps the rules as they were.
TEST_F(RuleEditorLabKeys, PastingAsksBeforeReplacingAllFourRoles) {
    RuleSets other = default_rule_sets();
    other[0].rules.pop_back();
    held = SaveSystem::rules_line(other);
    const RuleSets before = RuleBook::current();

    press(K::V);
    EXPECT_TRUE(panel.lab.paste_waiting());
    EXPECT_EQ(SaveSystem::rules_line(RuleBook::current()), SaveSystem::rules_line(before));
    EXPECT_EQ(panel.message.rfind("Paste replaces the rules of all four roles. Paste again (V)", 0),
              0u)
        << panel.message;
    press(K::Down);
    EXPECT_FALSE(panel.lab.paste_waiting()) << "another key answers no";
    press(K::V);
    press(K::V);
    EXPECT_FALSE(panel.lab.paste_waiting());
    EXPECT_EQ(SaveSystem::rules_line(RuleBook::current()), held);
}

}  // namespace
