#include "game/ui/score_histogram.h"

#include "game/common/text_size.h"
#include "game/ui/layout_check.h"
#include "tests/support/font_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ScoreHistogramTest : public FontTest {};

// The lab's wide chart, whose scale ends at 5,500 beside Expert's mark, and the coach's narrow
// one, where Relaxed and Standard stand a few characters apart: every name and number under the
// bars stands clear of the others, inside the room the chart says it takes, at a readable size.
TEST_F(ScoreHistogramTest, NamesAndScaleUnderTheBarsStandApart) {
    const struct {
        const char* name;
        std::pair<int, int> range;
        float width;
    } cases[] = {
        {"the lab's column", {-500, 5500}, 840.f},
        {"the coach's half", {0, 6000}, 560.f},
        {"the coach's half, scores below zero", {-1000, 6000}, 560.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenParts parts;
        parts.font = &font;
        const std::vector<int> scores = {c.range.first + 10, 1200, 2400, 2500, 3300, 5200};
        const ScoreHistogram chart{
            scores, c.range, 5000, {100.f, 100.f, c.width, 100.f}, sf::Color::Black};
        const float under = add_score_histogram(chart, parts);
        const sf::FloatRect room(100.f, 70.f, c.width, 130.f + under);
        for (const std::string& problem : layout_problems(parts, room)) ADD_FAILURE() << problem;
        for (const sf::Text& t : parts.texts)
            EXPECT_GE(t.getCharacterSize(), kLeastTextSize) << t.getString().toAnsiString();
    }
}

}  // namespace
