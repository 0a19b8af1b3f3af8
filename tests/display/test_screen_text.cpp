/*
 * Checks how text is made and placed for the screen. Ink seldom starts exactly at a text's own
 * position, so the placing tests read getGlobalBounds back after a helper has moved the text. The
 * helpers differ in what they fix: the middle across, the ink's top, its middle both ways, or a
 * fit inside a padded box.
 */
#include "game/display/screen_text.h"

#include "tests/support/font_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ScreenTextTest = FontTest;

TEST_F(ScreenTextTest, ReadsUtf8AndCarriesItsStyle) {
    const sf::Text t = screen_text(font, "caf\xc3\xa9 12:00", 20, sf::Color(1, 2, 3), true);
    // The string has 11 bytes: three letters, two bytes for the accented one, a space and five for
    // the time.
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
        // Only the horizontal middle follows the ink; the given y becomes the text's position as
        // it is.
        centre_text_on(t, 400.f, 30.f);
        const sf::FloatRect ink = t.getGlobalBounds();
        EXPECT_NEAR(ink.left + ink.width / 2.f, 400.f, 0.01f) << s;
        EXPECT_FLOAT_EQ(t.getPosition().y, 30.f) << s;
    }
}

// Titles go by their ink's top, floating notes by their ink's middle both ways.
TEST_F(ScreenTextTest, CentresTheInkBelowALineAndOnAPoint) {
    for (const char* s : {"Paused", "gjpq", "Rules updated. Service resumes."}) {
        sf::Text title = screen_text(font, s, 40, sf::Color::White, true);
        // Here 341 is where the ink itself must begin, unlike the y given to centre_text_on.
        centre_ink_below(title, 960.f, 341.f);
        const sf::FloatRect t = title.getGlobalBounds();
        EXPECT_NEAR(t.left + t.width / 2.f, 960.f, 0.01f) << s;
        EXPECT_NEAR(t.top, 341.f, 0.01f) << s;
        sf::Text note = screen_text(font, s, 26, sf::Color::White);
        centre_ink_on(note, {960.f, 150.f});
        const sf::FloatRect n = note.getGlobalBounds();
        EXPECT_NEAR(n.left + n.width / 2.f, 960.f, 0.01f) << s;
        EXPECT_NEAR(n.top + n.height / 2.f, 150.f, 0.01f) << s;
    }
}

// A label keeps its size while it leaves the padding free on both sides; a longer one is set
// smaller until it does, never below the smallest size; either way its ink sits in the middle.
TEST_F(ScreenTextTest, AButtonLabelFitsInsideItsPadding) {
    constexpr float kPadding = 8.f;
    const struct {
        const char* label;
        float width;
        unsigned size;
        bool shrinks;
    } cases[] = {
        {"Copy", 80.f, 20, false},
        {"START SERVICE (locks rules)", 400.f, 22, false},
        {"RESUME SERVICE (apply rules)", 400.f, 22, true},
        {"Paste", 70.f, 20, true},
        {"A label far too long for any button of this width", 60.f, 22, true},
    };
    for (const auto& c : cases) {
        sf::Text t = screen_text(font, c.label, c.size, sf::Color::White, true);
        const sf::FloatRect box(1000.f, 900.f, c.width, 60.f);
        centre_label_in(t, box, kPadding);
        // The room for the ink is the width less the padding on both sides: 80 leaves 64 for
        // "Copy", which keeps its size, and 70 leaves 54 for "Paste", which does not.
        EXPECT_EQ(t.getCharacterSize() < c.size, c.shrinks) << c.label;
        const sf::FloatRect ink = t.getGlobalBounds();
        // Half a pixel of slack, since a position rounded to whole pixels can move the ink that
        // far off the middle.
        EXPECT_NEAR(ink.left + ink.width / 2.f, box.left + box.width / 2.f, 0.5f) << c.label;
        EXPECT_NEAR(ink.top + ink.height / 2.f, box.top + box.height / 2.f, 0.5f) << c.label;
        EXPECT_EQ(t.getPosition().x, std::round(t.getPosition().x)) << "whole pixels";
        // At the smallest size a label may still be too wide, so the padding is checked only above
        // it; the other branch makes sure the size went no lower.
        if (t.getCharacterSize() > kSmallestLabel) {
            EXPECT_GE(ink.left, box.left + kPadding - 0.5f) << c.label;
            EXPECT_LE(ink.left + ink.width, box.left + box.width - kPadding + 0.5f) << c.label;
        } else {
            EXPECT_EQ(t.getCharacterSize(), kSmallestLabel) << c.label;
        }
    }
}

}  // namespace
