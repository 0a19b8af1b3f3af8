/*
 * Checks the two halves of a clickable button: HitTarget, which decides whether a point lies in
 * its box, and add_panel_button(), which draws a box and a label into a ScreenParts and returns
 * the box. The returned rectangle must equal the drawn one, so that a target made from it covers
 * what the player sees.
 */
#include "game/ui/hit_target.h"
#include "game/ui/panel_button.h"
#include "game/ui/rule_editor_style.h"

#include "tests/support/font_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

enum class Part { Tab, Card };

TEST(HitTarget, TakesTheLeftAndTopEdgesButNotTheRightAndBottom) {
    // The box spans x 10 to 40 and y 20 to 60: (39.9, 59.9) is in, while x 40 or y 60 is out. Two
    // boxes that share an edge therefore never both claim a point on it.
    const HitTarget<Part> t{{10.f, 20.f, 30.f, 40.f}, Part::Card, 2};
    const struct {
        sf::Vector2f p;
        bool in;
    } cases[] = {
        {{25.f, 40.f}, true},  {{10.f, 20.f}, true},  {{39.9f, 59.9f}, true}, {{40.f, 30.f}, false},
        {{20.f, 60.f}, false}, {{9.9f, 30.f}, false}, {{20.f, 19.9f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(t.contains(c.p), c.in) << c.p.x << "," << c.p.y;
}

class PanelButtonTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        parts.font = &font;
    }
    ScreenParts parts;
};

TEST_F(PanelButtonTest, ItsBoxIsItsTargetAndItsLabelSitsInTheMiddle) {
    using namespace rule_editor;
    const struct {
        PanelButton button;
        sf::Color fill;
        unsigned size;
    } cases[] = {
        {{{100.f, 900.f, 240.f, 56.f}, "Copy", false, false}, kBtn, 20},
        {{{300.f, 120.f, 420.f, 60.f}, "Apply these edits", true, false}, kPrimary, 22},
        {{{0.f, 0.f, 180.f, 40.f}, "Close", false, true}, lighter(kBtn), 20},
    };
    for (const auto& c : cases) {
        parts.clear();
        const sf::FloatRect& b = c.button.box;
        EXPECT_EQ(add_panel_button(parts, c.button), b) << c.button.label;
        ASSERT_EQ(parts.rects.size(), 1u);
        ASSERT_EQ(parts.texts.size(), 1u);
        const sf::RectangleShape& box = parts.rects[0];
        EXPECT_EQ(sf::FloatRect(box.getPosition(), box.getSize()), b) << c.button.label;
        EXPECT_EQ(box.getFillColor(), c.fill) << c.button.label;
        EXPECT_EQ(box.getOutlineThickness(), c.button.focused ? 3.f : 0.f);
        const sf::Text& label = parts.texts[0];
        EXPECT_EQ(label.getCharacterSize(), c.size);
        EXPECT_EQ(label.getStyle() == sf::Text::Bold, c.button.primary);
        // The drawn glyphs are measured, not the text's position, because SFML places glyphs at an
        // offset from that origin.
        const sf::FloatRect ink = label.getGlobalBounds();
        EXPECT_NEAR(ink.left + ink.width / 2, b.left + b.width / 2, 0.5f) << c.button.label;
        EXPECT_NEAR(ink.top + ink.height / 2, b.top + b.height / 2, 0.5f) << c.button.label;
    }
}

}  // namespace
