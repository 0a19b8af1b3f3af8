#include "game/rules/rule_book.h"
#include "game/rules/test_rule_sets.h"
#include "game/save/save_system.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/layout_check.h"
#include "game/ui/rule_lab_panel.h"
#include "game/ui/rule_share.h"
#include "tests/support/font_fixture.h"
#include "tests/support/memory_clipboard.h"

#include "game/common/text_size.h"
#include "game/common/win_targets.h"
#include "game/evaluation/evaluation.h"
#include "game/screens_common/play_settings.h"
#include "game/service/lost_points.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// Forty services of heavy work: thousands of tasks per rule, losses in the thousands, idle
// alerts, so every figure is as wide as a trial makes it.
rule_lab::Trial busy_trial(const RuleSets& rules, int score, int wins) {
    std::vector<ServiceOutcome> outcomes;
    for (int i = 0; i < 40; ++i) {
        ServiceOutcome o;
        o.seed = static_cast<std::uint32_t>(i);
        o.decided = true;
        o.won = i < wins;
        o.score = o.won ? 5000 : score - 37 * i;
        o.peak_score = o.won ? 5000 : std::max(o.score, 2300);
        o.time = 560.f + 3.f * static_cast<float>(i);
        o.fired = {
            {Role::Host, 990}, {Role::Waiter, 1400}, {Role::Runner, 1200}, {Role::Bartender, 800}};
        for (std::size_t r = 0; r < rules.size(); ++r)
            o.fired_rules[r].assign(rules[r].rules.size(), 352 + i);
        o.idle_alerts[static_cast<std::size_t>(TaskType::SEAT)] = 2;
        o.lost_points.causes[static_cast<std::size_t>(LossCause::TableWalkouts)] = {4, 378.5};
        o.lost_points.causes[static_cast<std::size_t>(LossCause::DoorWalkouts)] = {2, 90.0};
        o.lost_points.causes[static_cast<std::size_t>(LossCause::LateFood)] = {9, 1210.0};
        outcomes.push_back(o);
    }
    return rule_lab::make_trial(rules, 5000, outcomes);
}

// The results of two trials side by side, with six rules a role on one side and rules marked
// as changed: no text runs into another or out of its column, every text is at least the size
// a 1280 x 720 window shows at 12 pixels, and no figure totals the forty services among the
// figures per service.
TEST_F(RuleLabFrameTest, ResultsSideBySideKeepEveryTextApartReadableAndPerService) {
    const RuleSets before = default_rule_sets();
    const RuleSets after = preset("long");
    rule_lab::session().show(busy_trial(before, 2500, 0));
    rule_lab::session().show(busy_trial(after, 3100, 35));
    RuleLabPanel panel;
    panel.win_score = 5000;
    panel.load(font, PlaySettings());
    RuleSets rules = after;
    RuleLabPanel::Note note;
    panel.try_rules(rules, note);
    panel.update(Frame{}, rules, note);
    ASSERT_EQ(panel.state(), RuleLabPanel::State::Showing);
    const ScreenParts& parts = panel.parts();
    for (const std::string& problem : layout_problems(parts, {0.f, 0.f, 1920.f, 1080.f}))
        ADD_FAILURE() << problem;
    // The arrow after the wins line says which target's wins it counts.
    const auto shown = [&parts](const std::string& s) {
        return std::any_of(parts.texts.begin(), parts.texts.end(),
                           [&s](const sf::Text& t) { return t.getString().toAnsiString() == s; });
    };
    const std::string target = win_targets::at(static_cast<std::size_t>(win_targets::index_of_score(
                                                   PlaySettings::current().win_score)))
                                   .name;
    EXPECT_TRUE(shown("+35 " + target)) << target;
    for (const sf::Text& t : parts.texts) {
        const std::string s = t.getString().toAnsiString();
        EXPECT_GE(t.getCharacterSize(), kLeastTextSize) << s;
        // 40 services of 4 table walkouts, or 352 tasks of a rule: totals the screen never shows.
        EXPECT_EQ(s.find(" 160 "), std::string::npos) << s;
        EXPECT_EQ(s.find("14080"), std::string::npos) << s;
    }
}

}  // namespace
