#pragma once

#include <cstddef>
#include <string>
#include <vector>

// printf into a string of whatever length the text needs.
std::string strfmt(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// A count and the words that follow it, in the number the count takes: counted(1, "service
// was", "services were") is "1 service was", counted(3, ...) "3 services were".
std::string counted(long long n, const std::string& one, const std::string& many);

// The service clock at the head of a simulation event's log line: "[t=  12.50] ".
std::string clock_stamp(float time);

// "[t=T]" for the mid-run log lines: the clock printed with six decimals and cut to six
// characters, so 5.25 s reads 5.2500 and 125.5 s reads 125.50.
std::string mid_run_stamp(float time);

// Lines of at most `width` characters for a screen's paragraphs. Each line feed starts a new line
// (so "a\n\nb" leaves an empty line between them); a word longer than `width` keeps a line of its
// own rather than being cut; the spaces where a line breaks and those closing a paragraph are
// dropped, others (an indent, a double space) kept. An empty text has no lines.
std::vector<std::string> word_wrap(const std::string& text, std::size_t width);
