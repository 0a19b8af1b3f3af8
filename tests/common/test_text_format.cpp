/*
 * Pins down word_wrap in two ways: a table of small texts settles each rule on breaks and spaces,
 * and one long paragraph checks that no word is lost and no line closes early. Width is counted in
 * characters, and a line of exactly that width still fits.
 */
#include "game/common/text_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WordWrap, SettlesLineBreaksLongWordsEmptyTextsAndSpaces) {
    struct Case {
        const char* text;
        std::size_t width;
        std::vector<std::string> lines;
        const char* why;
    };
    const Case cases[] = {
        {"aa bb cc", 5, {"aa bb", "cc"}, "lines filled up to the width"},
        {"aa bb cc", 8, {"aa bb cc"}, "an exact fit stays on one line"},
        {"aaa bbb", 6, {"aaa", "bbb"}, "one character over breaks"},
        {"abcdefgh ij", 4, {"abcdefgh", "ij"}, "an overlong word keeps a line of its own"},
        {"a verylongword b", 5, {"a", "verylongword", "b"}, "and the words after it go on"},
        {"a\n\nb", 10, {"a", "", "b"}, "an empty paragraph is an empty line"},
        {"a\n", 10, {"a", ""}, "a closing line feed starts one more line"},
        {"one two\nthree", 20, {"one two", "three"}, "a line feed breaks however short"},
        {"", 10, {}, "an empty text has no lines"},
        {"a  b", 10, {"a  b"}, "a double space inside a line is kept"},
        {"aa  bb", 3, {"aa", "bb"}, "the spaces where a line breaks go"},
        {"aa bb ", 10, {"aa bb"}, "trailing spaces go"},
        {"aa bb   \ncc", 10, {"aa bb", "cc"}, "and those before a line feed"},
        {"   ", 10, {""}, "a paragraph of spaces is an empty line"},
        {"  aa bb", 5, {"  aa", "bb"}, "an indent stays on the first line only"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(word_wrap(c.text, c.width), c.lines) << '"' << c.text << "\": " << c.why;
}

TEST(WordWrap, ALongParagraphKeepsEveryWordInOrderAndEachLineFull) {
    std::string paragraph;
    for (int i = 0; paragraph.size() < 300; ++i) {
        if (!paragraph.empty()) paragraph += " ";
        // Length repeats every 7 words and letter every 26, so no two words here are alike and a
        // dropped or swapped one shows in the joined text.
        paragraph += std::string(1 + i % 7, static_cast<char>('a' + i % 26));
    }
    const std::vector<std::string> lines = word_wrap(paragraph, 140);
    // Two full lines and the space between them hold at most 281 characters, fewer than the 300 or
    // more built above.
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 140u);
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, paragraph);
    // The last line may be short and is left out. For the others, a space and the next line's
    // first word must overshoot 140; if that line is a single word, find gives npos and substr
    // takes it whole.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string next_word = lines[i + 1].substr(0, lines[i + 1].find(' '));
        EXPECT_GT(lines[i].size() + 1 + next_word.size(), 140u) << "line " << i << " closed early";
    }
}

}  // namespace
