#include "tests/ui/frame_check.h"

#include "game/ui/ink_boxes.h"

#include <cstddef>
#include <cstdio>
#include <utility>

namespace {

using ink_boxes::holds_point;
using ink_boxes::inside;
using ink_boxes::kSlack;
using ink_boxes::overlap;

// Whether an opaque box drawn after `from` and before `until` covers all of `area`: a panel
// opened over the floor hides the floor's labels, which then collide with nothing.
bool covered(const sf::FloatRect& area, std::size_t from, std::size_t until,
             const std::vector<CapturedBox>& boxes) {
    for (const CapturedBox& box : boxes)
        if (box.opaque && box.order > from && box.order < until && inside(area, box.bounds))
            return true;
    return false;
}

// The smallest box drawn before the text that its ink's top left corner falls in: the card, row
// or button the text was written on. Null when it stands on no box at all. A box hidden there
// by one drawn over it (the editor's rows under the lab's results, a chart under the coach's
// box) is no home: nobody sees it where the text stands.
const sf::FloatRect* panel_of(const CapturedText& t, const std::vector<CapturedBox>& boxes) {
    const sf::FloatRect* home = nullptr;
    const sf::FloatRect corner(t.bounds.left + kSlack, t.bounds.top + kSlack, 0.f, 0.f);
    for (const CapturedBox& box : boxes) {
        const sf::FloatRect& b = box.bounds;
        if (box.order > t.order || !holds_point(b, corner.left, corner.top)) continue;
        if (covered(corner, box.order, t.order, boxes)) continue;
        if (!home || b.width * b.height < home->width * home->height) home = &b;
    }
    return home;
}

sf::FloatRect intersection(const sf::FloatRect& a, const sf::FloatRect& b) {
    sf::FloatRect out;
    a.intersects(b, out);
    return out;
}

// "..." (or its single character) anywhere, or a word cut with "~".
bool shortened(const std::string& s) {
    if (s.find("...") != std::string::npos || s.find("\xE2\x80\xA6") != std::string::npos)
        return true;
    // "~5 s" means about five seconds; a "~" that ends a word marks the cut.
    for (std::size_t at = s.find('~'); at != std::string::npos; at = s.find('~', at + 1))
        if (at + 1 == s.size() || s[at + 1] == ' ' || s[at + 1] == '\n') return true;
    return false;
}

}  // namespace

std::vector<LayoutProblem> frame_problems(const FrameCapture& frame) {
    using namespace layout_kind;
    std::vector<LayoutProblem> problems;
    constexpr std::size_t kEnd = static_cast<std::size_t>(-1);
    std::vector<const CapturedText*> texts;
    for (const CapturedText& t : frame.texts)
        if (!covered(t.bounds, t.order, kEnd, frame.boxes)) texts.push_back(&t);
    for (const CapturedText* shown : texts) {
        const CapturedText& t = *shown;
        if (!inside(t.bounds, frame.view)) {
            problems.push_back({kView, t.utf8, "", t.pixels});
        } else if (const sf::FloatRect* panel = panel_of(t, frame.boxes);
                   panel && !inside(t.bounds, *panel)) {
            problems.push_back({kPanel, t.utf8, "", t.pixels});
        }
        if (shortened(t.utf8)) problems.push_back({kShortened, t.utf8, "", t.pixels});
        if (t.pixels < kLeastReadablePixels) problems.push_back({kSmall, t.utf8, "", t.pixels});
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const CapturedText& a = *texts[i];
            const CapturedText& b = *texts[j];
            if (!overlap(a.bounds, b.bounds)) continue;
            // The same line drawn twice in one place looks like one line.
            if (a.utf8 == b.utf8 && a.bounds == b.bounds) continue;
            const auto [under, over] = a.order < b.order ? std::pair(&a, &b) : std::pair(&b, &a);
            if (covered(intersection(a.bounds, b.bounds), under->order, over->order, frame.boxes))
                continue;
            problems.push_back({kOverlap, a.utf8, b.utf8, a.pixels});
        }
    }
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
