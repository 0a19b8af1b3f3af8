#pragma once

#include "game/rules/rules.h"

#include <cstddef>
#include <string>
#include <vector>

// Texts cut to the room a screen has for them, as the lab's and the coach's lists show them.

// `s` whole, or its start and "..." in `n` characters.
std::string clipped(const std::string& s, std::size_t n);

// A rule in at most `n` characters: the action whole, the condition cut short if need be.
std::string rule_line(const Rule& rule, std::size_t n);

// A rule whole in lines of at most `n` characters: one line when it fits, else its condition
// wrapped at words with the action kept whole after it, on the last line or on one of its own.
std::vector<std::string> rule_lines(const Rule& rule, std::size_t n);
