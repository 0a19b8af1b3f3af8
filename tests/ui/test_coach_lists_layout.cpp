#include <gtest/gtest.h>

#include "game/ui/coach_lists_layout.h"

// The changed lists fill two columns, each next in the shorter one; one that would reach below
// the space is left out and named, and a smaller one after it may still fit.
TEST(CoachListsLayout, ListsThatDoNotFitAreNamed) {
    const CoachListsSpace space{100.f, 400.f, 20.f, 10.f};  // room for 15 lines a column
    const struct {
        const char* name;
        std::vector<int> counts;
        std::vector<std::size_t> left_out;
    } cases[] = {
        {"all fit", {4, 4, 3, 2}, {}},
        {"the fourth is too long", {8, 8, 3, 8}, {3}},
        {"a short one after a long one", {8, 8, 9, 2}, {2}},
        {"one list alone too long", {15}, {0}},
    };
    for (const auto& c : cases) {
        const CoachListsLayout layout = lay_out_lists(c.counts, space);
        EXPECT_EQ(layout.left_out, c.left_out) << c.name;
        EXPECT_EQ(layout.shown.size() + layout.left_out.size(), c.counts.size()) << c.name;
        for (const CoachListsLayout::Block& b : layout.shown) {
            const float height = space.line * static_cast<float>(c.counts[b.index] + 1);
            EXPECT_LE(b.y + height, space.bottom) << c.name << ", list " << b.index;
            EXPECT_GE(b.y, space.top) << c.name;
        }
    }
    // Two lists side by side, the third under the shorter.
    const CoachListsLayout three = lay_out_lists({5, 2, 1}, space);
    ASSERT_EQ(three.shown.size(), 3u);
    EXPECT_EQ(three.shown[1].column, 1);
    EXPECT_EQ(three.shown[2].column, 1);
    EXPECT_FLOAT_EQ(three.shown[2].y, 100.f + 3 * 20.f + 10.f);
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
