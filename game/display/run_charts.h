#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <string>
#include <vector>

#include "game/service/run_history.h"

// What the two charts mark besides the lines.
struct ChartMarks {
    float rush_seconds = 120.f;  // a boundary every this many seconds
    int win_score = 5000;
    std::vector<float> walkouts;  // service times
    // The moment the service ended and the values it ended on, which the once-a-second samples
    // may fall short of; a negative time adds nothing.
    float end_time = -1.f;
    float end_score = 0.f;
    float end_reputation = 0.f;
};

// The step between the time axis's minute labels, in whole minutes, so that labels `label_width`
// apart fit on a plot `width` wide covering `seconds`: 1, 2, 5, 10, 20, 30 or 60.
int minute_step(float seconds, float width, float label_width);
// "0", "1m", "2m": the label of a minute on the time axis.
std::string minute_label(int minute);

// Two small line charts of a finished service, side by side in `area`: the score (with the win
// score, when it is within reach of the chart, as a line carrying its number) and the
// reputation, each with the rush boundaries, a tick under each walkout and minute labels, and a
// legend under both.
class RunCharts {
public:
    void build(const RunHistory& history, const ChartMarks& marks, const sf::Font& font,
               sf::FloatRect area);
    void queue() const;

    // What was built, for tests: one curve per chart, score first.
    const std::vector<sf::VertexArray>& curves() const { return curves_; }
    const std::vector<sf::Text>& texts() const { return texts_; }
    // The frames, the rush boundaries, the ticks, the win line and the legend's strokes.
    const sf::VertexArray& lines() const { return frames_; }

private:
    void add_chart(const std::vector<float>& values, float end_value, float top_value,
                   const char* title, sf::Color colour, const ChartMarks& marks, int win_line,
                   const sf::Font& font, sf::FloatRect box);
    void add_time_labels(float seconds, sf::FloatRect plot, const sf::Font& font);
    void add_legend(const sf::Font& font, sf::FloatRect area, bool win_drawn);
    void add_label(const std::string& text, const sf::Font& font, sf::Color colour,
                   sf::Vector2f at);

    sf::VertexArray frames_{sf::Lines};
    std::vector<sf::VertexArray> curves_;
    std::vector<sf::Text> texts_;
};
