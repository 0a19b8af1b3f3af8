/*
 * Lays out a right-aligned row of tabs, one for each score table shown, and tells which table a
 * click means. build picks the run of tables around the chosen one and fills the tabs, their two
 * lines of text, the end markers and the hint. render queues what build left, and hit tests points
 * against the same layout. Call build again whenever the tables or the choice change, as neither
 * of the others updates it.
 */
#include "game/ui/score_tabs.h"

#include "engine/renderer.h"
#include "game/common/text_size.h"
#include "game/common/win_targets.h"
#include "game/display/palette.h"
#include "game/display/screen_text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kTabsLeft = 820.f;
constexpr float kTabsRight = 1490.f;
// Tall enough for two lines: the restaurant over the target. The row starts above the title's
// top so the hint under it still clears the table's first row.
constexpr float kTabsTop = 180.f;
constexpr float kTabWidth = 210.f;
constexpr float kTabHeight = 62.f;
constexpr float kPlaceHeight = 28.f;
constexpr float kLineInset = 3.f;
constexpr float kTabGap = 10.f;
// Room for "<" or ">" at an end of the row when tabs lie beyond it.
constexpr float kMarkerRoom = 30.f;
constexpr float kHintGap = 8.f;
constexpr unsigned kTabTextSize = 18;
constexpr unsigned kPlaceTextSize = 18;
constexpr unsigned kSmallestTabText = 12;
constexpr float kLabelMargin = 6.f;
constexpr unsigned kMarkerSize = 28;
constexpr unsigned kTabHintSize = kLeastTextSize;
const sf::Color kTab = palette::kButton;
const sf::Color kTabShown = palette::kGreen;
const sf::Color kHint = palette::kGrey;
const sf::Color kPlace = palette::kMist;
constexpr const char* kCutMark = "~";
constexpr const char* kHintText = "Left / Right: another target's table";

// A band of the row, top and height.
struct Band {
    float top;
    float height;
};
constexpr Band kWholeTab{kTabsTop, kTabHeight};
constexpr Band kPlaceLine{kTabsTop + kLineInset, kPlaceHeight};
constexpr Band kTargetLine{kTabsTop + kPlaceHeight, kTabHeight - kPlaceHeight - kLineInset};

// Centred in the box from `x` that is `width` wide within `band`, and made smaller until it fits
// inside it.
sf::Text centred_label(const sf::Font& font, const std::string& text, unsigned size, float x,
                       float width, Band band, bool bold = false) {
    sf::Text label = screen_text(font, text, size, sf::Color::White, bold);
    const auto too_wide = [&] { return label.getLocalBounds().width > width - 2.f * kLabelMargin; };
    while (label.getCharacterSize() > kSmallestTabText && too_wide())
        label.setCharacterSize(label.getCharacterSize() - 1);
    // A player's restaurant may have a long name: past the smallest size it is cut, marked so.
    sf::String shown = label.getString();
    // shown never holds the mark itself: each pass drops one more character and sets the rest with
    // "~" after it, down to a single character at the least.
    while (too_wide() && shown.getSize() > 1) {
        shown.erase(shown.getSize() - 1);
        label.setString(shown + kCutMark);
    }
    // Glyph bounds need not start at the text's origin, so their left and top are taken off;
    // rounding keeps the letters on whole pixels and sharp.
    const sf::FloatRect b = label.getLocalBounds();
    label.setPosition(std::round(x + (width - b.width) / 2.f - b.left),
                      std::round(band.top + (band.height - b.height) / 2.f - b.top));
    return label;
}

}  // namespace

std::string target_label(const std::array<int, 3>& targets, int win_score) {
    const std::string points = win_targets::points_text(win_score);
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i] == win_score) return std::string(win_targets::at(i).name) + " " + points;
    return "Win " + points;
}

// Keeps the chosen tab in the middle where it can. Of 7 tables with 3 shown, chosen 4 starts the
// row at 3, while chosen 6 would start it at 5 and is held to 4 so that the row stays full. The
// early return also keeps clamp's upper bound from falling below its lower one.
int first_shown_tab(int count, int chosen, int shown) {
    if (count <= shown) return 0;
    return std::clamp(chosen - (shown - 1) / 2, 0, count - shown);
}

void ScoreTabs::build(const sf::Font& font, const std::vector<Tab>& tables, int chosen) {
    tabs.clear();
    labels.clear();
    places.clear();
    markers_.clear();
    chosen_ = chosen;
    const int count = static_cast<int>(tables.size());
    first = first_shown_tab(count, chosen, kShownTabs);
    const int shown = std::min(count, kShownTabs);
    const bool windowed = count > kShownTabs;
    // Room for a marker is kept at both ends even when only one is drawn, so the tabs keep their
    // width and places as the choice moves.
    const float left = windowed ? kTabsLeft + kMarkerRoom : kTabsLeft;
    const float right = windowed ? kTabsRight - kMarkerRoom : kTabsRight;
    const float n = static_cast<float>(shown);
    // Three tabs across the full 670 could be about 216 wide and are held to 210; between markers
    // 610 is left, and they shrink to about 196.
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
        const Tab& words = tables[static_cast<std::size_t>(table)];
        labels.push_back(
            centred_label(font, words.target, kTabTextSize, x, width, kTargetLine, on_show));
        places.push_back(centred_label(font, words.place, kPlaceTextSize, x, width, kPlaceLine));
        places.back().setFillColor(kPlace);
    }
    // A marker moves the choice by one table, not by a whole row. first above 0 implies that
    // chosen is at least 1, and tables beyond the row imply that chosen is not the last, so both
    // indexes exist.
    if (first > 0) add_marker(font, "<", kTabsLeft, chosen - 1);
    if (first + shown < count) add_marker(font, ">", kTabsRight - kMarkerRoom, chosen + 1);
    add_hint(font, count);
}

void ScoreTabs::add_marker(const sf::Font& font, const char* text, float x, int table) {
    labels.push_back(centred_label(font, text, kMarkerSize, x, kMarkerRoom, kWholeTab));
    markers_.push_back({sf::FloatRect(x, kTabsTop, kMarkerRoom, kTabHeight), table});
}

// Three tables need no count: the targets' own tabs always show.
void ScoreTabs::add_hint(const sf::Font& font, int count) {
    std::string text = kHintText;
    // chosen_ counts from 0 and the player from 1, so index 4 among 7 tables reads "5 of 7".
    if (count > kShownTabs)
        text = std::to_string(chosen_ + 1) + " of " + std::to_string(count) + "   .   " + text;
    sf::Text hint = screen_text(font, text, kTabHintSize, kHint);
    const sf::FloatRect b = hint.getLocalBounds();
    hint.setPosition(std::round(kTabsRight - b.width - b.left), kTabsTop + kTabHeight + kHintGap);
    labels.push_back(hint);
}

int ScoreTabs::hit(sf::Vector2f p) const {
    // Tabs are stored by their position in the row, so first is added to get the table; a marker
    // already holds its table.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].getGlobalBounds().contains(p)) return first + static_cast<int>(i);
    for (const Marker& m : markers_)
        if (m.area.contains(p)) return m.table;
    return -1;
}

void ScoreTabs::render() const {
    for (const sf::RectangleShape& tab : tabs) Renderer::queue(&tab);
    for (const sf::Text& label : labels) Renderer::queue(&label);
    for (const sf::Text& place : places) Renderer::queue(&place);
}
