#include "game/ui/rule_line.h"

#include "game/rules/actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A rule's lines hold it whole: its condition wraps at words, its action never splits, and no
// line is wider than the room.
TEST(RuleLines, HoldARuleWholeInTheRoomGiven) {
    const Rule seat = Rule::make("seat_fit", TaskType::SEAT, true);
    const Rule check = Rule::make("food_checked", TaskType::CHECK, true);
    const struct {
        const Rule& rule;
        std::size_t room;
        std::vector<std::string> lines;
    } cases[] = {
        {seat, 60, {"Greeted group and a free table that fits -> Seat group"}},
        {seat, 48, {"Greeted group and a free table that fits", "-> Seat group"}},
        {seat, 30, {"Greeted group and a free table", "that fits -> Seat group"}},
        {check, 40, {"Food served at least 15 s ago, not", "checked -> Check back"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rule_lines(c.rule, c.room), c.lines) << c.room;
        for (const std::string& line : rule_lines(c.rule, c.room)) EXPECT_LE(line.size(), c.room);
    }
}

}  // namespace
