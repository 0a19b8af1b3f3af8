/*
 * Formats text, from single log stamps to wrapped paragraphs. Both clock stamps go through strfmt,
 * which runs the pattern twice, once to measure and once to write. word_wrap cuts the text at line
 * feeds and passes each piece to wrap_paragraph, which appends its lines to the vector word_wrap
 * returns.
 */
#include "game/common/text_format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Fills lines from one paragraph (a text without line feeds) into `lines`.
void wrap_paragraph(const std::string& paragraph, std::size_t width,
                    std::vector<std::string>& lines) {
    std::size_t at = paragraph.find_first_not_of(' ');
    // Leading spaces start the first line as its indent; min() covers a paragraph without words,
    // where `at` is npos.
    std::string line = paragraph.substr(0, std::min(at, paragraph.size()));
    bool has_word = false;
    while (at != std::string::npos) {
        const std::size_t end = std::min(paragraph.find(' ', at), paragraph.size());
        const std::string word = paragraph.substr(at, end - at);
        const std::size_t next = paragraph.find_first_not_of(' ', end);
        // `line` already ends with the gap: at width 5, "ab " and "cde" make 6, so "ab" is pushed.
        // has_word stops an indent before an overlong first word from becoming an empty line.
        if (has_word && line.size() + word.size() > width) {
            lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
            line.clear();
        }
        line += word;
        has_word = true;
        // The gap is kept only if another word follows it; where the line breaks, it goes.
        if (next != std::string::npos) line.append(next - end, ' ');
        at = next;
    }
    // With nothing but spaces, npos + 1 wraps to 0 and the line is emptied.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
}

}  // namespace

std::string strfmt(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list again;
    // Measuring uses up `args`, so writing needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        // One byte more for vsnprintf's closing null, which assign() leaves out.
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

std::vector<std::string> word_wrap(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        wrap_paragraph(text.substr(start, end == std::string::npos ? end : end - start), width,
                       lines);
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}
