#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <initializer_list>
#include <string>

#include "game/save/json.h"

// Reads typed values out of a parsed restaurant.json and refuses, by throwing a Refusal, any
// value of the wrong kind or out of range. A path names a value as the player would find it in
// the file: "arrivals.burst_share", "places.queue_spots[3]".
class JsonFields {
public:
    explicit JsonFields(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void refuse(const std::string& path, const std::string& what) const;
    // Refuses the first member of `object` whose key is not in `known`.
    void only(const json::Json& object, const std::string& path,
              std::initializer_list<const char*> known) const;
    const json::Json& object(const json::Json& value, const std::string& path) const;
    const json::Json& list(const json::Json& value, const std::string& path, std::size_t fewest,
                           std::size_t most) const;
    // The member, refused when missing.
    const json::Json& need(const json::Json& object, const std::string& path,
                           const char* key) const;
    std::string text(const json::Json& value, const std::string& path, std::size_t longest) const;
    double number(const json::Json& value, const std::string& path, double lowest,
                  double highest) const;
    // As number(), but `lowest` itself is refused: an interval of 0 s would never end.
    double positive(const json::Json& value, const std::string& path, double highest) const;
    int whole(const json::Json& value, const std::string& path, int lowest, int highest) const;
    sf::Vector2<int> tile(const json::Json& value, const std::string& path) const;
    sf::Color colour(const json::Json& value, const std::string& path) const;

    static std::string member_path(const std::string& path, const std::string& key);
    static std::string item_path(const std::string& path, std::size_t index);
    static std::string number_text(double value);
    // The reader's "expected ',' at offset 120" as the line and column an editor shows.
    static std::string parse_failure(const std::string& text, const std::string& file,
                                     const std::string& error);
    // What a wrong value was, in a few words: its number or text, or its kind.
    static std::string got(const json::Json& value);

private:
    std::string file_;
};
