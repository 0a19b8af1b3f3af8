#include "game/display/screen_text.h"

#include "tests/support/font_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ScreenTextTest = FontTest;

TEST_F(ScreenTextTest, ReadsUtf8AndCarriesItsStyle) {
    const sf::Text t = screen_text(font, "caf\xc3\xa9 12:00", 20, sf::Color(1, 2, 3), true);
    EXPECT_EQ(t.getString().getSize(), 10u) << "the two bytes of the e with its accent are one";
    EXPECT_EQ(t.getString()[3], sf::Uint32(0xE9));
    EXPECT_EQ(t.getCharacterSize(), 20u);
    EXPECT_EQ(t.getFillColor(), sf::Color(1, 2, 3));
    EXPECT_EQ(t.getStyle(), sf::Uint32(sf::Text::Bold));
    EXPECT_EQ(screen_text(font, "x", 12, sf::Color::White).getStyle(),
              sf::Uint32(sf::Text::Regular));
}

TEST_F(ScreenTextTest, CentresTheInkWhateverItsSideBearing) {
    for (const char* s : {"W", "i", "Rule coach", "  lead"}) {
        sf::Text t = screen_text(font, s, 24, sf::Color::White);
        centre_text_on(t, 400.f, 30.f);
        const sf::FloatRect ink = t.getGlobalBounds();
        EXPECT_NEAR(ink.left + ink.width / 2.f, 400.f, 0.01f) << s;
        EXPECT_FLOAT_EQ(t.getPosition().y, 30.f) << s;
    }
}

}  // namespace
