/*
 * Turns the recorded score and reputation of a service into lines and labels for two charts, then
 * hands them to the renderer. build() drops the old shapes, picks the score axis and whether the
 * win line fits on it, then sends both series through add_chart(), which maps time and value to
 * pixels. Everything lands in the shared frames_, curves_ and texts_, with the legend added last.
 * build() has to run before queue() has anything to show.
 */
#include "game/display/run_charts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/renderer.h"
#include "game/common/win_targets.h"
#include "game/display/palette.h"
#include "game/display/screen_text.h"

namespace {

constexpr float kChartGap = 40.f;
constexpr float kTitleHeight = 26.f;
// Walkout ticks hang in this band under the time axis, and the minute labels start below it.
constexpr float kTickHeight = 8.f;
constexpr float kTimeLabelHeight = 22.f;
constexpr float kLegendHeight = 26.f;
// The least size any text of the results takes: 12 pixels in a 1280 x 720 window.
constexpr unsigned kTitleSize = 18;
constexpr unsigned kLabelSize = 18;
constexpr float kLabelInset = 4.f;
constexpr float kTimeLabelWidth = 48.f;
constexpr float kSwatchWidth = 16.f;
constexpr float kLegendGap = 22.f;
// Room above the highest score or win line, a tenth of its value; the reputation axis goes without
// it.
constexpr float kHeadroom = 1.1f;
constexpr float kMaxReputation = 100.f;
constexpr float kMinute = 60.f;
// Kept ascending, as minute_step() takes the first step that is wide enough.
constexpr int kMinuteSteps[] = {1, 2, 5, 10, 20, 30, 60};
// Past this many times the best score, the win line would squash the curve flat: it is named
// instead of drawn.
constexpr float kWinLineReach = 3.f;
const sf::Color kFrame = palette::kPewter;
const sf::Color kRush = palette::kButton;
const sf::Color kWin = palette::kGold;
const sf::Color kWalkout = palette::kAlarm;
const sf::Color kScoreLine = palette::kMint;
const sf::Color kReputationLine(129, 212, 250);
const sf::Color kTitle = palette::kMist;
const sf::Color kLabel = palette::kGrey;

// An sf::Lines array pairs its vertices two by two, so both ends must go in together or every
// later line would join the wrong points.
void segment(sf::VertexArray& lines, sf::Vector2f a, sf::Vector2f b, sf::Color colour) {
    lines.append(sf::Vertex(a, colour));
    lines.append(sf::Vertex(b, colour));
}

// The seconds a chart spans: every sample, and the end of the service when it came later.
float span_of(const std::vector<float>& values, float end_time) {
    // Sample i is drawn at i * kEvery, so this reaches one interval past the last sample.
    const float sampled = static_cast<float>(values.size()) * RunHistory::kEvery;
    // kEvery as the least keeps the span above zero for an empty history, since positions are
    // divided by it.
    return std::max({RunHistory::kEvery, sampled, end_time});
}

}  // namespace

// With 600 seconds on 400 pixels a minute gets 40, so labels 48 wide need a step of 2. A span
// under a minute counts as one, and when no step is wide enough the largest is used anyway.
int minute_step(float seconds, float width, float label_width) {
    const float minutes = std::max(1.f, seconds / kMinute);
    const float per_minute = width / minutes;
    for (int step : kMinuteSteps)
        if (per_minute * static_cast<float>(step) >= label_width) return step;
    return kMinuteSteps[std::size(kMinuteSteps) - 1];
}

std::string minute_label(int minute) {
    return minute == 0 ? std::string("0") : std::to_string(minute) + "m";
}

void RunCharts::build(const RunHistory& history, const ChartMarks& marks, const sf::Font& font,
                      sf::FloatRect area) {
    frames_.clear();
    curves_.clear();
    texts_.clear();
    const float width = (area.width - kChartGap) / 2.f;
    const float height = area.height - kLegendHeight;
    const sf::FloatRect left(area.left, area.top, width, height);
    const sf::FloatRect right(area.left + width + kChartGap, area.top, width, height);
    const bool ended = marks.end_time >= 0.f;
    // At least 1, so the axis keeps a height when nothing was scored.
    float best = ended ? std::max(1.f, marks.end_score) : 1.f;
    // The samples count too, because the score may have peaked before the end.
    for (float v : history.score) best = std::max(best, v);
    const float win = static_cast<float>(marks.win_score);
    // For a win score of 5000, a best of 2000 reaches 6000 and the line is drawn with the axis up
    // to about 5500; a best of 1000 reaches only 3000, so the axis stops at about 1100.
    const bool win_drawn = win <= best * kWinLineReach;
    const float top = (win_drawn ? std::max(best, win) : best) * kHeadroom;
    // A win line of -1 tells add_chart() to draw none, as the reputation chart does below.
    add_chart(history.score, marks.end_score, top, "Score", kScoreLine, marks,
              win_drawn ? marks.win_score : -1, font, left);
    add_chart(history.reputation, marks.end_reputation, kMaxReputation, "Reputation",
              kReputationLine, marks, -1, font, right);
    // On the title's line, where no curve runs.
    if (!win_drawn) {
        sf::Text t = screen_text(
            font, "win " + win_targets::points_text(marks.win_score) + " above", kLabelSize, kWin);
        t.setPosition(left.left + left.width - t.getLocalBounds().width - kLabelInset,
                      left.top + kLabelInset);
        texts_.push_back(t);
    }
    add_legend(font, area, win_drawn);
}

// The new label must end up last in texts_, because add_legend() measures texts_.back() right
// after the call.
void RunCharts::add_label(const std::string& text, const sf::Font& font, sf::Color colour,
                          sf::Vector2f at) {
    sf::Text t = screen_text(font, text, kLabelSize, colour);
    t.setPosition(at);
    texts_.push_back(t);
}

// Time runs left to right over the whole service; values run up from the lowest (at most 0).
void RunCharts::add_chart(const std::vector<float>& values, float end_value, float top_value,
                          const char* title, sf::Color colour, const ChartMarks& marks,
                          int win_line, const sf::Font& font, sf::FloatRect box) {
    sf::Text heading = screen_text(font, title, kTitleSize, kTitle, true);
    heading.setPosition(box.left, box.top);
    texts_.push_back(heading);
    // What the title, the tick band and the minute labels leave over: a box 274 high gives a plot
    // of 218.
    const sf::FloatRect plot(box.left, box.top + kTitleHeight, box.width,
                             box.height - kTitleHeight - kTickHeight - kTimeLabelHeight);
    const bool ended = marks.end_time >= 0.f;
    // Zero stays on the axis even when every value lies above it.
    float low = ended ? std::min(0.f, end_value) : 0.f;
    for (float v : values) low = std::min(low, v);
    // The top value's label stands in the plot's top left corner: the win line keeps below it.
    const float clear = (kLabelSize + 2.f * kLabelInset) / std::max(1.f, plot.height);
    // On a plot of 26 pixels or less no axis could clear the label, and the divisor would be zero
    // or negative.
    if (win_line >= 0 && clear < 1.f)
        top_value = std::max(top_value, low + (static_cast<float>(win_line) - low) / (1.f - clear));
    const float span = std::max(1.f, top_value - low);
    const float seconds = span_of(values, marks.end_time);
    // Times outside the span are held at the plot's edges.
    auto x_of = [&](float t) { return plot.left + plot.width * std::clamp(t / seconds, 0.f, 1.f); };
    // Screen y grows downwards, hence the 1 minus: from -200 to 800, a value of 300 lands halfway
    // up.
    auto y_of = [&](float v) { return plot.top + plot.height * (1.f - (v - low) / span); };
    const float bottom = plot.top + plot.height;
    segment(frames_, {plot.left, bottom}, {plot.left + plot.width, bottom}, kFrame);
    segment(frames_, {plot.left, plot.top}, {plot.left, bottom}, kFrame);
    // The bottom edge stands for the lowest value, so zero needs its own line once values go
    // negative.
    if (low < 0.f)
        segment(frames_, {plot.left, y_of(0.f)}, {plot.left + plot.width, y_of(0.f)}, kRush);
    if (marks.rush_seconds > 0.f) {
        // Capped as a double before the cast, so a tiny rush length can't overflow the int or fill
        // the chart with lines.
        const double rushes = std::min(std::ceil(static_cast<double>(seconds / marks.rush_seconds)),
                                       static_cast<double>(RunHistory::kMaxSamples));
        // Only boundaries inside the span: 300 seconds of 120-second rushes give lines at 120 and
        // 240, while 240 seconds give just the one at 120.
        for (int i = 1; i < static_cast<int>(rushes); ++i) {
            const float t = marks.rush_seconds * static_cast<float>(i);
            segment(frames_, {x_of(t), plot.top}, {x_of(t), bottom}, kRush);
        }
    }
    if (win_line >= 0) {
        const float y = y_of(static_cast<float>(win_line));
        segment(frames_, {plot.left, y}, {plot.left + plot.width, y}, kWin);
        // Just under the line at the left, where the curve starts low; the top value's label
        // stands above the line there.
        const std::string text = "win " + win_targets::points_text(win_line);
        // Measured so that taking off b.top starts the ink, not the line box, kLabelInset below
        // the line.
        const sf::FloatRect b = sf::Text(text, font, kLabelSize).getLocalBounds();
        add_label(text, font, kWin, {plot.left + kLabelInset, y + kLabelInset - b.top});
    }
    for (float t : marks.walkouts)
        segment(frames_, {x_of(t), bottom}, {x_of(t), bottom + kTickHeight}, kWalkout);
    // A strip joins points in the order they are added, so the end point has to follow the
    // samples.
    sf::VertexArray curve(sf::LineStrip);
    for (std::size_t i = 0; i < values.size(); ++i)
        curve.append(sf::Vertex({x_of(static_cast<float>(i) * RunHistory::kEvery), y_of(values[i])},
                                colour));
    if (ended) curve.append(sf::Vertex({x_of(marks.end_time), y_of(end_value)}, colour));
    // Pushed even when empty, so the reputation's curve always comes second.
    curves_.push_back(curve);
    // This is the top of the axis, not the best score: a best of 1000 without a win line shows
    // 1100.
    add_label(win_targets::points_text(static_cast<int>(std::lround(top_value))), font, kLabel,
              {plot.left + kLabelInset, plot.top});
    add_time_labels(seconds, plot, font);
}

// Whole minutes under the ticks, as often as they fit.
void RunCharts::add_time_labels(float seconds, sf::FloatRect plot, const sf::Font& font) {
    const int step = minute_step(seconds, plot.width, kTimeLabelWidth);
    const float y = plot.top + plot.height + kTickHeight;
    for (int minute = 0; static_cast<float>(minute) * kMinute <= seconds; minute += step) {
        const float x = plot.left + plot.width * static_cast<float>(minute) * kMinute / seconds;
        sf::Text t(minute_label(minute), font, kLabelSize);
        // The width is needed to hold a label near the end inside the plot's right edge.
        const float w = t.getLocalBounds().width;
        // The first label starts at the axis; the others centre on their minute.
        add_label(minute_label(minute), font, kLabel,
                  {minute == 0 ? x : std::min(x - w / 2.f, plot.left + plot.width - w), y});
    }
}

// One line under both charts: a short stroke in each mark's colour, then what it marks.
void RunCharts::add_legend(const sf::Font& font, sf::FloatRect area, bool win_drawn) {
    struct Entry {
        sf::Color colour;
        bool upright;
        const char* text;
    };
    const Entry entries[] = {
        {kRush, true, "new rush"}, {kWalkout, true, "walkout"}, {kWin, false, "win score"}};
    float x = area.left;
    const float y = area.top + area.height - kLegendHeight + 4.f;
    for (const Entry& e : entries) {
        // The win score is the one level stroke, so this leaves out only that entry, and x stays
        // put so no gap shows.
        if (!e.upright && !win_drawn) continue;
        // Halfway down an upright stroke, which runs from y + 1 to y + 19.
        const float mid = y + kLabelSize / 2.f + 1.f;
        if (e.upright)
            segment(frames_, {x + kSwatchWidth / 2.f, y + 1.f},
                    {x + kSwatchWidth / 2.f, y + kLabelSize + 1.f}, e.colour);
        else
            segment(frames_, {x, mid}, {x + kSwatchWidth, mid}, e.colour);
        add_label(e.text, font, kLabel, {x + kSwatchWidth + 4.f, y});
        // Moves on by the measured width of the label just added.
        x += kSwatchWidth + 4.f + texts_.back().getLocalBounds().width + kLegendGap;
    }
}

// Frames go first and texts last, so the labels lie over the lines.
void RunCharts::queue() const {
    Renderer::queue(&frames_);
    for (const sf::VertexArray& c : curves_) Renderer::queue(&c);
    for (const sf::Text& t : texts_) Renderer::queue(&t);
}
