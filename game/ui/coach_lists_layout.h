#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Where the coach's proposal shows the lists it changes: in columns, each list as tall as its
// rules and its name line, the next one where it fits highest (the first such column on a tie).
// A list that fits nowhere is left out, and the screen says so rather than drop it without a
// word.
struct CoachListsColumn {
    float x = 0.f;
    float top = 0.f;
    float bottom = 0.f;
};

struct CoachListsLayout {
    struct Block {
        std::size_t index;  // into the lists laid out
        std::size_t column;
        float y;
    };
    std::vector<Block> shown;
    std::vector<std::size_t> left_out;
};

// `rule_lines[i]` is the lines the i-th changed list's rules take (a long rule takes two);
// `line` is one such line (or the name's), `gap` the space between two lists in a column.
CoachListsLayout lay_out_lists(const std::vector<int>& rule_lines,
                               const std::vector<CoachListsColumn>& columns, float line, float gap);

// "+ Bartender's list changed too (not shown)", "+ Runner's and Bartender's lists changed too
// (not shown)", or "" when every list is shown.
std::string lists_left_out_text(const std::vector<std::string>& roles);
