#pragma once

#include <cstddef>
#include <string>

// Texts the game keeps are UTF-8, but a hand-edited file may hold any bytes. These helpers
// shorten and clean such texts so what the game writes back is always valid UTF-8.
namespace utf8 {

// The length of the well-formed UTF-8 character that starts at byte `at` of `text` (1 to 4),
// or 0 when the bytes there are no such character: a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate or a code point above U+10FFFF.
std::size_t char_length(const std::string& text, std::size_t at);

// The longest start of `text` of at most `max_bytes` bytes that does not end inside a
// character. A byte that belongs to no character counts as a one-byte piece of its own.
std::string cut(const std::string& text, std::size_t max_bytes);

// `text` with every byte that belongs to no well-formed character replaced by `replacement`.
std::string repaired(const std::string& text, char replacement);

}  // namespace utf8
