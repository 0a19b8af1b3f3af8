#include "game/display/run_charts.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/support/font_fixture.h"

namespace {

TEST(RunHistory, TakesOneSampleForEverySecondDue) {
    RunHistory h;
    h.sample(0.f, 5, 100);
    h.sample(2.5f, 7, 90);
    ASSERT_EQ(h.score.size(), 3u);
    EXPECT_EQ(h.score[0], 5.f);
    EXPECT_EQ(h.score[2], 7.f);
    EXPECT_EQ(h.reputation.size(), 3u);
}

// A clock a damaged recording drove past any service must neither hang the sampling (a float
// counter stops growing at 2^24) nor fill memory.
TEST(RunHistory, AClockPastAnyServiceStopsAtTheBound) {
    const float clocks[] = {1e30f, 1e9f, std::numeric_limits<float>::infinity()};
    for (const float t : clocks) {
        RunHistory h;
        h.sample(t, 1, 2);
        EXPECT_EQ(h.score.size(), static_cast<std::size_t>(RunHistory::kMaxSamples)) << t;
    }
    RunHistory h;
    h.sample(std::numeric_limits<float>::quiet_NaN(), 1, 2);
    h.sample(-1.f, 1, 2);
    EXPECT_TRUE(h.score.empty());
}

TEST(ChartTimeAxis, LabelsEveryMinuteThatFitsAndNamesTheMinutes) {
    struct Case {
        float seconds;
        float width;
        int step;
    };
    const Case cases[] = {
        {360.f, 270.f, 1},    // six minutes, 45 px a minute
        {900.f, 270.f, 2},    // fifteen minutes, 18 px a minute
        {3600.f, 270.f, 10},  // an hour
        {30.f, 270.f, 1},     // under a minute still labels whole minutes
        {1e7f, 270.f, 60},    // far past any service: the widest step
    };
    for (const Case& c : cases)
        EXPECT_EQ(minute_step(c.seconds, c.width, 34.f), c.step) << c.seconds;
    EXPECT_EQ(minute_label(0), "0");
    EXPECT_EQ(minute_label(3), "3m");
}

class ChartsTest : public FontTest {
protected:
    static bool has_text(const RunCharts& charts, const std::string& text) {
        for (const sf::Text& t : charts.texts())
            if (t.getString().toAnsiString() == text) return true;
        return false;
    }
};

// A lost run's reputation is sampled once a second, so the last sample (about 16) comes before
// the moment it reached 0: the curve must end at 0, at the end of the service.
TEST_F(ChartsTest, TheCurvesEndOnTheValuesTheServiceEndedOn) {
    RunHistory h;
    for (int s = 0; s <= 150; ++s) h.sample(static_cast<float>(s), 10 * s, 100 - s * 84 / 150);
    ChartMarks marks;
    marks.win_score = 5000;
    marks.end_time = 150.6f;
    marks.end_score = 1520.f;
    marks.end_reputation = 0.f;
    RunCharts charts;
    charts.build(h, marks, font, sf::FloatRect(680.f, 600.f, 590.f, 300.f));
    ASSERT_EQ(charts.curves().size(), 2u);
    const sf::VertexArray& score = charts.curves()[0];
    const sf::VertexArray& reputation = charts.curves()[1];
    ASSERT_EQ(score.getVertexCount(), h.score.size() + 1);
    ASSERT_EQ(reputation.getVertexCount(), h.reputation.size() + 1);
    // The reputation's last point lies on its chart's bottom line, further right than any sample.
    const sf::Vertex& last = reputation[reputation.getVertexCount() - 1];
    const sf::Vertex& sampled = reputation[reputation.getVertexCount() - 2];
    EXPECT_GT(last.position.x, sampled.position.x);
    EXPECT_GT(last.position.y, sampled.position.y);
    EXPECT_GT(score[score.getVertexCount() - 1].position.x,
              score[score.getVertexCount() - 2].position.x);
}

TEST_F(ChartsTest, TheWinLineCarriesItsNumberAndALegendNamesTheMarks) {
    RunHistory h;
    for (int s = 0; s <= 300; ++s) h.sample(static_cast<float>(s), 12 * s, 100);
    ChartMarks marks;
    marks.win_score = 3250;
    marks.walkouts = {40.f};
    marks.end_time = 300.f;
    marks.end_score = 3600.f;
    marks.end_reputation = 100.f;
    RunCharts charts;
    charts.build(h, marks, font, sf::FloatRect(680.f, 600.f, 590.f, 300.f));
    EXPECT_TRUE(has_text(charts, "win 3,250"));
    EXPECT_TRUE(has_text(charts, "new rush"));
    EXPECT_TRUE(has_text(charts, "walkout"));
    EXPECT_TRUE(has_text(charts, "win score"));
    for (const char* minute : {"0", "1m", "2m", "3m", "4m", "5m"})
        EXPECT_TRUE(has_text(charts, minute)) << minute;
    // A win far above the run is named in words instead; the legend then has no line for it.
    marks.win_score = 100000;
    charts.build(h, marks, font, sf::FloatRect(680.f, 600.f, 590.f, 300.f));
    EXPECT_TRUE(has_text(charts, "win 100,000 above"));
    EXPECT_FALSE(has_text(charts, "win score"));
}

// The score chart's top value stands in its top left corner; the win line, however close the
// run came to it, passes below that label, and its own label touches neither.
TEST_F(ChartsTest, TheWinLinePassesClearOfTheTopValuesLabel) {
    const sf::Color gold(255, 213, 79);
    const struct {
        int best, win;
    } cases[] = {{2482, 2250}, {2250, 2250}, {1200, 3250}, {40, 100}, {-85, 5000}};
    for (const auto& c : cases) {
        RunHistory h;
        for (int s = 0; s <= 200; ++s) h.sample(static_cast<float>(s), c.best * s / 200, 100);
        ChartMarks marks;
        marks.win_score = c.win;
        RunCharts charts;
        charts.build(h, marks, font, sf::FloatRect(760.f, 800.f, 510.f, 150.f));
        const sf::Text* top = nullptr;
        const sf::Text* win = nullptr;
        for (const sf::Text& t : charts.texts()) {
            const bool is_win = t.getString().toAnsiString().rfind("win ", 0) == 0;
            if (is_win) win = &t;
            // Inset 4 from the plot's left, highest of the labels there.
            if (!is_win && t.getPosition().x == 764.f &&
                (!top || t.getPosition().y < top->getPosition().y))
                top = &t;
        }
        ASSERT_NE(top, nullptr) << c.win;
        ASSERT_NE(win, nullptr) << c.win;
        const sf::FloatRect label = top->getGlobalBounds();
        EXPECT_FALSE(label.intersects(win->getGlobalBounds())) << c.best << " of " << c.win;
        const sf::VertexArray& lines = charts.lines();
        for (std::size_t i = 0; i + 1 < lines.getVertexCount(); i += 2) {
            const sf::Vertex& a = lines[i];
            const sf::Vertex& b = lines[i + 1];
            if (a.color != gold || a.position.y != b.position.y) continue;
            if (b.position.x - a.position.x < 100.f) continue;  // the legend's stroke
            EXPECT_GT(a.position.y, label.top + label.height) << c.best << " of " << c.win;
        }
    }
}

}  // namespace
