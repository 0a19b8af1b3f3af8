/*
 * Gathers a frame's labels and moves each aside until it covers no label placed before it, as far
 * as there is room. Requests and blocked boxes may arrive in any order, but all must be in before
 * place_and_queue, which serves the requests by priority, shifts their shapes, queues them for
 * drawing and empties the lists for the next frame. The wanted and placed boxes stay readable
 * until the next placing or clear. Without slots, queue_label draws labels where they stand.
 */
#include "game/floor/label_slots.h"

#include <algorithm>

#include "engine/renderer.h"

namespace {

// Labels stand this far apart when one moves aside for another.
constexpr float kGap = 2.f;
// How many label heights a label may move up or down before it tries to the sides.
constexpr int kRings = 3;

// Strict comparisons: boxes that only share an edge do not overlap.
bool overlap(const sf::FloatRect& a, const sf::FloatRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

sf::FloatRect kept_inside(sf::FloatRect box, const sf::FloatRect& area) {
    // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow. In an area from 0 to 100, a box 30 wide stops at 70 and one 120 wide is pinned to 0.
    box.left =
        std::clamp(box.left, area.left, std::max(area.left, area.left + area.width - box.width));
    box.top =
        std::clamp(box.top, area.top, std::max(area.top, area.top + area.height - box.height));
    return box;
}

// Nearest first: where it wants to be, then a step up, a step down, two up...; then the same
// rows half a label to the left and to the right.
std::vector<sf::Vector2f> offsets(const sf::FloatRect& box) {
    // A box 24 high gives steps of 26: rows 0, -26, 26, -52, 52, -78 and 78, each tried in three
    // columns, 21 places in all.
    const float step = box.height + kGap;
    std::vector<float> rows{0.f};
    for (int r = 1; r <= kRings; ++r) {
        rows.push_back(-step * static_cast<float>(r));
        rows.push_back(step * static_cast<float>(r));
    }
    const float side = box.width / 2.f + kGap;
    std::vector<sf::Vector2f> out;
    for (float dx : {0.f, -side, side})
        for (float dy : rows) out.emplace_back(dx, dy);
    return out;
}

}  // namespace

LabelSlots::LabelSlots(const sf::FloatRect& area) : area_(area) {}

void LabelSlots::block(const sf::FloatRect& box) { blocked_.push_back(box); }

// Pieces hold pointers, so their shapes must stay alive and unmoved until place_and_queue.
void LabelSlots::ask(const sf::FloatRect& wanted, std::vector<Piece> pieces, Priority priority) {
    requests_.push_back({wanted, std::move(pieces), priority});
}

bool LabelSlots::free(const sf::FloatRect& box, Priority priority) const {
    const auto hits = [&box](const sf::FloatRect& other) { return overlap(box, other); };
    if (std::any_of(taken_.begin(), taken_.end(), hits)) return false;
    return priority == Priority::Player || std::none_of(blocked_.begin(), blocked_.end(), hits);
}

sf::FloatRect LabelSlots::find_slot(const sf::FloatRect& wanted, Priority priority) const {
    for (const sf::Vector2f d : offsets(wanted)) {
        sf::FloatRect box = wanted;
        box.left += d.x;
        box.top += d.y;
        box = kept_inside(box, area_);
        if (free(box, priority)) return box;
    }
    // With every place taken the label is still shown, overlapping, rather than dropped.
    return kept_inside(wanted, area_);
}

void LabelSlots::place_and_queue() {
    wanted_.clear();
    placed_.clear();
    // Earlier labels get first pick of the room; a stable sort keeps equal priorities in the order
    // they asked.
    std::stable_sort(requests_.begin(), requests_.end(),
                     [](const Request& a, const Request& b) { return a.priority < b.priority; });
    for (const Request& r : requests_) {
        const sf::FloatRect slot = find_slot(r.wanted, r.priority);
        take(slot);
        wanted_.push_back(r.wanted);
        placed_.push_back(slot);
        const sf::Vector2f by(slot.left - r.wanted.left, slot.top - r.wanted.top);
        for (const Piece& p : r.pieces) {
            p.moves->move(by);
            Renderer::queue(p.draws);
        }
    }
    requests_.clear();
    blocked_.clear();
    taken_.clear();
}

void LabelSlots::clear() {
    requests_.clear();
    blocked_.clear();
    taken_.clear();
    wanted_.clear();
    placed_.clear();
}

void queue_label(LabelSlots* slots, const sf::FloatRect& wanted,
                 std::vector<LabelSlots::Piece> pieces, LabelSlots::Priority priority) {
    if (slots) {
        slots->ask(wanted, std::move(pieces), priority);
        return;
    }
    for (const LabelSlots::Piece& p : pieces) Renderer::queue(p.draws);
}
