/*
 * Packs the changed lists into columns one by one, in the order given and without moving one
 * already placed, and words the remark about those that found no room.
 */
#include "game/ui/coach_lists_layout.h"

CoachListsLayout lay_out_lists(const std::vector<int>& rule_lines,
                               const std::vector<CoachListsColumn>& columns, float line,
                               float gap) {
    CoachListsLayout layout;
    std::vector<float> next_y;
    for (const CoachListsColumn& c : columns) next_y.push_back(c.top);
    for (std::size_t i = 0; i < rule_lines.size(); ++i) {
        // The extra line is the list's name: 3 rule lines at 22 make 88.
        const float height = line * static_cast<float>(rule_lines[i] + 1);
        std::size_t best = columns.size();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const bool fits = next_y[c] + height <= columns[c].bottom;
            if (fits && (best == columns.size() || next_y[c] < next_y[best])) best = c;
        }
        if (best == columns.size()) {
            // A list too tall for the room left does not stop later, shorter ones.
            layout.left_out.push_back(i);
            continue;
        }
        layout.shown.push_back({i, best, next_y[best]});
        // The gap is added after placing, so a list may end exactly at its column's bottom.
        next_y[best] += height + gap;
    }
    return layout;
}

std::string lists_left_out_text(const std::vector<std::string>& roles) {
    if (roles.empty()) return "";
    std::string names;
    for (std::size_t i = 0; i < roles.size(); ++i) {
        if (i > 0) names += i + 1 == roles.size() ? " and " : ", ";
        names += roles[i] + "'s";
    }
    return "+ " + names + (roles.size() == 1 ? " list" : " lists") + " changed too (not shown)";
}
