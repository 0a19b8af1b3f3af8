/*
 * Steps through UTF-8 text one character at a time. char_length is the base: the lead byte gives
 * the expected length, the second byte is held to a range that depends on the lead, and the rest
 * must be plain continuation bytes. cut and repaired advance by its result and, since 0 would
 * never move them on, step one byte over anything malformed.
 */
#include "game/common/utf8_text.h"

namespace utf8 {

namespace {

constexpr unsigned char kFirstLead2 = 0xC2;  // 0xC0 and 0xC1 only start overlong forms
constexpr unsigned char kFirstLead3 = 0xE0;
constexpr unsigned char kFirstLead4 = 0xF0;
constexpr unsigned char kLastLead = 0xF4;  // past U+10FFFF from 0xF5 on
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;
constexpr unsigned char kLastContinuation = 0xBF;
constexpr unsigned char kAsciiEnd = 0x80;
// Second bytes that keep three- and four-byte forms minimal and out of the surrogates.
constexpr unsigned char kOverlong3Min = 0xA0;  // after 0xE0
constexpr unsigned char kSurrogateLead = 0xED;
constexpr unsigned char kSurrogateMax = 0x9F;  // after 0xED
constexpr unsigned char kOverlong4Min = 0x90;  // after 0xF0
constexpr unsigned char kBeyondMax = 0x8F;     // after 0xF4

unsigned char byte_at(const std::string& text, std::size_t at) {
    return static_cast<unsigned char>(text[at]);
}

bool is_continuation(unsigned char b) { return (b & kContinuationMask) == kContinuation; }

// The range the byte after `lead` must fall in.
void second_byte_range(unsigned char lead, unsigned char& low, unsigned char& high) {
    // After 0xE0, for example, the second byte runs from 0xA0 to 0xBF, as 0xE0 0x80 would begin a
    // code point that fits in fewer bytes.
    low = kContinuation;
    high = kLastContinuation;
    if (lead == kFirstLead3) low = kOverlong3Min;
    if (lead == kSurrogateLead) high = kSurrogateMax;
    if (lead == kFirstLead4) low = kOverlong4Min;
    if (lead == kLastLead) high = kBeyondMax;
}

std::size_t expected_length(unsigned char lead) {
    if (lead < kAsciiEnd) return 1;
    // Continuation bytes (0x80 to 0xBF) and the overlong leads 0xC0 and 0xC1 start no character.
    if (lead < kFirstLead2) return 0;
    if (lead < kFirstLead3) return 2;
    if (lead < kFirstLead4) return 3;
    if (lead <= kLastLead) return 4;
    return 0;
}

}  // namespace

std::size_t char_length(const std::string& text, std::size_t at) {
    if (at >= text.size()) return 0;
    const unsigned char lead = byte_at(text, at);
    const std::size_t length = expected_length(lead);
    if (length <= 1) return length;
    // Must come before any later byte is read. `at` is below size() here, so the subtraction
    // cannot wrap.
    if (text.size() - at < length) return 0;
    unsigned char low = 0;
    unsigned char high = 0;
    second_byte_range(lead, low, high);
    const unsigned char second = byte_at(text, at + 1);
    if (second < low || second > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!is_continuation(byte_at(text, at + i))) return 0;
    return length;
}

std::string cut(const std::string& text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = char_length(text, end);
        const std::size_t piece = length == 0 ? 1 : length;
        // With max_bytes 4, "abc" followed by a two-byte character stops at 3, since 3 + 2 is
        // over.
        if (end + piece > max_bytes) break;
        end += piece;
    }
    return text.substr(0, end);
}

std::string repaired(const std::string& text, char replacement) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = char_length(text, at);
        if (length == 0) {
            out += replacement;
            // One byte only, so a good character right after a bad byte is still found: 0xE2 0x41
            // becomes the replacement and "A".
            ++at;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

}  // namespace utf8
