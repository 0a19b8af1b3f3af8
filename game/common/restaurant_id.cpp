/*
 * Checks an id against plain ASCII ranges, whatever the locale.
 */
#include "game/common/restaurant_id.h"

#include <cstddef>

namespace {

constexpr std::size_t kLongestId = 32;

bool is_lower_letter(char c) { return c >= 'a' && c <= 'z'; }
bool is_id_char(char c) { return is_lower_letter(c) || (c >= '0' && c <= '9') || c == '-'; }

}  // namespace

bool is_restaurant_id(const std::string& id) {
    // The empty test must come first: front() on an empty string is undefined.
    if (id.empty() || id.size() > kLongestId || !is_lower_letter(id.front())) return false;
    for (const char c : id)
        if (!is_id_char(c)) return false;
    return true;
}
