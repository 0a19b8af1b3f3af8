/*
 * Checks JSON text in memory: reading it, looking into the parsed tree and writing it again. A
 * table of documents goes through read_error, which turns a thrown ParseError into its message, so
 * acceptance and refusal both become a string comparison. Later tests open the tree that
 * parse_document returns, then hold quote and num to exact text or feed their output back to the
 * reader, since what the writer produces must be text the reader takes.
 */
#include "game/save/json.h"
#include "tests/support/strict_utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using namespace json;

// The outcome of reading `text` as a whole document: "" when it reads, else the error message.
std::string read_error(const std::string& text) {
    try {
        parse_document(text);
        return "";
    } catch (const ParseError& e) {
        return e.message;
    }
}

// The count must not be negative: the cast would turn -1 into a huge length and the string
// constructor would throw. nested(2, "1") gives "[[1]]".
std::string nested(int arrays, const std::string& inner) {
    return std::string(static_cast<std::size_t>(arrays), '[') + inner +
           std::string(static_cast<std::size_t>(arrays), ']');
}

struct ReadCase {
    const char* what;
    std::string text;
    std::string error;  // "" = the document reads
};

// Offsets count bytes from 0. A broken literal is reported where it starts ("tru" at 0), a bad
// number where its text ends ("[1e999]" at 6, the closing bracket). Depth counts values, so a
// number inside 32 arrays is level 33 and refused, while 31 arrays around "[]" reach 32 and read.
// With an object inside 31 arrays, offset 36 is the space right after the colon: the depth is
// checked before white space is skipped.
const ReadCase kReadCases[] = {
    {"empty file", "", "unexpected end at offset 0"},
    {"only white space", " \t\r\n\v\f", "unexpected end at offset 6"},
    {"byte-order mark", "\xEF\xBB\xBF{}", "unexpected character at offset 0"},
    {"non-breaking space is no white space", "\xA0{}", "unexpected character at offset 0"},
    {"every white-space byte around values", "\v\f{ \"a\" :\t[ 1 ,\r2 ] }\n", ""},
    {"comma before closing brace", "{\"a\":1,}", "expected string at offset 7"},
    {"comma before closing bracket", "[1,]", "unexpected character at offset 3"},
    {"missing comma between members", "{\"a\":1 \"b\":2}", "expected '}' at offset 7"},
    {"missing comma between items", "[1 2]", "expected ']' at offset 3"},
    {"missing colon", "{\"a\" 1}", "expected ':' at offset 5"},
    {"unquoted key", "{a:1}", "expected string at offset 1"},
    {"object cut short", "{\"a\":", "unexpected end at offset 5"},
    {"array cut short", "[1,", "unexpected end at offset 3"},
    {"object cut before brace", "{\"a\":1", "expected '}' at offset 6"},
    {"trailing text", "{\"a\":1}x", "trailing characters at offset 7"},
    {"trailing white space", "{\"a\":1} \r\n\t\n", ""},
    {"second document", "{} {}", "trailing characters at offset 3"},
    {"literal prefix only", "truex", "trailing characters at offset 4"},
    {"broken literal", "tru", "unexpected character at offset 0"},
    {"literals", "[true,false,null]", ""},
    {"unterminated string", "\"abc", "unterminated string at offset 4"},
    {"unterminated escape", "\"ab\\", "unterminated escape at offset 4"},
    {"unknown escape", "\"a\\x\"", "bad escape at offset 4"},
    {"short \\u escape", "\"\\u00\"", "bad \\u escape at offset 3"},
    {"raw control bytes in strings", "\"a\tb\nc\x01\"", ""},
    {"plus sign", "+5", ""},
    {"leading point", ".5", ""},
    {"trailing point", "5.", ""},
    {"leading zeros", "007", ""},
    {"capital exponent", "1E3", ""},
    {"lone minus", "-", "bad number at offset 1"},
    {"exponent without digits", "1e", "bad number at offset 2"},
    {"two points", "1.2.3", "bad number at offset 5"},
    {"double minus", "--1", "bad number at offset 3"},
    {"overflowing exponent", "[1e999]", "bad number at offset 6"},
    {"overflowing negative", "-1e309", "bad number at offset 6"},
    {"largest double", "1.7976931348623157e308", ""},
    {"underflow reads as a tiny number", "1e-400", ""},
    {"NaN", "NaN", "unexpected character at offset 0"},
    {"Infinity", "Infinity", "unexpected character at offset 0"},
    {"hexadecimal stops after the 0", "0x10", "trailing characters at offset 1"},
    {"32 arrays around an empty one", nested(31, "[]"), ""},
    {"31 arrays around a number", nested(31, "1"), ""},
    {"32 arrays around a number", nested(32, "1"), "nested too deeply at offset 32"},
    {"33 nested empty arrays", nested(33, ""), "nested too deeply at offset 32"},
    {"too deep names where the value starts", nested(31, "{\"a\": 1}"),
     "nested too deeply at offset 36"},
    {"deep objects", std::string(40, '{'), "expected string at offset 1"},
    {"thousands of brackets", std::string(100000, '['), "nested too deeply at offset 32"},
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside ReadCase;
// without it a failure would print the struct's raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class JsonRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonRead, AcceptsOrRejectsWithMessageAndOffset) {
    EXPECT_EQ(read_error(GetParam().text), GetParam().error) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonRead, ::testing::ValuesIn(kReadCases));

TEST(JsonValues, LastOfEqualKeysWins) {
    const Json v = parse_document("{\"k\":1,\"k\":2}");
    ASSERT_EQ(v.members.size(), 1u);
    EXPECT_EQ(v.members.at("k").number, 2);
}

TEST(JsonValues, TreeHoldsKindsAndValues) {
    const Json v =
        parse_document(" {\"a\": [true, null, -2.5e1, \"x\"], \"b\": {}, \"c\": false} ");
    ASSERT_TRUE(v.is(Json::Object));
    const Json& a = *v.member("a");
    ASSERT_EQ(a.items.size(), 4u);
    EXPECT_TRUE(a.items[0].is(Json::Boolean) && a.items[0].boolean);
    EXPECT_TRUE(a.items[1].is(Json::Null));
    EXPECT_EQ(a.items[2].number, -25);
    EXPECT_EQ(a.items[3].text, "x");
    EXPECT_TRUE(v.member("b")->is(Json::Object) && v.member("b")->members.empty());
    EXPECT_TRUE(v.member("c")->is(Json::Boolean) && !v.member("c")->boolean);
    EXPECT_EQ(v.member("missing"), nullptr);
    EXPECT_EQ(a.member("a"), nullptr) << "an array has no members";
}

TEST(JsonValues, NumbersReadAsTheirValue) {
    EXPECT_EQ(parse_document("+5").number, 5);
    EXPECT_EQ(parse_document(".5").number, 0.5);
    EXPECT_EQ(parse_document("007").number, 7);
    EXPECT_EQ(parse_document("1E3").number, 1000);
}

TEST(JsonValues, EscapesDecodeAndUnicodeKeepsOnlySevenBits) {
    const struct {
        const char* literal;
        const char* text;
    } cases[] = {
        {R"("\"\/\\\b\f\n\r\t")", "\"/\\\b\f\n\r\t"},
        {R"("\u0041")", "A"},
        {R"("\u007f\u007F")", "\x7f\x7f"},
        {R"("\u00e9")", "?"},
        {R"("\u0000")", "?"},
        {R"("\ud83d\ude00")", "??"},
        {R"("\uzzzz")", "?"},
        {R"("\u4xyz")", "\x04"},
        {R"("\u41xyz")", "Az"},
        {"\"caf\xC3\xA9\"", "caf\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_document(c.literal).text, c.text) << c.literal;
}

TEST(JsonWrite, QuoteEscapesOnlyQuoteAndBackslashAndBlanksControlBytes) {
    EXPECT_EQ(quote("a\"b\\c\t"), "\"a\\\"b\\\\c \"");
    // The explicit length 5 keeps the zero byte, where a plain literal would end at "x". Three
    // control bytes become three spaces, one for one.
    EXPECT_EQ(quote(std::string("x\0y\n\x1f", 5)), "\"x y  \"");
    EXPECT_EQ(quote("caf\xC3\xA9/\x7f"), "\"caf\xC3\xA9/\x7f\"");
    EXPECT_EQ(quote(""), "\"\"");
}

TEST(JsonWrite, QuotedTextReadsBack) {
    const std::string text = "He said \"hi\" \\ bye \xF0\x9F\x8D\xB7";
    EXPECT_EQ(parse_document(quote(text)).text, text);
}

// A damaged file may hold any bytes; written back, they must not make a file other UTF-8
// readers refuse. What is no character becomes '?', as the reader's \u escapes do.
TEST(JsonWrite, QuoteWritesOnlyUtf8) {
    // Replacement goes byte by byte: E2 82 without its third byte gives two '?', and the complete
    // E2 82 AC after it is kept. A quote following a bad byte still has to be escaped, or it would
    // end the string early.
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"a\xE2\x82\xAC\xF0\x9F\x8D\xB7", "\"a\xE2\x82\xAC\xF0\x9F\x8D\xB7\""},
        {"\xE2\x82", "\"??\""},                          // cut short
        {"x\xFFy", "\"x?y\""},                           // a byte no UTF-8 has
        {"\xC0\xAF", "\"??\""},                          // an overlong slash
        {"\xED\xA0\x80", "\"???\""},                     // a surrogate
        {"\x80\"", "\"?\\\"\""},                         // a stray continuation, then a quote
        {"\xE2\x82\xE2\x82\xAC", "\"??\xE2\x82\xAC\""},  // resumes at the next character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quote(c.in), c.out);
        EXPECT_TRUE(is_strict_utf8(quote(c.in)));
    }
}

TEST(JsonWrite, NumberTextHasNoDecimalsOnlyNearWholeNumbers) {
    // The tolerance shown here lies between 1e-7 and 1e-5: 3 - 1e-7 counts as whole and gives "3",
    // while 2.00001 takes two decimals and gives "2.00". Likewise 0.999 is too far from 1 and
    // rounds to "1.00".
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3, "3"},        {2.5, "2.50"},   {7.25, "7.25"},     {3 - 1e-7, "3"},  {-1e-7, "-0"},
        {0.999, "1.00"}, {-4.5, "-4.50"}, {312.5f, "312.50"}, {1e6, "1000000"}, {2.00001, "2.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(num(c.value), c.text) << c.value;
}

TEST(JsonWrite, LargeNumbersAreWrittenInFull) {
    // Without an exponent 1e300 takes 301 digits, and text cut short would read back as another
    // number.
    EXPECT_EQ(parse_document(num(1e300)).number, 1e300);
    EXPECT_EQ(parse_document(num(-3.4e38)).number, -3.4e38);
}

TEST(JsonWrite, NumberTextOfNoNumberStaysReadable) {
    // The reader refuses NaN and Infinity by name, so num must put some other readable text in
    // their place, or one bad value would make the whole saved document unreadable.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_EQ(read_error(num(bad)), "") << num(bad);
    }
}

}  // namespace
