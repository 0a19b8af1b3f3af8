/*
 * Cuts the fraction off first and then splits by 60, so 59.9 reads 00:59, not 01:00.
 */
#include "game/common/fmt_time.h"

#include <cstdio>

std::string fmt_time(float seconds) {
    constexpr int kSecondsPerMinute = 60;
    const int whole = seconds > 0.f ? static_cast<int>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / kSecondsPerMinute,
                  whole % kSecondsPerMinute);
    return text;
}
