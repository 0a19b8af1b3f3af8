#include "game/ui/score_tabs.h"

#include "engine/renderer.h"
#include "game/common/win_targets.h"
#include "game/display/palette.h"
#include "game/display/screen_text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kTabsLeft = 820.f;
constexpr float kTabsRight = 1490.f;
constexpr float kTabsTop = 196.f;
constexpr float kTabWidth = 210.f;
constexpr float kTabHeight = 46.f;
constexpr float kTabGap = 10.f;
// Room for "<" or ">" at an end of the row when tabs lie beyond it.
constexpr float kMarkerRoom = 30.f;
constexpr float kHintGap = 8.f;
constexpr unsigned kTabTextSize = 18;
constexpr float kLabelMargin = 6.f;
constexpr unsigned kMarkerSize = 28;
constexpr unsigned kTabHintSize = 15;
const sf::Color kTab = palette::kButton;
const sf::Color kTabShown = palette::kGreen;
const sf::Color kHint = palette::kGrey;
constexpr const char* kHintText = "Left / Right: another target's table";

// "Relaxed 2,250", or "Win 400" for a table of runs played to a score that is no target.
std::string tab_label(int win_score) {
    const int index = win_targets::index_of_score(win_score);
    const std::string points = win_targets::points_text(win_score);
    if (index < 0) return "Win " + points;
    return std::string(win_targets::at(static_cast<std::size_t>(index)).name) + " " + points;
}

// Centred on the box from `x` that is `width` wide, and made smaller until it fits inside it.
sf::Text centred_label(const sf::Font& font, const std::string& text, unsigned size, float x,
                       float width, bool bold = false) {
    sf::Text label = screen_text(font, text, size, sf::Color::White, bold);
    centre_label_in(label, {x, kTabsTop, width, kTabHeight}, kLabelMargin);
    return label;
}

}  // namespace

int first_shown_tab(int count, int chosen, int shown) {
    if (count <= shown) return 0;
    return std::clamp(chosen - (shown - 1) / 2, 0, count - shown);
}

void ScoreTabs::build(const sf::Font& font, const std::vector<int>& win_scores, int chosen) {
    tabs.clear();
    labels.clear();
    markers_.clear();
    chosen_ = chosen;
    const int count = static_cast<int>(win_scores.size());
    first = first_shown_tab(count, chosen, kShownTabs);
    const int shown = std::min(count, kShownTabs);
    const bool windowed = count > kShownTabs;
    const float left = windowed ? kTabsLeft + kMarkerRoom : kTabsLeft;
    const float right = windowed ? kTabsRight - kMarkerRoom : kTabsRight;
    const float n = static_cast<float>(shown);
    const float width = std::min(kTabWidth, (right - left - (n - 1.f) * kTabGap) / n);
    for (int i = 0; i < shown; ++i) {
        const int table = first + i;
        const bool on_show = table == chosen;
        const float x = right - (n - static_cast<float>(i)) * (width + kTabGap) + kTabGap;
        sf::RectangleShape tab({width, kTabHeight});
        tab.setPosition(x, kTabsTop);
        tab.setFillColor(on_show ? kTabShown : kTab);
        tab.setOutlineColor(sf::Color::White);
        tab.setOutlineThickness(on_show ? 2.f : 0.f);
        tabs.push_back(tab);
        labels.push_back(centred_label(font, tab_label(win_scores[static_cast<std::size_t>(table)]),
                                       kTabTextSize, x, width, on_show));
    }
    if (first > 0) add_marker(font, "<", kTabsLeft, chosen - 1);
    if (first + shown < count) add_marker(font, ">", kTabsRight - kMarkerRoom, chosen + 1);
    add_hint(font, count);
}

void ScoreTabs::add_marker(const sf::Font& font, const char* text, float x, int table) {
    labels.push_back(centred_label(font, text, kMarkerSize, x, kMarkerRoom));
    markers_.push_back({sf::FloatRect(x, kTabsTop, kMarkerRoom, kTabHeight), table});
}

// Three tables need no count: the targets' own tabs always show.
void ScoreTabs::add_hint(const sf::Font& font, int count) {
    std::string text = kHintText;
    if (count > kShownTabs)
        text = std::to_string(chosen_ + 1) + " of " + std::to_string(count) + "   .   " + text;
    sf::Text hint = screen_text(font, text, kTabHintSize, kHint);
    const sf::FloatRect b = hint.getLocalBounds();
    hint.setPosition(std::round(kTabsRight - b.width - b.left), kTabsTop + kTabHeight + kHintGap);
    labels.push_back(hint);
}

int ScoreTabs::hit(sf::Vector2f p) const {
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].getGlobalBounds().contains(p)) return first + static_cast<int>(i);
    for (const Marker& m : markers_)
        if (m.area.contains(p)) return m.table;
    return -1;
}

void ScoreTabs::render() const {
    for (const sf::RectangleShape& tab : tabs) Renderer::queue(&tab);
    for (const sf::Text& label : labels) Renderer::queue(&label);
}
