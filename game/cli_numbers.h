#pragma once

#include <string>

// Numbers typed on the command line, read whole: a value with anything after the number, out of
// its range, or not finite is refused, never cut to a prefix or wrapped around. Each reader
// returns "" when the value is good, else what is wrong with it, to be put after the switch's
// name in a warning.

// A whole number in base 10 from `min` to `max`.
std::string read_whole_number(const std::string& text, long long min, long long max,
                              long long& out);

// A finite decimal number (1.5, 2e-3) from `min` to `max`, `unit` naming what it measures in
// the problem ("s").
std::string read_decimal(const std::string& text, double min, double max, const char* unit,
                         double& out);

// A finite number that may also be written as a fraction of two decimals ("1/60"), so a step of
// a sixtieth of a second can be given exactly; no range check.
std::string read_decimal_or_fraction(const std::string& text, double& out);
