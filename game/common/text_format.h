#pragma once

#include <string>

// printf into a string of whatever length the text needs.
std::string strfmt(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// The service clock at the head of a simulation event's log line: "[t=  12.50] ".
std::string clock_stamp(float time);
