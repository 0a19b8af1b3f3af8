#include "game/ui/coach_lists_layout.h"

CoachListsLayout lay_out_lists(const std::vector<int>& rule_counts, const CoachListsSpace& space) {
    CoachListsLayout layout;
    float column_y[2] = {space.top, space.top};
    for (std::size_t i = 0; i < rule_counts.size(); ++i) {
        const int column = column_y[1] < column_y[0] ? 1 : 0;
        const float height = space.line * static_cast<float>(rule_counts[i] + 1);
        if (column_y[column] + height > space.bottom) {
            layout.left_out.push_back(i);
            continue;
        }
        layout.shown.push_back({i, column, column_y[column]});
        column_y[column] += height + space.gap;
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
