#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <string>
#include <vector>

// The first of the `shown` tabs on view when tab `chosen` of `count` is on show: the chosen one
// stays in view, with the others around it, and the window never runs past either end.
int first_shown_tab(int count, int chosen, int shown);

// A tab's words for a table played to `win_score` at a restaurant with `targets`: "Relaxed
// 2,250", or "Win 400" for a score that is none of its targets.
std::string target_label(const std::array<int, 3>& targets, int win_score);

// The high-score screen's row of table tabs, one per restaurant and win score, each naming the
// restaurant over the target. However many tables there are, at most kShownTabs show, with
// "<" / ">" where more lie off either end and "3 of 17" to say which one this is.
class ScoreTabs {
public:
    static constexpr int kShownTabs = 3;

    struct Tab {
        std::string place;   // the restaurant's name
        std::string target;  // target_label's words
    };

    // Lays the row out for `tables`, `chosen` on show.
    void build(const sf::Font& font, const std::vector<Tab>& tables, int chosen);
    // The table a click at `p` asks for: a tab's, or the one beside the chosen one for a marker;
    // -1 for none.
    int hit(sf::Vector2f p) const;
    void render() const;

    std::vector<sf::RectangleShape> tabs;
    // The target of each tab in `tabs`, then the markers shown, then the hint under the row.
    std::vector<sf::Text> labels;
    // The restaurant's name over the target of each tab in `tabs`.
    std::vector<sf::Text> places;
    int first = 0;  // the table of tabs[0]

private:
    void add_marker(const sf::Font& font, const char* text, float x, int table);
    void add_hint(const sf::Font& font, int count);

    struct Marker {
        sf::FloatRect area;
        int table = -1;
    };
    std::vector<Marker> markers_;
    int chosen_ = 0;
};
