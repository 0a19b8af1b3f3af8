#include "game/ui/score_histogram.h"

#include "game/common/text_size.h"
#include "game/common/win_targets.h"
#include "game/evaluation/rule_lab.h"
#include "game/ui/rule_editor_style.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace rule_editor;

namespace {

constexpr float kCountRoom = 24.f;  // over the tallest bar, for its count
constexpr float kCountRise = 22.f;
constexpr float kLabelGap = 4.f;
constexpr float kLabelsHeight = 28.f;  // a row of names under the bars
constexpr float kNameGap = 8.f;        // least room between two names, or a name and the scale
constexpr unsigned kCountSize = kLeastTextSize, kScaleSize = kLeastTextSize,
                   kMarkSize = kLeastTextSize;

// Closer than the gap counts as running into each other: "Expert6,000" reads as one word.
bool overlap(const sf::FloatRect& a, const sf::FloatRect& b) {
    return a.left < b.left + b.width + kNameGap && b.left < a.left + a.width + kNameGap &&
           a.top < b.top + b.height && b.top < a.top + a.height;
}

sf::Text screen_text_like(const ScreenParts& p, const std::string& s, unsigned size,
                          const sf::Color& colour) {
    sf::Text t(sf::String::fromUtf8(s.begin(), s.end()), *p.font, size);
    t.setFillColor(colour);
    return t;
}

// The ends of the scale are only a guide: an end that would run into a target's name is left
// out, since the name says more there.
void add_scale_end(ScreenParts& p, const std::string& label, float x, bool right_aligned, float y,
                   const std::vector<sf::FloatRect>& names) {
    sf::Text t = screen_text_like(p, label, kScaleSize, kHelp);
    const sf::FloatRect b = t.getLocalBounds();
    const float left = std::round(right_aligned ? x - b.width - b.left : x);
    t.setPosition(left, y);
    const sf::FloatRect ink = t.getGlobalBounds();
    for (const sf::FloatRect& name : names)
        if (overlap(ink, name)) return;
    p.texts.push_back(t);
}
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
        sf::Text& count = p.text(std::to_string(bins[i]), 0, b.top + b.height - bar - kCountRise,
                                 kCountSize, sf::Color::White);
        const sf::FloatRect c = count.getLocalBounds();
        count.setPosition(std::round(x + pitch / 2 - c.width / 2 - c.left), count.getPosition().y);
    }
    const float span = static_cast<float>(h.range.second - h.range.first);
    const auto at = [&](int score) { return b.left + b.width * (score - h.range.first) / span; };
    const float under = b.top + b.height + kLabelGap;
    p.rect(at(h.win_score) - 1.5f, b.top - 4, 3, b.height + 8, kChartWinLine);
    // Each target the services were played far enough to tell, named under the bars, lowest
    // first; on a narrow chart a name that would run into the one before it takes a second row.
    std::vector<std::pair<int, std::string>> marks;
    for (std::size_t i = 0; i < win_targets::kCount; ++i) {
        const WinTarget target = win_targets::at(i, h.targets);
        if (target.score > h.win_score || target.score < h.range.first) continue;
        if (target.score != h.win_score)
            p.rect(at(target.score) - 1.f, b.top, 2, b.height, kTargetLine);
        marks.emplace_back(target.score, target.name);
    }
    if (win_targets::index_of_score(h.win_score, h.targets) < 0)
        marks.emplace_back(h.win_score, "win " + win_targets::points_text(h.win_score));
    std::vector<sf::FloatRect> names;
    bool second_row = false;
    for (const auto& [score, name] : marks) {
        sf::Text& text = p.centred(name, at(score), under, kMarkSize, kChartWinLine);
        if (!names.empty() && overlap(text.getGlobalBounds(), names.back())) {
            text.move(0.f, kLabelsHeight);
            second_row = true;
        }
        names.push_back(text.getGlobalBounds());
    }
    add_scale_end(p, win_targets::points_text(h.range.first), b.left, false, under, names);
    add_scale_end(p, win_targets::points_text(h.range.second), b.left + b.width, true, under,
                  names);
    return second_row ? 2.f * kLabelsHeight : kLabelsHeight;
}
