#include "game/rules/rule_book.h"
#include "game/rules/test_rule_sets.h"
#include "game/save/save_system.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/rule_lab_panel.h"
#include "game/ui/rule_share.h"
#include "tests/support/font_fixture.h"
#include "tests/support/memory_clipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Frame = RuleLabPanel::Frame;

RuleSets preset(const std::string& name) {
    RuleSets sets = default_rule_sets();
    for (std::size_t i = 0; i < sets.size(); ++i) test_rule_set(name, staff_roles[i], sets[i]);
    return sets;
}

std::string shared_line(const RuleSets& rules) {
    std::string held;
    MemoryClipboard clipboard(&held);
    rule_share::copy(clipboard, rules);
    return held;
}

// The Paste, Copy and Esc keys are keys pressed too, as Input reports them.
Frame paste() {
    Frame f;
    f.paste = true;
    f.any_key = true;
    return f;
}
Frame copy() {
    Frame f;
    f.copy = true;
    f.any_key = true;
    return f;
}
Frame cancel() {
    Frame f;
    f.cancel = true;
    f.any_key = true;
    return f;
}
Frame other_key() {
    Frame f;
    f.any_key = true;
    return f;
}
Frame click_away() {
    Frame f;
    f.click = true;
    f.pointer = {1.f, 1.f};
    return f;
}

class RuleLabFrameTest : public FontTest {};

// A paste asks first and replaces the four roles only on a second Paste with nothing between;
// Copy puts the edited rules on the clipboard; while editing, Esc is the editor's, not the lab's.
TEST_F(RuleLabFrameTest, PasteAsksThenReplacesCopySharesAndEscIsLeftToTheEditor) {
    const RuleSets editing = default_rule_sets();
    const RuleSets offered = preset("good");
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        bool waiting;
        bool replaced;
        bool copied;
    };
    const Case cases[] = {
        {"one Paste asks", {paste()}, true, false, false},
        {"a second Paste replaces", {paste(), paste()}, false, true, false},
        {"a key between answers no", {paste(), other_key(), paste()}, true, false, false},
        {"a click between answers no", {paste(), click_away(), paste()}, true, false, false},
        {"a quiet frame between keeps the question",
         {paste(), Frame{}, paste()},
         false,
         true,
         false},
        {"Copy", {copy()}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string held = shared_line(offered);
        RuleLabPanel panel;
        panel.clipboard = std::make_unique<MemoryClipboard>(&held);
        panel.load(font, PlaySettings());
        RuleSets rules = editing;
        RuleLabPanel::Note note;
        for (const Frame& f : c.frames) EXPECT_FALSE(panel.update(f, rules, note));
        EXPECT_EQ(panel.paste_waiting(), c.waiting);
        EXPECT_EQ(SaveSystem::rules_line(rules),
                  SaveSystem::rules_line(c.replaced ? offered : editing));
        EXPECT_EQ(held, shared_line(c.copied ? editing : offered));
    }
    RuleLabPanel panel;
    panel.load(font, PlaySettings());
    RuleSets rules = editing;
    RuleLabPanel::Note note;
    EXPECT_FALSE(panel.update(cancel(), rules, note));
    EXPECT_EQ(panel.state(), RuleLabPanel::State::Editing);
}

}  // namespace
