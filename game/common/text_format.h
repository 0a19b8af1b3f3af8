#pragma once

#include <string>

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
