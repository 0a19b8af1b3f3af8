#include "game/common/text_format.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string strfmt(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pattern, again);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}

std::string clock_stamp(float time) { return strfmt("[t=%7.2f] ", static_cast<double>(time)); }

std::string mid_run_stamp(float time) {
    constexpr std::size_t kStampDigits = 6;
    return "[t=" + strfmt("%f", static_cast<double>(time)).substr(0, kStampDigits) + "]";
}

std::string counted(long long n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
