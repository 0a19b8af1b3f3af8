/*
 * Checks where the rule editor draws its parts, in which colours and with which words. A test
 * changes the rules, the mode or the focus, has the panel lay itself out with build(), or with
 * load() which does so too, and then searches panel.rects, panel.texts and panel.hits for the
 * result. Positions are mostly compared exactly, so moving a part by one unit means changing the
 * numbers here. Rows start at y = 322, 91 apart and 82 tall, which the sums in the tests spell
 * out.
 */
#include "tests/ui/test_rule_editor_fixture.h"

#include "game/common/text_format.h"
#include "game/common/text_size.h"
#include "game/common/win_targets.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/layout_check.h"
#include "game/ui/rule_editor_style.h"

using P = RuleEditorPanel;

namespace {

bool same(const sf::Color& a, const sf::Color& b) { return a == b; }

// Finds a box by its exact place and size; whole-number coordinates make comparing floats for
// equality reliable. Null means that no such box was drawn. The pointer leads into panel.rects, so
// look the box up again after each build().
const sf::RectangleShape* rect_at(const P& panel, float x, float y, float w, float h) {
    for (const auto& r : panel.rects) {
        if (r.getPosition() == sf::Vector2f(x, y) && r.getSize() == sf::Vector2f(w, h)) return &r;
    }
    return nullptr;
}

}  // namespace

TEST_F(RuleEditorTest, SixRulesReachDownTo859AndDisableAddRule) {
    fill_host(6);
    panel.build();
    // The sixth row starts at 322 + 455 = 777 and is 82 tall, so it ends at 859, above the buttons
    // at 900.
    const auto* last = rect_at(panel, 50, 322 + 91 * 5, 1350, 82);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getPosition().y + last->getSize().y, 859.f);
    const auto* add = rect_at(panel, 50, 900, 240, 60);
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(same(add->getFillColor(), sf::Color(96, 110, 118)));
    ASSERT_NE(text("Add rule"), nullptr);
    EXPECT_TRUE(same(text("Add rule")->getFillColor(), sf::Color(176, 190, 197)));
    EXPECT_NE(text("6 enabled rules -> staff think +1.1 s before each task  (first 2 free; 3: "
                   "+0.2 s, 4: +0.45 s, 5: +0.75 s, 6: +1.1 s)"),
              nullptr);
}

TEST_F(RuleEditorTest, ADisabledRuleIsGreyWithItsKnobOnTheLeft) {
    set(Role::Host).rules[1].enabled = false;
    panel.build();
    const auto* row = rect_at(panel, 50, 322 + 91, 1350, 82);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(same(row->getFillColor(), sf::Color(236, 239, 241)));
    // The knob is 26 square and 28 below the row's top, which centres it: 28 + 26 + 28 = 82. Off
    // puts it at x = 103 and on at 131.
    EXPECT_NE(rect_at(panel, 103, 322 + 91 + 28, 26, 26), nullptr);
    EXPECT_NE(rect_at(panel, 131, 322 + 28, 26, 26), nullptr) << "the enabled first rule";
    EXPECT_TRUE(same(text("Seat group")->getFillColor(), sf::Color(120, 144, 156)));
}

TEST_F(RuleEditorTest, CrossRoleActionsShowTheNoteAndRiseTenUnits) {
    set(Role::Host).rules[1] = Rule::make("any_task", TaskType::RESET, true);
    panel.build();
    ASSERT_NE(text("Reset table"), nullptr);
    // An action normally sits 28 below the row's top. Here it sits at 18 to leave room for the
    // note, so y is 431 instead of 441.
    EXPECT_EQ(text("Reset table")->getPosition(), sf::Vector2f(1072, 322 + 91 + 18));
    ASSERT_NE(text("x1.5 outside role"), nullptr);
    EXPECT_EQ(text("Greet")->getPosition(), sf::Vector2f(1072, 322 + 28));
}

TEST_F(RuleEditorTest, AnInvalidSetIsMarkedOnItsTabFromAnyTab) {
    set(Role::Host).rules.push_back(Rule::make("drink_order", TaskType::GREET, true));
    // Shows the Runner's tab, so the mark on the Host's has to come from checking a set that is
    // not being edited.
    panel.set_role(2);
    panel.build();
    ASSERT_NE(text("Host  (!)"), nullptr);
    EXPECT_TRUE(same(text("Host  (!)")->getFillColor(), sf::Color(255, 205, 210)));
    EXPECT_NE(text("Runner"), nullptr);

    panel.set_role(0);
    panel.build();
    const auto* bad = rect_at(panel, 50, 322 + 91 * 2, 1350, 82);
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(same(bad->getOutlineColor(), sf::Color(229, 57, 53)));
    EXPECT_NE(text("! cannot pair with Greet"), nullptr);
}

TEST_F(RuleEditorTest, TheTipShowsOnlyOverTheHouseDefaultsBeforeService) {
    const auto tip_shown = [this] { return rect_at(panel, 50, 238, 1350, 52) != nullptr; };
    EXPECT_TRUE(tip_shown());
    // Wrapping at 120 characters gives the line breaks expected on the panel; the second line then
    // sits 22 below the first, at y = 263.
    const auto lines = word_wrap(
        "Tip: the house default rules usually lose. Reorder them, add an idle helper for each "
        "role or a Complainer check, and keep lists short: every rule past 2 makes staff slower "
        "to decide.",
        120);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_NE(text(lines[1]), nullptr);
    EXPECT_EQ(text(lines[1])->getPosition(), sf::Vector2f(66, 241 + 22));

    panel.step_value(0, 1);
    panel.build();
    EXPECT_FALSE(tip_shown());

    // With the defaults back, only the mode is left to hide the tip.
    RuleBook::current() = default_rule_sets();
    panel.load(font, P::MidRun, play);
    EXPECT_FALSE(tip_shown());
}

TEST_F(RuleEditorTest, MidRunSidePanelListsFiredRulesOrSaysNoneYet) {
    panel.load(font, P::MidRun, play);
    panel.evidence = "Served 3 groups, 1 walkout";
    panel.build();
    ASSERT_FALSE(panel.texts.empty());
    EXPECT_NE(text("Host rules fired so far:"), nullptr);
    ASSERT_NE(text("none yet"), nullptr);
    // The fourth line of the panel: lines are 23 apart from 206, so y = 275.
    EXPECT_EQ(text("none yet")->getPosition(), sf::Vector2f(1446, 206 + 23 * 3));
    EXPECT_NE(text("RESUME SERVICE (apply rules)"), nullptr);
    EXPECT_EQ(text("Back"), nullptr);

    panel.fired[0]["Group waiting at door -> Greet"] = 4;
    panel.build();
    EXPECT_EQ(text("none yet"), nullptr);
    EXPECT_NE(text("Group waiting at door -> Greet x4"), nullptr);
}

// Each footer button's label keeps clear of its box's edges, before service and mid-run, where
// the start button says it resumes and applies the rules.
TEST_F(RuleEditorTest, FooterLabelsKeepClearOfTheirButtonsEdges) {
    for (const P::Mode mode : {P::BeforeService, P::MidRun}) {
        panel.load(font, mode, play);
        panel.build();
        int labels = 0;
        for (const auto& hit : panel.hits) {
            if (hit.kind != P::Hit::Footer) continue;
            for (const sf::Text& t : panel.texts) {
                // The drawn glyphs, not getPosition(), which SFML keeps apart from where the ink
                // begins. A text belongs to a button when the middle of its ink lies in the
                // button's box.
                const sf::FloatRect ink = t.getGlobalBounds();
                const sf::Vector2f middle(ink.left + ink.width / 2.f, ink.top + ink.height / 2.f);
                if (!hit.box.contains(middle)) continue;
                ++labels;
                const std::string label = t.getString().toAnsiString();
                EXPECT_GE(ink.left, hit.box.left + rule_editor::kLabelPadding - 0.5f) << label;
                EXPECT_LE(ink.left + ink.width,
                          hit.box.left + hit.box.width - rule_editor::kLabelPadding + 0.5f)
                    << label;
            }
        }
        // Without this count the test would pass if no label were matched at all. Mid-run has no
        // Back button, hence three.
        EXPECT_EQ(labels, mode == P::MidRun ? 3 : 4);
    }
}

TEST_F(RuleEditorTest, AnEmptyListShowsTheHint) {
    set(Role::Host).rules.clear();
    panel.build();
    EXPECT_NE(text("No rules. This staff member will stay at their station. Press A / Insert "
                   "(pad Y) to add one."),
              nullptr);
    EXPECT_NE(text("0 rules . decide none"), nullptr);
}

TEST_F(RuleEditorTest, ValuesPrintWholeOrWithOneDecimalAndTheirUnit) {
    struct Case {
        const char* condition;
        float value;
        const char* text;
    };
    // Small errors must not show: -0.0004 prints as 0 without a minus sign and 4.0004 as 4. The
    // 3e9 case is past the 32-bit int limit of 2147483647, so formatting through such an int would
    // break it.
    const Case cases[] = {
        {"door_wait", 10, "10 s"},           {"door_wait", 2.5f, "2.5 s"},
        {"door_wait", -0.0004f, "0 s"},      {"near_me", 6, "6 tiles"},
        {"low_patience", 30, "30%"},         {"big_group", 4.0004f, "4 guests"},
        {"door_wait", 3e9f, "3000000000 s"},
    };
    for (const Case& c : cases) {
        set(Role::Host).rules[0] = Rule::make(c.condition, TaskType::GREET, true);
        set(Role::Host).rules[0].value = c.value;
        panel.build();
        const sf::Text* t = text(c.text);
        ASSERT_NE(t, nullptr) << c.text;
        const sf::FloatRect b = t->getGlobalBounds();
        EXPECT_NEAR(b.left + b.width / 2, 905.f, 1.f) << "centred on the value cell";
    }
}

// The strip warns by colour, and in bold once deciding takes 0.7 s or more (five enabled rules).
TEST_F(RuleEditorTest, TheDecisionStripColourFollowsTheDecisionTime) {
    struct Case {
        int enabled;
        sf::Color back, ink;
        bool bold;
    };
    // Four rules cost 0.45 s and stay under the 0.7 s mark; five cost 0.75 s and pass it.
    const Case cases[] = {
        {2, {232, 234, 246}, {40, 53, 147}, false},
        {4, {237, 231, 246}, {69, 39, 160}, false},
        {5, {255, 243, 224}, {191, 54, 12}, true},
    };
    for (const Case& c : cases) {
        fill_host(c.enabled);
        panel.build();
        const auto* strip = rect_at(panel, 50, 192, 1350, 38);
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(same(strip->getFillColor(), c.back)) << c.enabled;
        // Found by position, because the wording changes with the rule count. The loop variable
        // hides the text() lookup inside the loop.
        const sf::Text* t = nullptr;
        for (const auto& text : panel.texts) {
            if (text.getPosition() == sf::Vector2f(66, 201)) t = &text;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(same(t->getFillColor(), c.ink)) << c.enabled;
        EXPECT_EQ((t->getStyle() & sf::Text::Bold) != 0, c.bold) << c.enabled;
    }
}

TEST_F(RuleEditorTest, TheEditedTabTurnsYellowWhileTheTabStripHasTheFocus) {
    // A missing tab gives a transparent, zero-width outline, so the comparison fails instead of
    // reading through null.
    const auto outline = [this] {
        const auto* tab = rect_at(panel, 50, 92, 443, 84);
        return tab ? std::make_pair(tab->getOutlineColor(), tab->getOutlineThickness())
                   : std::make_pair(sf::Color::Transparent, 0.f);
    };
    EXPECT_EQ(outline(), std::make_pair(sf::Color::White, 3.f));
    panel.row = -1;
    panel.build();
    EXPECT_EQ(outline(), std::make_pair(sf::Color(255, 235, 59), 4.f));
    // The second tab starts at 50 + 443 + 16 = 509 and keeps its grey outline, as it is not the
    // one being edited.
    EXPECT_TRUE(same(rect_at(panel, 509, 92, 443, 84)->getOutlineColor(), sf::Color(69, 90, 100)));
}

// The notes before service name the win score in force, target and all.
TEST_F(RuleEditorTest, TheNotesNameTheWinScoreInForce) {
    // Joins the texts with spaces, so a sentence that the panel breaks over two lines can still be
    // found whole.
    const auto notes = [this] {
        std::string all;
        for (const auto& t : panel.texts) all += t.getString().toAnsiString() + " ";
        return all;
    };
    play.win_score = win_targets::at(1).score;
    panel.load(font, P::BeforeService, play);
    EXPECT_NE(notes().find("Win at " + win_targets::points_text(win_targets::at(1).score) +
                           " points (Standard)."),
              std::string::npos);
    // 400 is expected without a target's name in brackets. load() is called again because it is
    // what hands the settings to the panel.
    play.win_score = 400;
    panel.load(font, P::BeforeService, play);
    EXPECT_NE(notes().find("Win at 400 points."), std::string::npos);
}

// A long failure (a coach whose worker died, with its reason) over a mid-run panel full of fired
// rules: the message stands whole at the panel's foot, the panel's own text gives way above it,
// and nothing leaves the panel or runs into anything else, at a size read at 1280 x 720.
TEST_F(RuleEditorTest, ALongMessageStaysInsideTheSidePanelAndClearOfItsText) {
    panel.load(font, P::MidRun, PlaySettings{});
    panel.evidence =
        "Service paused at 04:10: score 1,250, 31 served, 4 walkouts, reputation 71. "
        "Changes apply when you resume.";
    // The number makes each label a separate key; equal labels would share one count.
    for (int i = 0; i < 20; ++i)
        panel.fired[0]["Group waiting at door for at least " + std::to_string(i) + " s -> Greet"] =
            100 + i;
    panel.message =
        "The coach stopped: a worker ended unexpectedly (it was killed by signal 9 while playing "
        "seed 17 of the search, after 41 services). Nothing was proposed and your rules are as "
        "they were. Try the coach again, or play the rules as they stand.";
    panel.message_is_error = true;
    panel.build();
    const sf::FloatRect side(1430.f, 192.f, 440.f, 684.f);
    ScreenParts parts;
    parts.rects.push_back(sf::RectangleShape({side.width, side.height}));
    parts.rects.back().setPosition(side.left, side.top);
    bool ends_message = false;
    for (const sf::Text& t : panel.texts) {
        const sf::Vector2f at = t.getPosition();
        if (at.x < side.left || at.y < side.top || at.y > side.top + side.height) continue;
        parts.texts.push_back(t);
        EXPECT_GE(t.getCharacterSize(), kLeastTextSize) << t.getString().toAnsiString();
        // Only the last word is looked for, since the message is split over several texts.
        ends_message =
            ends_message || t.getString().toAnsiString().find("stand.") != std::string::npos;
    }
    EXPECT_TRUE(ends_message) << "the message is shown to its end";
    // One failure per problem, so a single run lists them all.
    for (const std::string& problem : layout_problems(parts, side)) ADD_FAILURE() << problem;
}
