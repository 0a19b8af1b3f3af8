#include "game/display/run_charts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/renderer.h"

namespace {

constexpr float kChartGap = 40.f;
constexpr float kTitleHeight = 24.f;
constexpr float kTickHeight = 8.f;
constexpr unsigned kTitleSize = 16;
constexpr unsigned kLabelSize = 13;
constexpr float kLabelInset = 4.f;
constexpr float kHeadroom = 1.1f;
constexpr float kMaxReputation = 100.f;
// Past this many times the best score, the win line would squash the curve flat: it is named
// instead of drawn.
constexpr float kWinLineReach = 3.f;
const sf::Color kFrame(120, 144, 156);
const sf::Color kRush(84, 110, 122);
const sf::Color kWin(255, 213, 79);
const sf::Color kWalkout(255, 82, 82);
const sf::Color kScoreLine(105, 240, 174);
const sf::Color kReputationLine(129, 212, 250);
const sf::Color kTitle(236, 239, 241);
const sf::Color kLabel(176, 190, 197);

void segment(sf::VertexArray& lines, sf::Vector2f a, sf::Vector2f b, sf::Color colour) {
    lines.append(sf::Vertex(a, colour));
    lines.append(sf::Vertex(b, colour));
}

}  // namespace

void RunCharts::build(const RunHistory& history, const ChartMarks& marks, const sf::Font& font,
                      sf::FloatRect area) {
    frames_.clear();
    curves_.clear();
    texts_.clear();
    const float width = (area.width - kChartGap) / 2.f;
    const sf::FloatRect left(area.left, area.top, width, area.height);
    const sf::FloatRect right(area.left + width + kChartGap, area.top, width, area.height);
    float best = 1.f;
    for (float v : history.score) best = std::max(best, v);
    const float win = static_cast<float>(marks.win_score);
    const bool win_drawn = win <= best * kWinLineReach;
    const float top = (win_drawn ? std::max(best, win) : best) * kHeadroom;
    add_chart(history.score, top, "Score", kScoreLine, marks, win_drawn ? marks.win_score : -1,
              font, left);
    add_chart(history.reputation, kMaxReputation, "Reputation", kReputationLine, marks, -1, font,
              right);
    if (!win_drawn) {
        sf::Text t("win " + std::to_string(marks.win_score) + " is above", font, kLabelSize);
        t.setFillColor(kWin);
        t.setPosition(left.left + left.width - t.getLocalBounds().width - kLabelInset,
                      left.top + kTitleHeight);
        texts_.push_back(t);
    }
}

// Time runs left to right over the whole service; values run up from the lowest (at most 0).
void RunCharts::add_chart(const std::vector<float>& values, float top_value, const char* title,
                          sf::Color colour, const ChartMarks& marks, int win_line,
                          const sf::Font& font, sf::FloatRect box) {
    sf::Text heading(title, font, kTitleSize);
    heading.setFillColor(kTitle);
    heading.setStyle(sf::Text::Bold);
    heading.setPosition(box.left, box.top);
    texts_.push_back(heading);
    const sf::FloatRect plot(box.left, box.top + kTitleHeight, box.width,
                             box.height - kTitleHeight - kTickHeight);
    float low = 0.f;
    for (float v : values) low = std::min(low, v);
    const float span = std::max(1.f, top_value - low);
    const float seconds =
        std::max(RunHistory::kEvery, static_cast<float>(values.size()) * RunHistory::kEvery);
    auto x_of = [&](float t) { return plot.left + plot.width * std::clamp(t / seconds, 0.f, 1.f); };
    auto y_of = [&](float v) { return plot.top + plot.height * (1.f - (v - low) / span); };
    const float bottom = plot.top + plot.height;
    segment(frames_, {plot.left, bottom}, {plot.left + plot.width, bottom}, kFrame);
    segment(frames_, {plot.left, plot.top}, {plot.left, bottom}, kFrame);
    if (low < 0.f)
        segment(frames_, {plot.left, y_of(0.f)}, {plot.left + plot.width, y_of(0.f)}, kRush);
    if (marks.rush_seconds > 0.f) {
        const double rushes = std::min(std::ceil(static_cast<double>(seconds / marks.rush_seconds)),
                                       static_cast<double>(RunHistory::kMaxSamples));
        for (int i = 1; i < static_cast<int>(rushes); ++i) {
            const float t = marks.rush_seconds * static_cast<float>(i);
            segment(frames_, {x_of(t), plot.top}, {x_of(t), bottom}, kRush);
        }
    }
    if (win_line >= 0) {
        const float y = y_of(static_cast<float>(win_line));
        segment(frames_, {plot.left, y}, {plot.left + plot.width, y}, kWin);
    }
    for (float t : marks.walkouts)
        segment(frames_, {x_of(t), bottom}, {x_of(t), bottom + kTickHeight}, kWalkout);
    sf::VertexArray curve(sf::LineStrip);
    for (std::size_t i = 0; i < values.size(); ++i)
        curve.append(sf::Vertex({x_of(static_cast<float>(i) * RunHistory::kEvery), y_of(values[i])},
                                colour));
    curves_.push_back(curve);
    sf::Text top_label(std::to_string(static_cast<int>(std::lround(top_value))), font, kLabelSize);
    top_label.setFillColor(kLabel);
    top_label.setPosition(plot.left + kLabelInset, plot.top);
    texts_.push_back(top_label);
}

void RunCharts::queue() const {
    Renderer::queue(&frames_);
    for (const sf::VertexArray& c : curves_) Renderer::queue(&c);
    for (const sf::Text& t : texts_) Renderer::queue(&t);
}
