#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>

// A second opinion on UTF-8, from the C library's own decoder rather than the game's: it
// refuses cut sequences, overlong forms, surrogates and code points past U+10FFFF.
inline bool is_strict_utf8(const std::string& text) {
    const iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = text;
    std::string out(4 * in.size() + 4, '\0');
    char* in_at = in.data();
    char* out_at = out.data();
    std::size_t in_left = in.size();
    std::size_t out_left = out.size();
    const std::size_t result = iconv(cd, &in_at, &in_left, &out_at, &out_left);
    iconv_close(cd);
    return result != static_cast<std::size_t>(-1) && in_left == 0;
}
