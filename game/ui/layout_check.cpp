/*
 * Checks a screen's boxes and labels in three passes: boxes against the panel, labels against the
 * panel and their own box, then labels against each other.
 */
#include "game/ui/layout_check.h"

#include "game/ui/ink_boxes.h"

#include <cstddef>

namespace {

using ink_boxes::holds_point;
using ink_boxes::inside;
using ink_boxes::kSlack;
using ink_boxes::overlap;

std::string name_of(const sf::Text& t) { return "'" + t.getString().toAnsiString() + "'"; }

// The smallest box the ink's top left corner falls in: the card or button the label belongs to.
const sf::RectangleShape* home_of(const sf::FloatRect& ink, const ScreenParts& parts) {
    // Stays null for a label that starts in no box, which the caller then checks against the panel
    // only.
    const sf::RectangleShape* home = nullptr;
    float home_area = 0.f;
    for (const sf::RectangleShape& r : parts.rects) {
        const sf::FloatRect box = r.getGlobalBounds();
        const float area = box.width * box.height;
        // The probe sits kSlack inside the ink's corner, so ink starting at 99.6 still finds a box
        // whose edge is at 100.
        if (!holds_point(box, ink.left + kSlack, ink.top + kSlack)) continue;
        if (!home || area < home_area) {
            home = &r;
            home_area = area;
        }
    }
    return home;
}

}  // namespace

std::vector<std::string> layout_problems(const ScreenParts& parts, const sf::FloatRect& panel) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < parts.rects.size(); ++i)
        if (!inside(parts.rects[i].getGlobalBounds(), panel))
            problems.push_back("box " + std::to_string(i) + " leaves the panel");
    std::vector<const sf::Text*> labels;
    for (const sf::Text& t : parts.texts) {
        const sf::FloatRect ink = t.getGlobalBounds();
        if (ink.width <= 0.f || ink.height <= 0.f) continue;  // an empty or blank text
        // Kept before the panel check, so a label that leaves the panel is still compared with the
        // others.
        labels.push_back(&t);
        if (!inside(ink, panel)) {
            problems.push_back(name_of(t) + " leaves the panel");
            continue;
        }
        const sf::RectangleShape* home = home_of(ink, parts);
        if (home && !inside(ink, home->getGlobalBounds()))
            problems.push_back(name_of(t) + " spills out of its box");
    }
    // Starting at i + 1 reports each pair once and never compares a label with itself.
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            if (overlap(labels[i]->getGlobalBounds(), labels[j]->getGlobalBounds()))
                problems.push_back(name_of(*labels[i]) + " runs into " + name_of(*labels[j]));
    return problems;
}
