#include "game/ui/score_histogram.h"

#include "game/common/win_targets.h"
#include "game/evaluation/rule_lab.h"
#include "game/ui/rule_editor_style.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace rule_editor;

namespace {

constexpr float kCountRoom = 22.f;  // over the tallest bar, for its count
constexpr float kLabelGap = 4.f;
constexpr float kLabelsHeight = 26.f;
constexpr unsigned kCountSize = 14, kScaleSize = 14, kMarkSize = 15;
const sf::Color kTargetLine(255, 213, 79, 150);

}  // namespace

float add_score_histogram(const ScoreHistogram& h, ScreenParts& p) {
    const sf::FloatRect& b = h.box;
    p.rect(b.left, b.top, b.width, b.height, h.back);
    const auto bins = rule_lab::histogram(h.scores, h.range.first, h.range.second, rule_lab::kBins);
    const int tallest = std::max(1, *std::max_element(bins.begin(), bins.end()));
    const float pitch = b.width / static_cast<float>(bins.size());
    for (std::size_t i = 0; i < bins.size(); ++i) {
        if (bins[i] == 0) continue;
        const float bar = (b.height - kCountRoom) * static_cast<float>(bins[i]) / tallest;
        const double from =
            h.range.first + (h.range.second - h.range.first) * static_cast<double>(i) / bins.size();
        const float x = b.left + pitch * static_cast<float>(i);
        p.rect(x + 2, b.top + b.height - bar, pitch - 4, bar,
               from >= h.win_score ? kChartWinning : kChartBar);
        p.text(std::to_string(bins[i]), x + pitch / 2 - 6, b.top + b.height - bar - 20, kCountSize,
               sf::Color::White);
    }
    const float span = static_cast<float>(h.range.second - h.range.first);
    const auto at = [&](int score) { return b.left + b.width * (score - h.range.first) / span; };
    const float under = b.top + b.height + kLabelGap;
    p.rect(at(h.win_score) - 1.5f, b.top - 4, 3, b.height + 8, kChartWinLine);
    if (win_targets::index_of_score(h.win_score, h.targets) < 0)
        p.centred("win " + std::to_string(h.win_score), at(h.win_score), under, kMarkSize,
                  kChartWinLine);
    // Each target the services were played far enough to tell, named under the bars.
    for (std::size_t i = 0; i < win_targets::kCount; ++i) {
        const WinTarget target = win_targets::at(i, h.targets);
        if (target.score > h.win_score || target.score < h.range.first) continue;
        if (target.score != h.win_score)
            p.rect(at(target.score) - 1.f, b.top, 2, b.height, kTargetLine);
        p.centred(target.name, at(target.score), under, kMarkSize, kChartWinLine);
    }
    p.text(std::to_string(h.range.first), b.left, under, kScaleSize, kHelp);
    sf::Text& hi = p.text(std::to_string(h.range.second), 0, under, kScaleSize, kHelp);
    hi.setPosition(std::round(b.left + b.width - hi.getLocalBounds().width), under);
    return kLabelsHeight;
}
