#include "game/display/screen_parts.h"

#include "tests/support/font_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ScreenPartsTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        parts.font = &font;
    }
    std::vector<std::string> strings() const {
        std::vector<std::string> out;
        for (const sf::Text& t : parts.texts) out.push_back(t.getString().toAnsiString());
        return out;
    }
    ScreenParts parts;
};

// A paragraph takes a text a line, at whole pixels and one step apart, and says where the next
// line would go; a line feed starts a line, a word longer than the width stands alone, and an
// empty paragraph takes no room.
TEST_F(ScreenPartsTest, AParagraphIsOneTextALineOneStepApart) {
    const struct {
        const char* what;
        std::string text;
        std::size_t chars;
        std::vector<std::string> lines;
    } cases[] = {
        {"two lines",
         "Nothing is offered; your rules are unchanged.",
         24,
         {"Nothing is offered; your", "rules are unchanged."}},
        {"a line feed", "Served 3\nwalkouts 1", 40, {"Served 3", "walkouts 1"}},
        {"an overlong word",
         "see /a/rather/long/folder/name here",
         10,
         {"see", "/a/rather/long/folder/name", "here"}},
        {"empty", "", 40, {}},
    };
    for (const auto& c : cases) {
        parts.clear();
        const float next =
            parts.wrapped(c.text, c.chars, {50.4f, 100.f}, 32.f, 22, sf::Color::White);
        EXPECT_EQ(strings(), c.lines) << c.what;
        EXPECT_FLOAT_EQ(next, 100.f + 32.f * static_cast<float>(c.lines.size())) << c.what;
        for (std::size_t k = 0; k < parts.texts.size(); ++k) {
            EXPECT_EQ(parts.texts[k].getPosition(),
                      sf::Vector2f(50.f, 100.f + 32.f * static_cast<float>(k)))
                << c.what;
            EXPECT_EQ(parts.texts[k].getCharacterSize(), 22u);
        }
    }
}

}  // namespace
