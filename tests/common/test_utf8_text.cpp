#include "game/common/utf8_text.h"
#include "tests/support/strict_utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8CharLength, TellsWellFormedCharactersFromEverythingElse) {
    const struct {
        std::string text;
        std::size_t length;
    } cases[] = {
        {"a", 1},
        {"\xC3\xA9", 2},          // e acute
        {"\xE2\x82\xAC", 3},      // euro sign
        {"\xF0\x9F\x98\x80", 4},  // an emoji
        {"\xF4\x8F\xBF\xBF", 4},  // the last code point
        {"\xEF\xBF\xBF", 3},      // the last of the basic plane
        {"\x80", 0},              // a continuation byte alone
        {"\xE2\x82", 0},          // cut short
        {"\xE2\x82x", 0},         // interrupted
        {"\xC0\x80", 0},          // overlong NUL
        {"\xC1\xBF", 0},          // overlong
        {"\xE0\x80\x80", 0},      // overlong three bytes
        {"\xF0\x80\x80\x80", 0},  // overlong four bytes
        {"\xED\xA0\x80", 0},      // a surrogate
        {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
        {"\xF5\x80\x80\x80", 0},  // no such lead byte
        {"\xFF", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::char_length(c.text, 0), c.length) << testing::PrintToString(c.text);
        EXPECT_EQ(c.length == c.text.size() && c.length > 0,
                  is_strict_utf8(c.text) && !c.text.empty())
            << "agrees with the C library: " << testing::PrintToString(c.text);
    }
}

TEST(Utf8Cut, NeverEndsInsideACharacter) {
    const std::string euro = "\xE2\x82\xAC";
    const std::string face = "\xF0\x9F\x98\x80";
    const struct {
        std::string text;
        std::size_t max;
        std::string cut;
    } cases[] = {
        {"abcdef", 4, "abcd"},
        {"abc", 10, "abc"},
        {"a" + euro + euro, 4, "a" + euro},
        {"a" + euro + euro, 6, "a" + euro},
        {"a" + euro + euro, 7, "a" + euro + euro},
        {"\xC3\xA9\xC3\xA9", 3, "\xC3\xA9"},
        {face + face, 7, face},
        {"ab" + face, 5, "ab"},
        {euro, 2, ""},
        {"abc", 0, ""},
        // Bytes that are no character count one by one and are kept as they are.
        {"\xFF\xFE" + euro, 4, "\xFF\xFE"},
        {"x\x80y" + euro, 3, "x\x80y"},
        {"\xE2\x82" + euro + "z", 5, "\xE2\x82" + euro},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8::cut(c.text, c.max), c.cut)
            << testing::PrintToString(c.text) << " to " << c.max;
}

TEST(Utf8Repaired, ReplacesEachByteOfNoCharacter) {
    const struct {
        std::string text;
        std::string repaired;
    } cases[] = {
        {"plain", "plain"},      {"caf\xC3\xA9 \xF0\x9F\x8D\xB7", "caf\xC3\xA9 \xF0\x9F\x8D\xB7"},
        {"\xE2\x82", "??"},      {"a\xE2\x82\xAC\xE2", "a\xE2\x82\xAC?"},
        {"\xC0\x80", "??"},      {"\xED\xBF\xBF", "???"},
        {"\xF0\x9F\x98", "???"}, {"\xFFok", "?ok"},
    };
    for (const auto& c : cases) {
        const std::string out = utf8::repaired(c.text, '?');
        EXPECT_EQ(out, c.repaired) << testing::PrintToString(c.text);
        EXPECT_TRUE(is_strict_utf8(out));
    }
}

}  // namespace
