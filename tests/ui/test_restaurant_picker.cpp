#include "game/ui/restaurant_picker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = RestaurantPicker::Kind;
using Frame = RestaurantPicker::Frame;

Frame key(bool Frame::*which) {
    Frame f;
    f.*which = true;
    return f;
}

sf::Vector2f centre_of(int index) {
    const sf::FloatRect box = RestaurantPicker::card_box(index);
    return {box.left + box.width / 2.f, box.top + box.height / 2.f};
}

Frame pointer(sf::Vector2f at, bool moved, bool down, bool up) {
    Frame f;
    f.in_view = true;
    f.pointer = at;
    f.moved = moved;
    f.left_down = down;
    f.left_up = up;
    return f;
}

// Eleven cards: a full page of two rows of four, and a second page of three.
RestaurantPicker eleven(int focus) {
    RestaurantPicker picker;
    picker.reset(std::vector<bool>(11, true), focus);
    return picker;
}

// Every arrow walks the grid across the pages; the ends and a short last row stop it where a
// player would expect, never outside the cards.
TEST(RestaurantPicker, ArrowsWalkTheGridAcrossPages) {
    const struct {
        int from;
        bool Frame::*arrow;
        int to;
        Kind kind;
    } cases[] = {
        {0, &Frame::left, 0, Kind::None},  // the first card is an end
        {0, &Frame::right, 1, Kind::Moved},
        {3, &Frame::right, 4, Kind::Moved},  // the end of a row goes on to the next row
        {7, &Frame::right, 8, Kind::Moved},  // and the end of a page to the next page
        {8, &Frame::left, 7, Kind::Moved},
        {10, &Frame::right, 10, Kind::None},  // the last card is an end
        {1, &Frame::down, 5, Kind::Moved},
        {5, &Frame::down, 9, Kind::Moved},   // down from a page's last row: the next page
        {7, &Frame::down, 10, Kind::Moved},  // nothing under it: the last card, a row lower
        {9, &Frame::down, 9, Kind::None},    // the last row goes no lower
        {9, &Frame::up, 5, Kind::Moved},
        {2, &Frame::up, 2, Kind::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.to);
        RestaurantPicker picker = eleven(c.from);
        EXPECT_EQ(picker.step(key(c.arrow)).kind, c.kind);
        EXPECT_EQ(picker.focus(), c.to);
        EXPECT_EQ(picker.page(), c.to / RestaurantPicker::kPerPage);
    }
}

// Enter plays an open card; a locked or refused one is named back and never played.
TEST(RestaurantPicker, ConfirmPlaysOnlyAnOpenCard) {
    RestaurantPicker picker;
    picker.reset({true, false, true}, 0);
    RestaurantPicker::Outcome out = picker.step(key(&Frame::confirm));
    EXPECT_EQ(out.kind, Kind::Play);
    EXPECT_EQ(out.index, 0);
    picker.step(key(&Frame::right));
    out = picker.step(key(&Frame::confirm));
    EXPECT_EQ(out.kind, Kind::NotPlayable);
    EXPECT_EQ(out.index, 1);
    EXPECT_EQ(picker.step(key(&Frame::back)).kind, Kind::Back);
}

// The pointer hovers a card into focus; a click is a press and a release on the same card.
TEST(RestaurantPicker, ThePointerHoversAndClicksCards) {
    RestaurantPicker picker = eleven(0);
    EXPECT_EQ(picker.step(pointer(centre_of(6), true, false, false)).kind, Kind::Moved);
    EXPECT_EQ(picker.focus(), 6);
    // Pressed on one card and let go on another: no click.
    picker.step(pointer(centre_of(6), false, true, false));
    EXPECT_EQ(picker.step(pointer(centre_of(2), true, false, true)).kind, Kind::Moved);
    EXPECT_EQ(picker.focus(), 2);
    // Between the cards the pointer leaves the focus where it is.
    const sf::FloatRect a = RestaurantPicker::card_box(0);
    picker.step(pointer({a.left + a.width + RestaurantPicker::kGap / 2.f, a.top + 10.f}, true,
                        false, false));
    EXPECT_EQ(picker.focus(), 2);
    picker.step(pointer(centre_of(3), true, true, false));
    const RestaurantPicker::Outcome out = picker.step(pointer(centre_of(3), false, false, true));
    EXPECT_EQ(out.kind, Kind::Play);
    EXPECT_EQ(out.index, 3);
    // The pointer outside the view (a letterbox bar, no window) does nothing.
    Frame outside = pointer(centre_of(5), true, true, true);
    outside.in_view = false;
    EXPECT_EQ(picker.step(outside).kind, Kind::None);
    EXPECT_EQ(picker.focus(), 3);
}

// The wheel and the page arrows turn the page, keeping the focus's place on it where they can;
// the pointer over a card of the page not shown finds nothing.
TEST(RestaurantPicker, TheWheelAndThePageArrowsTurnThePage) {
    RestaurantPicker picker = eleven(6);
    Frame wheel = pointer({5.f, 5.f}, false, false, false);
    wheel.wheel = -1.f;
    EXPECT_EQ(picker.step(wheel).kind, Kind::Moved);
    EXPECT_EQ(picker.focus(), 10) << "place 6 is past the short page's end: its last card";
    EXPECT_EQ(picker.step(wheel).kind, Kind::None) << "no page after the last";
    const sf::FloatRect prev = RestaurantPicker::previous_arrow();
    const sf::Vector2f on_prev{prev.left + 4.f, prev.top + 4.f};
    picker.step(pointer(on_prev, false, true, false));
    EXPECT_EQ(picker.step(pointer(on_prev, false, false, true)).kind, Kind::Moved);
    EXPECT_EQ(picker.focus(), 2);
    EXPECT_EQ(picker.hit(centre_of(9)), 1) << "card 9's place on page one holds card 1";
    const sf::FloatRect next = RestaurantPicker::next_arrow();
    picker.step(pointer({next.left + 4.f, next.top + 4.f}, false, false, true));
    EXPECT_EQ(picker.page(), 1);
    EXPECT_EQ(picker.hit(centre_of(5)), -1) << "the second page has no sixth card";
}

TEST(RestaurantPicker, NoCardsLeaveOnlyTheWayBack) {
    RestaurantPicker picker;
    picker.reset({}, 3);
    EXPECT_EQ(picker.pages(), 1);
    EXPECT_EQ(picker.step(key(&Frame::confirm)).kind, Kind::None);
    EXPECT_EQ(picker.step(key(&Frame::down)).kind, Kind::None);
    EXPECT_EQ(picker.step(key(&Frame::back)).kind, Kind::Back);
}

}  // namespace
