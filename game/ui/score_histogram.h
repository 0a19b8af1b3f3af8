#pragma once

#include "game/common/win_targets.h"
#include "game/display/screen_parts.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <utility>
#include <vector>

// Final scores of a set of services as bars on a scale shared with the chart beside it, the
// win score and every target up to it marked: the rule lab's and the coach's charts.
struct ScoreHistogram {
    std::vector<int> scores;
    std::pair<int, int> range;  // see rule_lab::shared_range
    int win_score = 0;
    sf::FloatRect box;  // where the bars stand; the labels go under it
    sf::Color back;
    // The targets of the restaurant played.
    win_targets::Scores targets = win_targets::house_scores();
};

// Adds the chart to `parts`; returns the height its labels take under the box.
float add_score_histogram(const ScoreHistogram& chart, ScreenParts& parts);
