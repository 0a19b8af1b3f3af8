#include "game/ui/layout_check.h"

#include <cstddef>

namespace {

// Ink that merely touches, or anti-aliasing a fraction of a pixel over an edge, is no collision.
constexpr float kSlack = 0.5f;

bool inside(const sf::FloatRect& inner, const sf::FloatRect& outer) {
    return inner.left >= outer.left - kSlack && inner.top >= outer.top - kSlack &&
           inner.left + inner.width <= outer.left + outer.width + kSlack &&
           inner.top + inner.height <= outer.top + outer.height + kSlack;
}

bool overlap(const sf::FloatRect& a, const sf::FloatRect& b) {
    return a.left + kSlack < b.left + b.width && b.left + kSlack < a.left + a.width &&
           a.top + kSlack < b.top + b.height && b.top + kSlack < a.top + a.height;
}

bool contains_point(const sf::FloatRect& r, float x, float y) {
    return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
}

std::string name_of(const sf::Text& t) { return "'" + t.getString().toAnsiString() + "'"; }

// The smallest box the ink's top left corner falls in: the card or button the label belongs to.
const sf::RectangleShape* home_of(const sf::FloatRect& ink, const ScreenParts& parts) {
    const sf::RectangleShape* home = nullptr;
    float home_area = 0.f;
    for (const sf::RectangleShape& r : parts.rects) {
        const sf::FloatRect box = r.getGlobalBounds();
        const float area = box.width * box.height;
        if (!contains_point(box, ink.left + kSlack, ink.top + kSlack)) continue;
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
        labels.push_back(&t);
        if (!inside(ink, panel)) {
            problems.push_back(name_of(t) + " leaves the panel");
            continue;
        }
        const sf::RectangleShape* home = home_of(ink, parts);
        if (home && !inside(ink, home->getGlobalBounds()))
            problems.push_back(name_of(t) + " spills out of its box");
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            if (overlap(labels[i]->getGlobalBounds(), labels[j]->getGlobalBounds()))
                problems.push_back(name_of(*labels[i]) + " runs into " + name_of(*labels[j]));
    return problems;
}
