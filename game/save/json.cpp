#include "game/save/json.h"

#include "game/common/utf8_text.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t kHexDigits = 4;
constexpr int kHexBase = 16;
constexpr long kMaxAscii = 127;
constexpr char kUnknownChar = '?';
constexpr double kWholeTolerance = 1e-6;
constexpr char kNumberBytes[] = "+-.0123456789Ee";
// Bytes from here up belong to UTF-8 sequences: never white space, always copied unchanged.
constexpr unsigned char kFirstHighByte = 0x80;
// Bytes below this are control characters, which a written string never holds.
constexpr unsigned char kFirstPrintable = 0x20;

struct Literal {
    std::string_view text;
    json::Json::Kind kind;
    bool boolean;
};
// Tried in this order; only the literal's own bytes are compared.
constexpr Literal kLiterals[] = {{"true", json::Json::Boolean, true},
                                 {"false", json::Json::Boolean, false},
                                 {"null", json::Json::Null, false}};

bool is_space(unsigned char c) { return c < kFirstHighByte && std::isspace(c) != 0; }

bool is_number_byte(char c) { return c != '\0' && std::strchr(kNumberBytes, c) != nullptr; }

}  // namespace

namespace json {

const Json* Json::member(const std::string& key) const {
    if (kind != Object) return nullptr;
    const auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
}

void Parser::fail(const std::string& message) const {
    throw ParseError(message + " at offset " + std::to_string(pos));
}

void Parser::skip_space() {
    while (!at_end() && is_space(peek())) ++pos;
}

void Parser::expect(char c) {
    skip_space();
    if (at_end() || input[pos] != c) fail(std::string("expected '") + c + "'");
    ++pos;
}

Json Parser::value() {
    // Counted before the white space so the offset names where the too-deep value begins.
    if (++depth > kMaxDepth) fail("nested too deeply");
    skip_space();
    if (at_end()) fail("unexpected end");
    Json v;
    switch (input[pos]) {
        case '{':
            v = object();
            break;
        case '[':
            v = array();
            break;
        case '"':
            v.kind = Json::String;
            v.text = string();
            break;
        default:
            if (!literal(v)) v = number();
    }
    --depth;
    return v;
}

Json Parser::object() {
    Json v;
    v.kind = Json::Object;
    ++pos;
    skip_space();
    if (!at_end() && input[pos] == '}') {
        ++pos;
        return v;
    }
    for (;;) {
        skip_space();
        std::string key = string();
        expect(':');
        // Equal keys: the last one wins, as a player editing by hand would expect.
        v.members[key] = value();
        skip_space();
        if (!at_end() && input[pos] == ',') {
            ++pos;
            continue;
        }
        expect('}');
        return v;
    }
}

Json Parser::array() {
    Json v;
    v.kind = Json::Array;
    ++pos;
    skip_space();
    if (!at_end() && input[pos] == ']') {
        ++pos;
        return v;
    }
    for (;;) {
        v.items.push_back(value());
        skip_space();
        if (!at_end() && input[pos] == ',') {
            ++pos;
            continue;
        }
        expect(']');
        return v;
    }
}

bool Parser::literal(Json& out) {
    // Whatever follows the literal is the caller's to reject ("truex" fails on the x).
    for (const Literal& l : kLiterals) {
        if (input.compare(pos, l.text.size(), l.text) == 0) {
            out.kind = l.kind;
            out.boolean = l.boolean;
            pos += l.text.size();
            return true;
        }
    }
    return false;
}

Json Parser::number() {
    const std::uint64_t start = pos;
    while (!at_end() && is_number_byte(input[pos])) ++pos;
    if (pos == start) fail("unexpected character");
    // A copy, so strtod cannot read on past the run (it would take "0x10" as hexadecimal).
    const std::string run = input.substr(start, pos - start);
    char* end = nullptr;
    const double x = std::strtod(run.c_str(), &end);
    if (end != run.c_str() + run.size() || !std::isfinite(x) || std::fabs(x) > DBL_MAX)
        fail("bad number");
    Json v;
    v.kind = Json::Number;
    v.number = x;
    return v;
}

std::string Parser::string() {
    if (at_end() || input[pos] != '"') fail("expected string");
    ++pos;
    std::string out;
    for (;;) {
        if (at_end()) fail("unterminated string");
        const char c = input[pos++];
        if (c == '"') return out;
        out += c == '\\' ? escape() : c;
    }
}

char Parser::escape() {
    if (at_end()) fail("unterminated escape");
    const char c = input[pos++];
    switch (c) {
        case '"':
            return '"';
        case '/':
            return '/';
        case '\\':
            return '\\';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'u':
            return unicode_escape();
        default:
            fail("bad escape");
    }
}

// Only 7-bit characters survive; anything else (and surrogate halves) stands as '?'.
char Parser::unicode_escape() {
    if (input.size() - pos < kHexDigits) fail("bad \\u escape");
    const std::string hex = input.substr(pos, kHexDigits);
    pos += kHexDigits;
    if (std::isxdigit(static_cast<unsigned char>(hex[0])) == 0) return kUnknownChar;
    const long code = std::strtol(hex.c_str(), nullptr, kHexBase);
    return code >= 1 && code <= kMaxAscii ? static_cast<char>(code) : kUnknownChar;
}

Json parse_document(const std::string& text) {
    Parser p(text);
    Json v = p.value();
    while (p.pos < text.size() && is_space(static_cast<unsigned char>(text[p.pos]))) ++p.pos;
    if (p.pos < text.size()) p.fail("trailing characters");
    return v;
}

std::string quote(const std::string& s) {
    std::string out = "\"";
    // A damaged file can hand us any bytes; what we write must still read as UTF-8 elsewhere.
    for (const char c : utf8::repaired(s, kUnknownChar)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < kFirstPrintable) {
            out += ' ';
        } else {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
    }
    return out + "\"";
}

std::string num(double x) {
    // A value that is no number would make the whole file unreadable on the next start, and the
    // loader would then set every entry aside; 0 keeps the file loadable.
    if (!std::isfinite(x)) x = 0;
    const bool whole = std::fabs(x - std::round(x)) < kWholeTolerance;
    const char* format = whole ? "%.0f" : "%.2f";
    // Sized from the value itself: a fixed small buffer would cut large values short.
    const int length = std::snprintf(nullptr, 0, format, x);
    std::string out(static_cast<std::size_t>(length), '\0');
    std::snprintf(&out[0], out.size() + 1, format, x);
    return out;
}

}  // namespace json
