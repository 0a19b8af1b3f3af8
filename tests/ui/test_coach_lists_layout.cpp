#include <gtest/gtest.h>

#include "game/ui/coach_lists_layout.h"

// Each changed list goes where it fits highest, in two columns side by side and a third that
// starts lower; one that fits nowhere is left out and named, and a shorter one after it may
// still fit.
TEST(CoachListsLayout, ListsGoWhereTheyFitAndTheRestAreNamed) {
    constexpr float kLine = 20.f, kGap = 10.f;
    // Room for 15 lines in the first two, 10 in the third.
    const std::vector<CoachListsColumn> columns = {
        {0.f, 100.f, 400.f}, {300.f, 100.f, 400.f}, {600.f, 200.f, 400.f}};
    const struct {
        const char* name;
        std::vector<int> counts;
        std::vector<std::size_t> columns_used;  // of the lists shown, in order
        std::vector<std::size_t> left_out;
    } cases[] = {
        {"side by side, then the shorter", {5, 2, 1}, {0, 1, 1}, {}},
        {"the lower column takes what the others cannot", {8, 8, 8, 6}, {0, 1, 2}, {3}},
        {"a short one after one too long", {8, 8, 14, 2}, {0, 1, 2}, {2}},
        {"too long for any", {15}, {}, {0}},
    };
    for (const auto& c : cases) {
        const CoachListsLayout layout = lay_out_lists(c.counts, columns, kLine, kGap);
        std::vector<std::size_t> used;
        for (const CoachListsLayout::Block& b : layout.shown) {
            used.push_back(b.column);
            const CoachListsColumn& column = columns[b.column];
            const float height = kLine * static_cast<float>(c.counts[b.index] + 1);
            EXPECT_GE(b.y, column.top) << c.name << ", list " << b.index;
            EXPECT_LE(b.y + height, column.bottom) << c.name << ", list " << b.index;
        }
        EXPECT_EQ(used, c.columns_used) << c.name;
        EXPECT_EQ(layout.left_out, c.left_out) << c.name;
        EXPECT_EQ(layout.shown.size() + layout.left_out.size(), c.counts.size()) << c.name;
    }
    // Lists in one column stand one under the other, a gap apart.
    const CoachListsLayout three = lay_out_lists({5, 2, 1}, columns, kLine, kGap);
    EXPECT_FLOAT_EQ(three.shown[2].y, 100.f + 3 * kLine + kGap);
}

TEST(CoachListsLayout, SaysWhichListsAreNotShown) {
    const struct {
        std::vector<std::string> roles;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{"Bartender"}, "+ Bartender's list changed too (not shown)"},
        {{"Runner", "Bartender"}, "+ Runner's and Bartender's lists changed too (not shown)"},
        {{"Waiter", "Runner", "Bartender"},
         "+ Waiter's, Runner's and Bartender's lists changed too (not shown)"},
    };
    for (const auto& c : cases) EXPECT_EQ(lists_left_out_text(c.roles), c.text);
}
