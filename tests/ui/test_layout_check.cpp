/*
 * Runs layout_problems() over a ScreenParts and compares the sentences it returns with an expected
 * list. One table drives the test: each case draws its own parts on top of a shared base screen,
 * and the lists must be equal, so an extra report fails as surely as a missing one.
 */
#include "game/ui/layout_check.h"

#include "tests/support/font_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LayoutCheckTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        // Set once here, before any text is added: the loop below clears the parts for each case
        // and relies on the font still being there.
        parts.font = &font;
    }
    ScreenParts parts;
};

// Each case builds on a 600 x 400 panel with a button at (400, 300, 160, 50).
TEST_F(LayoutCheckTest, NamesOverlapsSpillsAndPartsOutsideThePanel) {
    const sf::FloatRect panel(0, 0, 600, 400);
    const sf::Color ink = sf::Color::White;
    struct Case {
        const char* what;
        void (*build)(ScreenParts&, const sf::Color&);
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"a clean screen", [](ScreenParts&, const sf::Color&) {}, {}},
        {"two lines that run together",
         [](ScreenParts& p, const sf::Color& c) {
             p.text("Served 25", 20, 20, 20, c);
             p.text("walkouts 9", 20, 30, 20, c);
         },
         {"'Served 25' runs into 'walkouts 9'"}},
        {"a line past the right edge",
         [](ScreenParts& p, const sf::Color& c) {
             p.text("a sentence far too long for the panel", 300, 20, 20, c);
         },
         {"'a sentence far too long for the panel' leaves the panel"}},
        {"a label wider than its button",
         [](ScreenParts& p, const sf::Color& c) {
             // The box ends at 20 + 120 = 140 and the label starts at 30, which leaves 110 units
             // for fifteen characters at size 20.
             p.rect(20, 300, 120, 50, sf::Color(67, 160, 71));
             p.text("Try these rules", 30, 312, 20, c);
         },
         {"'Try these rules' spills out of its box"}},
        {"a box below the panel",
         [](ScreenParts& p, const sf::Color& c) { p.rect(20, 380, 100, 40, c); },
         {"box 2 leaves the panel"}},
        {"an empty text anywhere",
         [](ScreenParts& p, const sf::Color& c) { p.text("", 420, 310, 20, c); },
         {}},
        {"lines a step apart",
         [](ScreenParts& p, const sf::Color& c) {
             p.text("Greet 14.9 s", 20, 20, 15, c);
             p.text("Seat 31.5 s", 20, 39, 15, c);
         },
         {}},
    };
    for (const Case& c : cases) {
        parts.clear();
        // The background is box 0 and the button box 1, so a box drawn by a case is reported as
        // box 2.
        parts.rect(0, 0, 600, 400, sf::Color(38, 50, 56));
        parts.rect(400, 300, 160, 50, sf::Color(84, 110, 122));
        parts.text("Close", 440, 312, 20, ink);
        c.build(parts, ink);
        EXPECT_EQ(layout_problems(parts, panel), c.problems) << c.what;
    }
}

}  // namespace
