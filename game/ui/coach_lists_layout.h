#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Where the coach's proposal shows the lists it changes: two columns, each list as tall as its
// rules and its name line, the next one in the shorter column. A list that would reach below
// the space is left out, and the screen says so rather than drop it without a word.
struct CoachListsLayout {
    struct Block {
        std::size_t index;  // into the lists laid out
        int column;
        float y;
    };
    std::vector<Block> shown;
    std::vector<std::size_t> left_out;
};

struct CoachListsSpace {
    float top = 0.f;
    float bottom = 0.f;
    float line = 0.f;  // one rule, or the name
    float gap = 0.f;   // between two lists in a column
};

// `rule_counts[i]` is the length of the i-th changed list.
CoachListsLayout lay_out_lists(const std::vector<int>& rule_counts, const CoachListsSpace& space);

// "+ Bartender's list changed too (not shown)", "+ Runner's and Bartender's lists changed too
// (not shown)", or "" when every list is shown.
std::string lists_left_out_text(const std::vector<std::string>& roles);
