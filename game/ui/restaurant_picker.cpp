#include "game/ui/restaurant_picker.h"

#include "game/common/view_size.h"

#include <algorithm>
#include <utility>

namespace {

constexpr float kArrowsGap = 200.f;

}  // namespace

void RestaurantPicker::reset(std::vector<bool> playable, int focus) {
    playable_ = std::move(playable);
    focus_ = count() == 0 ? 0 : std::max(0, std::min(count() - 1, focus));
    pressed_ = -1;
}

int RestaurantPicker::pages() const { return count() == 0 ? 1 : (count() - 1) / kPerPage + 1; }

sf::FloatRect RestaurantPicker::card_box(int index) {
    const int on_page = index % kPerPage;
    const float column = static_cast<float>(on_page % kColumns);
    const float row = static_cast<float>(on_page / kColumns);
    return {kLeft + column * (kCardWidth + kGap), kTop + row * (kCardHeight + kGap), kCardWidth,
            kCardHeight};
}

sf::FloatRect RestaurantPicker::previous_arrow() {
    return {kViewWidth / 2.f - kArrowsGap - kArrowSize, kArrowsTop, kArrowSize, kArrowSize};
}

sf::FloatRect RestaurantPicker::next_arrow() {
    return {kViewWidth / 2.f + kArrowsGap, kArrowsTop, kArrowSize, kArrowSize};
}

int RestaurantPicker::hit(sf::Vector2f p) const {
    const int first = page() * kPerPage;
    const int last = std::min(count(), first + kPerPage);
    for (int i = first; i < last; ++i)
        if (card_box(i).contains(p)) return i;
    return -1;
}

bool RestaurantPicker::move_to(int index) {
    if (index < 0 || index >= count() || index == focus_) return false;
    focus_ = index;
    return true;
}

// A page turned by the wheel or an arrow keeps the focus's place on the page where it can, so
// turning back and forth lands where it started.
bool RestaurantPicker::turn_page(int by) {
    const int to = page() + by;
    if (to < 0 || to >= pages()) return false;
    return move_to(std::min(count() - 1, to * kPerPage + focus_ % kPerPage));
}

RestaurantPicker::Outcome RestaurantPicker::choose(int index) const {
    Outcome out;
    out.index = index;
    out.kind = playable_[static_cast<std::size_t>(index)] ? Kind::Play : Kind::NotPlayable;
    return out;
}

// Down from a row with nothing under it goes to the last card when that stands on a lower row,
// so the last, short row is never out of reach of the keys.
RestaurantPicker::Outcome RestaurantPicker::step(const Frame& frame) {
    Outcome out;
    if (frame.back) {
        out.kind = Kind::Back;
        return out;
    }
    if (count() == 0) return out;
    bool moved = false;
    if (frame.left) moved = move_to(focus_ - 1) || moved;
    if (frame.right) moved = move_to(focus_ + 1) || moved;
    if (frame.up) moved = move_to(focus_ - kColumns) || moved;
    if (frame.down) {
        int below = focus_ + kColumns;
        if (below >= count() && (count() - 1) / kColumns > focus_ / kColumns) below = count() - 1;
        moved = move_to(below) || moved;
    }
    if (frame.in_view && frame.wheel != 0.f) moved = turn_page(frame.wheel > 0.f ? -1 : 1) || moved;
    if (apply_pointer(frame, out)) return out;
    if (frame.confirm) return choose(focus_);
    if (moved) out.kind = Kind::Moved;
    return out;
}

// A click needs the press and the release on the same card, as on the menus' buttons.
bool RestaurantPicker::apply_pointer(const Frame& frame, Outcome& out) {
    if (!frame.in_view) return false;
    if (frame.left_up && previous_arrow().contains(frame.pointer) && turn_page(-1)) {
        out.kind = Kind::Moved;
        return true;
    }
    if (frame.left_up && next_arrow().contains(frame.pointer) && turn_page(1)) {
        out.kind = Kind::Moved;
        return true;
    }
    const int under = hit(frame.pointer);
    if (under >= 0 && (frame.moved || frame.left_down) && move_to(under)) out.kind = Kind::Moved;
    if (frame.left_down) pressed_ = under;
    if (!frame.left_up) return false;
    const bool clicked = under >= 0 && pressed_ == under;
    pressed_ = -1;
    if (!clicked) return false;
    out = choose(under);
    return true;
}
