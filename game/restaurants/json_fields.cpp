/*
 * Turns parsed JSON values into checked C++ values and throws a Refusal at the first one that does
 * not fit. Each reader tests the kind before the content and returns only when both are right, so
 * callers need no test of their own afterwards. The failures go through refuse(), which puts the
 * file name in front; the path says where the value stands and got() says what was found there.
 * parse_failure stands apart: it serves the case where the text could not be parsed, and returns
 * its message instead of throwing.
 */
#include "game/restaurants/json_fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/restaurants/restaurant_read.h"

namespace {

using json::Json;

// Far beyond any floor, small enough that no arithmetic on a tile overflows.
constexpr int kFarthestTile = 999;
constexpr int kLargestByte = 255;
constexpr std::size_t kShownTextBytes = 40;

}  // namespace

void JsonFields::refuse(const std::string& path, const std::string& what) const {
    throw Refusal{file_ + ": \"" + path + "\" " + what};
}

void JsonFields::only(const Json& object, const std::string& path,
                      std::initializer_list<const char*> known) const {
    // Members are tried in the order the document holds them, and the throw ends the loop, so one
    // unknown key is reported at a time.
    for (const auto& [key, value] : object.members) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) refuse(member_path(path, key), "is not a key this file may hold");
    }
}

// The reference that came in goes out again, so calls can be nested; it stays valid only as long
// as the parsed document does.
const Json& JsonFields::object(const Json& value, const std::string& path) const {
    if (!value.is(Json::Object)) refuse(path, "must be an object {...} (got " + got(value) + ")");
    return value;
}

const Json& JsonFields::list(const Json& value, const std::string& path, std::size_t fewest,
                             std::size_t most) const {
    // Both bounds are inclusive. The kind is tested first, so a value that is no list is refused
    // whatever its items hold.
    const bool fits =
        value.is(Json::Array) && value.items.size() >= fewest && value.items.size() <= most;
    if (!fits) {
        refuse(path, "must be a list [...] of " + std::to_string(fewest) + " to " +
                         std::to_string(most) + " entries (got " + got(value) + ")");
    }
    return value;
}

const Json& JsonFields::need(const Json& object, const std::string& path, const char* key) const {
    const Json* v = object.member(key);
    if (v == nullptr) refuse(member_path(path, key), "is missing");
    return *v;
}

std::string JsonFields::text(const Json& value, const std::string& path,
                             std::size_t longest) const {
    // The limit counts bytes, not characters: an "é" in UTF-8 uses up two of them. An empty text
    // is refused like a missing one.
    if (!value.is(Json::String) || value.text.empty() || value.text.size() > longest) {
        refuse(path, "must be a text of 1 to " + std::to_string(longest) + " bytes (got " +
                         got(value) + ")");
    }
    return value.text;
}

double JsonFields::number(const Json& value, const std::string& path, double lowest,
                          double highest) const {
    // Written as "not inside the range" rather than "below or above it", so that a NaN, for which
    // both comparisons are false, is refused too.
    if (!value.is(Json::Number) || !(value.number >= lowest && value.number <= highest)) {
        refuse(path, "must be a number from " + number_text(lowest) + " to " +
                         number_text(highest) + " (got " + got(value) + ")");
    }
    return value.number;
}

double JsonFields::positive(const Json& value, const std::string& path, double highest) const {
    if (!value.is(Json::Number) || !(value.number > 0 && value.number <= highest)) {
        refuse(path, "must be a number above 0, at most " + number_text(highest) + " (got " +
                         got(value) + ")");
    }
    return value.number;
}

int JsonFields::whole(const Json& value, const std::string& path, int lowest, int highest) const {
    // The range test keeps the cast below within what an int can hold, and trunc() tells whole
    // numbers from others: 2.0 passes and becomes 2, 2.5 is refused.
    const bool fits = value.is(Json::Number) && value.number >= lowest && value.number <= highest &&
                      std::trunc(value.number) == value.number;
    if (!fits) {
        refuse(path, "must be a whole number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + " (got " + got(value) + ")");
    }
    return static_cast<int>(value.number);
}

sf::Vector2<int> JsonFields::tile(const Json& value, const std::string& path) const {
    const auto is_cell = [](const Json& v) {
        return v.is(Json::Number) && v.number >= 0 && v.number <= kFarthestTile &&
               std::trunc(v.number) == v.number;
    };
    // The size is tested before the items are touched; the order of these conditions keeps
    // items[0] and items[1] from being read in a shorter list.
    if (!value.is(Json::Array) || value.items.size() != 2 || !is_cell(value.items[0]) ||
        !is_cell(value.items[1])) {
        refuse(path,
               "must be a tile [column, row] of two whole numbers from 0 (got " + got(value) + ")");
    }
    return {static_cast<int>(value.items[0].number), static_cast<int>(value.items[1].number)};
}

sf::Color JsonFields::colour(const Json& value, const std::string& path) const {
    const auto is_byte = [](const Json& v) {
        return v.is(Json::Number) && v.number >= 0 && v.number <= kLargestByte &&
               std::trunc(v.number) == v.number;
    };
    bool fits = value.is(Json::Array) && (value.items.size() == 3 || value.items.size() == 4);
    // Does not run at all when the kind or the count is already wrong, and stops at the first
    // entry that is not a byte.
    for (std::size_t i = 0; fits && i < value.items.size(); ++i) fits = is_byte(value.items[i]);
    if (!fits) {
        refuse(path,
               "must be a colour [red, green, blue] or [red, green, blue, alpha] of whole "
               "numbers from 0 to 255 (got " +
                   got(value) + ")");
    }
    const auto byte = [&value](std::size_t i) {
        return static_cast<sf::Uint8>(value.items[i].number);
    };
    // Without a fourth entry the colour is opaque: [200, 40, 40] gives alpha 255.
    return {byte(0), byte(1), byte(2), value.items.size() == 4 ? byte(3) : sf::Uint8(255)};
}

std::string JsonFields::member_path(const std::string& path, const std::string& key) {
    // A member of the outermost object has no prefix: "" and "order" give "order", while "places"
    // and "door" give "places.door".
    return path.empty() ? key : path + "." + key;
}

std::string JsonFields::item_path(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string JsonFields::number_text(double value) {
    char buffer[32];
    // %.10g drops needless zeros, so 8.0 reads as 8 and 0.25 as 0.25. Ten significant digits with
    // sign, point and exponent take at most 17 characters, well within the buffer.
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

std::string JsonFields::got(const Json& value) {
    switch (value.kind) {
        case Json::Number:
            return number_text(value.number);
        case Json::String:
            // A long text is cut so the message stays on one readable line; the dots stand outside
            // the quotes to show that they are not part of the value.
            return value.text.size() > kShownTextBytes
                       ? json::quote(value.text.substr(0, kShownTextBytes)) + "..."
                       : json::quote(value.text);
        case Json::Boolean:
            return value.boolean ? "true" : "false";
        case Json::Array:
            return "a list of " + std::to_string(value.items.size());
        case Json::Object:
            return "an object";
        default:
            return "null";
    }
}

// "expected ',' at offset 120" as the line and column a player's editor shows.
std::string JsonFields::parse_failure(const std::string& text, const std::string& file,
                                      const std::string& error) {
    const std::string marker = " at offset ";
    // Searched from the end, since the offset closes the message and the same words could occur
    // earlier in it. Without the marker the error is passed on as it is.
    const std::size_t at = error.rfind(marker);
    if (at == std::string::npos) return file + ": not valid JSON (" + error + ")";
    const std::size_t offset = std::strtoull(error.c_str() + at + marker.size(), nullptr, 10);
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return file + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
           ": not valid JSON (" + error.substr(0, at) + ")";
}
