#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The save files' own small JSON dialect. The reader decides which hand-edited files load, so it
// is strict where a mistake would lose data and loose where a player's typing is harmless
// (numbers such as +5, .5 or 007). It works on bytes: UTF-8 passes through untouched.

namespace json {

// One value of a parsed tree; only the slot that matches `kind` is meaningful.
struct Json {
    enum Kind : std::int32_t {
        Null = 0,
        Boolean = 1,
        Number = 2,
        String = 3,
        Array = 4,
        Object = 5
    };

    std::int32_t kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    bool is(Kind k) const { return kind == k; }
    // The member under `key`, or null when this is no object or has no such member.
    const Json* member(const std::string& key) const;
};

// What went wrong and where; the loaders turn it into one log warning.
class ParseError {
public:
    explicit ParseError(std::string text) : message(std::move(text)) {}
    std::string message;
};

// One read over a whole document. Recursion is bounded by kMaxDepth, so a hostile file cannot
// exhaust the stack.
struct Parser {
    static constexpr int kMaxDepth = 32;

    explicit Parser(const std::string& text) : input(text) {}

    Json value();
    std::string string();
    void expect(char c);
    [[noreturn]] void fail(const std::string& message) const;

    const std::string& input;
    std::uint64_t pos = 0;
    int depth = 0;

private:
    void skip_space();
    bool at_end() const { return pos >= input.size(); }
    unsigned char peek() const { return static_cast<unsigned char>(input[pos]); }
    Json object();
    Json array();
    Json number();
    bool literal(Json& out);
    char escape();
    char unicode_escape();
};

// The whole document as one value, with nothing but white space behind it.
Json parse_document(const std::string& text);

// `s` as a string literal: control bytes become spaces, quote and backslash are escaped, and a
// byte that belongs to no UTF-8 character becomes '?', as a \u escape the reader cannot keep does.
std::string quote(const std::string& s);

// A number as the save files store it: no decimals when within 1e-6 of a whole number, else two.
std::string num(double x);

}  // namespace json
