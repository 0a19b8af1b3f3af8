#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <vector>

// The score and the reputation of one service, sampled once a second of service time as the
// service runs; read from the service, never read by it.
struct RunHistory {
    static constexpr float kEvery = 1.f;
    // Four days of service: more than any recording holds, and a bound whatever the clock says.
    static constexpr int kMaxSamples = 4 * 24 * 3600;

    std::vector<float> score;
    std::vector<float> reputation;

    // Takes every sample due by `time`, holding the values of this moment.
    void sample(float time, int score_now, int reputation_now);
};

// What the two charts mark besides the lines.
struct ChartMarks {
    float rush_seconds = 120.f;  // a boundary every this many seconds
    int win_score = 5000;
    std::vector<float> walkouts;  // service times
};

// Two small line charts of a finished service, side by side in `area`: the score (with the win
// score, when it is within reach of the chart, as a line) and the reputation, each with the rush
// boundaries and a tick under each walkout.
class RunCharts {
public:
    void build(const RunHistory& history, const ChartMarks& marks, const sf::Font& font,
               sf::FloatRect area);
    void queue() const;

private:
    void add_chart(const std::vector<float>& values, float top_value, const char* title,
                   sf::Color colour, const ChartMarks& marks, int win_line, const sf::Font& font,
                   sf::FloatRect box);

    sf::VertexArray frames_{sf::Lines};
    std::vector<sf::VertexArray> curves_;
    std::vector<sf::Text> texts_;
};
