/*
 * Parses typed numbers with the C conversion functions, then refuses what those let through. Both
 * decimal readers go through read_finite, while whole numbers use strtoll directly so that large
 * values keep every digit. The result reaches `out` only after the last check, so a caller's
 * default survives a refused value.
 */
#include "game/cli_numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// strtod and strtoll skip leading blanks and take a prefix; a typed value must be the number
// and nothing else.
bool starts_like_a_number(const std::string& text) {
    if (text.empty()) return false;
    const char c = text[0];
    // A leading letter is refused here, which stops "inf" and "nan", but "-inf" and "+nan" pass
    // and are left to the checks in read_finite.
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// A finite number with nothing after it; "" or the problem.
std::string read_finite(const std::string& text, double& out) {
    if (!starts_like_a_number(text)) return quoted(text) + " is not a number";
    // strtod sets errno on a range error but does not clear it, so a stale ERANGE would report
    // "-inf" as too large.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return quoted(text) + " is not a number";
    if (std::isnan(value)) return quoted(text) + " is not a finite number";
    // strtod also reports an underflow to (almost) zero as ERANGE; that value is still usable.
    if (std::isinf(value)) {
        return quoted(text) + (errno == ERANGE ? " is too large" : " is not a finite number");
    }
    out = value;
    return "";
}

std::string number_text(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

}  // namespace

std::string read_whole_number(const std::string& text, long long min, long long max,
                              long long& out) {
    const std::string range =
        " (a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ")";
    if (!starts_like_a_number(text) || text[0] == '.') {
        return quoted(text) + " is not a whole number" + range;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // strtoll stops at the point of "1.5" and at the e of "1e3", so both are refused rather than
    // read as 1.
    if (end == text.c_str() || *end != '\0') {
        return quoted(text) + " is not a whole number" + range;
    }
    // On overflow strtoll returns the nearest long long limit, which would pass the range test if
    // `max` were that limit; only errno tells.
    if (errno == ERANGE || value < min || value > max)
        return quoted(text) + " is out of range" + range;
    out = value;
    return "";
}

std::string read_decimal(const std::string& text, double min, double max, const char* unit,
                         double& out) {
    double value = 0.0;
    std::string problem = read_finite(text, value);
    if (!problem.empty()) return problem;
    if (value < min) return quoted(text) + " is below " + number_text(min) + " " + unit;
    if (value > max) return quoted(text) + " is above " + number_text(max) + " " + unit;
    out = value;
    return "";
}

std::string read_decimal_or_fraction(const std::string& text, double& out) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return read_finite(text, out);
    double top = 0.0;
    double bottom = 0.0;
    // The first slash splits, so "1/2/3" leaves "2/3" as the bottom, which is refused, as is the
    // empty bottom of "1/".
    if (!read_finite(text.substr(0, slash), top).empty() ||
        !read_finite(text.substr(slash + 1), bottom).empty()) {
        return quoted(text) + " is not a number or a fraction";
    }
    if (bottom == 0.0) return quoted(text) + " divides by zero";
    const double value = top / bottom;
    // Two finite parts can still overflow, as in 1e300/1e-300.
    if (!std::isfinite(value)) return quoted(text) + " is not a finite number";
    out = value;
    return "";
}
