#include "tests/ui/frame_check.h"

#include <cstddef>
#include <cstdio>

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

bool holds_point(const sf::FloatRect& r, float x, float y) {
    return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
}

// The smallest filled box the ink's top left corner falls in: the card, row or button the text
// was written on. Null when it stands on no box at all.
const sf::FloatRect* panel_of(const sf::FloatRect& ink, const std::vector<sf::FloatRect>& boxes) {
    const sf::FloatRect* home = nullptr;
    for (const sf::FloatRect& box : boxes) {
        if (!holds_point(box, ink.left + kSlack, ink.top + kSlack)) continue;
        if (!home || box.width * box.height < home->width * home->height) home = &box;
    }
    return home;
}

// "..." (or its single character) anywhere, or a word cut with "~".
bool shortened(const std::string& s) {
    if (s.find("...") != std::string::npos || s.find("\xE2\x80\xA6") != std::string::npos)
        return true;
    for (std::size_t at = s.find('~'); at != std::string::npos; at = s.find('~', at + 1)) {
        const bool after_word = at > 0 && s[at - 1] != ' ';
        const bool ends_word = at + 1 == s.size() || s[at + 1] == ' ' || s[at + 1] == '\n';
        if (after_word && ends_word) return true;
    }
    return false;
}

}  // namespace

std::vector<LayoutProblem> frame_problems(const FrameCapture& frame) {
    using namespace layout_kind;
    std::vector<LayoutProblem> problems;
    const auto& texts = frame.texts;
    for (const CapturedText& t : texts) {
        if (!inside(t.bounds, frame.view)) {
            problems.push_back({kView, t.utf8, "", t.pixels});
        } else if (const sf::FloatRect* panel = panel_of(t.bounds, frame.boxes);
                   panel && !inside(t.bounds, *panel)) {
            problems.push_back({kPanel, t.utf8, "", t.pixels});
        }
        if (shortened(t.utf8)) problems.push_back({kShortened, t.utf8, "", t.pixels});
        if (t.pixels < kLeastReadablePixels) problems.push_back({kSmall, t.utf8, "", t.pixels});
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (overlap(texts[i].bounds, texts[j].bounds))
                problems.push_back({kOverlap, texts[i].utf8, texts[j].utf8, texts[i].pixels});
    return problems;
}

namespace {

std::string one_line(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\n' ? std::string(" / ") : std::string(1, c);
    return out;
}

}  // namespace

std::string problem_line(const std::string& screen, const LayoutProblem& p) {
    std::string line = screen + ": " + p.kind;
    if (p.kind == layout_kind::kSmall) {
        char size[32];
        std::snprintf(size, sizeof size, " (%.1f px)", static_cast<double>(p.pixels));
        line += size;
    }
    line += ": '" + one_line(p.text) + "'";
    if (!p.other.empty()) line += " with '" + one_line(p.other) + "'";
    return line;
}
