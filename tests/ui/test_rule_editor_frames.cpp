#include "tests/ui/test_rule_editor_fixture.h"

#include <string>
#include <vector>

namespace {

using Frame = RuleEditorPanel::Frame;
using Hit = RuleEditorPanel::Hit;

Frame with(bool Frame::*key, bool Frame::*also = nullptr) {
    Frame f;
    f.*key = true;
    if (also) f.*also = true;
    return f;
}

// Three host rules, the first switched off, so a move shows where it went.
class RuleEditorFrameTest : public RuleEditorTest {
protected:
    void SetUp() override {
        RuleEditorTest::SetUp();
        if (!ready()) return;
        fill_host(3);
        set(Role::Host).rules[0].enabled = false;
        panel.clamp_focus();
        panel.build();
    }

    // Which host rule is switched off, or -1.
    int off_rule() {
        const std::vector<Rule>& rules = set(Role::Host).rules;
        for (std::size_t i = 0; i < rules.size(); ++i)
            if (!rules[i].enabled) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace

// The editor's keys and a click, one frame each from the first host rule: the tab, the row, the
// host's rules and the frame's outcome are what the keys' help says.
TEST_F(RuleEditorFrameTest, EachFrameDoesWhatItsKeySays) {
    constexpr int kClickTab = -1;
    struct Case {
        const char* what;
        Frame frame;
        int click_tab;  // a tab clicked in the frame, or kClickTab for none
        int tab;
        int row;
        int host_rules;
        int off_rule;
        int outcome;
    };
    const Case cases[] = {
        {"nothing", Frame{}, kClickTab, 0, 0, 3, 0, RuleEditorPanel::Stay},
        {"Tab", with(&Frame::next_role), kClickTab, 1, 0, 3, 0, RuleEditorPanel::Stay},
        {"Shift+Tab", with(&Frame::next_role, &Frame::next_role_shift), kClickTab, 3, 0, 3, 0,
         RuleEditorPanel::Stay},
        {"Q", with(&Frame::prev_role), kClickTab, 3, 0, 3, 0, RuleEditorPanel::Stay},
        {"Down", with(&Frame::down), kClickTab, 0, 1, 3, 0, RuleEditorPanel::Stay},
        {"Up to the tabs", with(&Frame::up), kClickTab, 0, -1, 3, 0, RuleEditorPanel::Stay},
        {"Up and Down cancel out", with(&Frame::up, &Frame::down), kClickTab, 0, 0, 3, 0,
         RuleEditorPanel::Stay},
        {"Shift+Down moves the rule", with(&Frame::down, &Frame::down_shift), kClickTab, 0, 1, 3, 1,
         RuleEditorPanel::Stay},
        {"the move-down key", with(&Frame::move_down), kClickTab, 0, 1, 3, 1,
         RuleEditorPanel::Stay},
        {"the switch key", with(&Frame::toggle), kClickTab, 0, 0, 3, -1, RuleEditorPanel::Stay},
        {"the add key", with(&Frame::add), kClickTab, 0, 3, 4, 0, RuleEditorPanel::Stay},
        {"the remove key", with(&Frame::remove), kClickTab, 0, 0, 2, -1, RuleEditorPanel::Stay},
        {"the rules key before a service", with(&Frame::edit_rules), kClickTab, 0, 0, 3, 0,
         RuleEditorPanel::Stay},
        {"Esc", with(&Frame::cancel), kClickTab, 0, 0, 3, 0, RuleEditorPanel::BackToMenu},
        {"a click on the third tab", Frame{}, 2, 2, -1, 3, 0, RuleEditorPanel::Stay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Frame frame = c.frame;
        if (c.click_tab != kClickTab) {
            frame.in_view = true;
            frame.mouse.position = centre_of(Hit::Tab, -1, c.click_tab);
            frame.mouse.left = true;
        }
        EXPECT_EQ(panel.update(frame), c.outcome);
        EXPECT_EQ(panel.tab, c.tab);
        EXPECT_EQ(panel.row, c.row);
        EXPECT_EQ(static_cast<int>(set(Role::Host).rules.size()), c.host_rules);
        EXPECT_EQ(off_rule(), c.off_rule);
    }
}

// Paused mid-service, the rules key goes back to the service as Esc does; a click with the
// pointer outside the view is no click.
TEST_F(RuleEditorFrameTest, MidServiceTheRulesKeyResumesAndAPointerOutsideClicksNothing) {
    panel.load(font, RuleEditorPanel::MidRun, play);
    EXPECT_EQ(panel.update(with(&Frame::edit_rules)), RuleEditorPanel::StartService);
    panel.load(font, RuleEditorPanel::BeforeService, play);
    Frame outside;
    outside.mouse.position = centre_of(Hit::Tab, -1, 2);
    outside.mouse.left = true;
    EXPECT_EQ(panel.update(outside), RuleEditorPanel::Stay);
    EXPECT_EQ(panel.tab, 0);
}
