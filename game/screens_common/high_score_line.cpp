#include "game/screens_common/high_score_line.h"

#include "game/common/fmt_time.h"
#include "game/common/utf8_text.h"

#include <algorithm>
#include <cstdio>

// The date is the player's file's, in any script and of any length: it keeps at most 14
// characters (not bytes), the room left before the "replay" tag, and says with "..." that it was
// cut; a character is never split.
std::string high_score_line(int index, const SaveSystem::HighScore& entry) {
    constexpr std::size_t kDateChars = 14;
    constexpr std::size_t kKeptChars = kDateChars - 3;
    std::size_t chars = 0;
    std::size_t kept_bytes = 0;
    for (std::size_t at = 0; at < entry.date.size(); ++chars) {
        if (chars == kKeptChars) kept_bytes = at;
        at += std::max<std::size_t>(1, utf8::char_length(entry.date, at));
    }
    const std::string date =
        chars <= kDateChars ? entry.date : entry.date.substr(0, kept_bytes) + "...";
    char text[96];
    std::snprintf(text, sizeof text, "%2d. %6d  %-4s %s  rush %d  %3d served  ", index + 1,
                  entry.score, entry.won ? "won" : "lost", fmt_time(entry.time).c_str(), entry.rush,
                  entry.served);
    return text + date;
}
