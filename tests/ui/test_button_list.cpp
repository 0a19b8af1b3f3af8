/*
 * Feeds a vertical button list one input Frame at a time and reads the answer from the returned
 * Outcome and from the list's selected and pressed fields. An Outcome holds the index of the
 * activated button, or -1, and perhaps a sound to play. The pressed button is remembered between
 * steps, so the click tests are sequences in which the order of frames matters. Expected positions
 * follow from faces of 360 by 64 that start 78 apart.
 */
#include "engine/platform.h"
#include "game/ui/button_list.h"
#include "tests/support/font_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Frame = ButtonList::Frame;

constexpr float kCentre = 960.f;
constexpr float kTop = 100.f;

// Labels are measured when the list is built, and measuring needs a graphics context (a
// display: run under xvfb-run).
class ButtonListTest : public FontTest {
protected:
    // Marks the first button alone as primary, which the colour test relies on. Calling it again
    // rebuilds the same list object.
    void build(int n) {
        std::vector<ButtonList::Item> items;
        for (int i = 0; i < n; ++i) items.push_back({"Button " + std::to_string(i), i == 0});
        list.setup(font, items, kCentre, kTop);
    }

    // The centre of button i's face.
    static sf::Vector2f over(int i) {
        // 78 is a face of 64 plus a gap of 14, and 32 is half a face: button 2 has its centre at
        // 100 + 156 + 32 = 288.
        return {kCentre, kTop + static_cast<float>(i) * 78.f + 32.f};
    }

    static Frame mouse(sf::Vector2f at, bool moved, bool down, bool up) {
        Frame f;
        f.in_view = true;
        f.pointer = at;
        f.moved = moved;
        f.left_down = down;
        f.left_up = up;
        return f;
    }

    // Turns a null sound into an empty string, so tests compare the text and not pointers.
    static std::string sound(const ButtonList::Outcome& o) { return o.sound ? o.sound : ""; }

    ButtonList list;
};

TEST_F(ButtonListTest, FacesStackDownFromTheTopCentredOnX) {
    build(5);
    // Four steps of 78 plus the last face of 64, with no gap counted after it.
    EXPECT_FLOAT_EQ(list.height(), 376.f);
    EXPECT_EQ(list.buttons[4].shape.getPosition(), sf::Vector2f(kCentre - 180.f, kTop + 312.f));
    EXPECT_EQ(list.buttons[0].shape.getSize(), sf::Vector2f(360.f, 64.f));
    const sf::FloatRect label = list.buttons[2].label.getGlobalBounds();
    EXPECT_NEAR(label.left + label.width / 2.f, kCentre, 1.f) << "label centred in its face";
    EXPECT_NEAR(label.top + label.height / 2.f, kTop + 2 * 78.f + 32.f, 1.f);
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(list.pressed, -1);
    build(0);
    // An empty list needs its own case, as 0 x 78 minus the gap of 14 would be negative.
    EXPECT_FLOAT_EQ(list.height(), 0.f);
}

TEST_F(ButtonListTest, OnlyTheSelectedFaceIsBrightenedAndOutlined) {
    build(3);
    list.select(1);
    EXPECT_EQ(list.buttons[0].shape.getFillColor(), sf::Color(67, 160, 71)) << "primary";
    EXPECT_EQ(list.buttons[0].shape.getOutlineThickness(), 0.f);
    EXPECT_EQ(list.buttons[1].shape.getFillColor(), sf::Color(96, 126, 140)) << "84,110,122 x1.15";
    EXPECT_EQ(list.buttons[1].shape.getOutlineThickness(), 3.f);
    EXPECT_EQ(list.buttons[1].shape.getOutlineColor(), sf::Color::White);
    EXPECT_EQ(list.buttons[2].shape.getFillColor(), sf::Color(84, 110, 122));
    // Moving the highlight must brighten the new face from its own base colour: 67,160,71 x 1.15
    // with the fractions cut off gives 77,184,81.
    list.select(0);
    EXPECT_EQ(list.buttons[0].shape.getFillColor(), sf::Color(77, 184, 81));
    EXPECT_TRUE(list.buttons[0].label.getStyle() & sf::Text::Bold);
    EXPECT_FALSE(list.buttons[1].label.getStyle() & sf::Text::Bold);
}

TEST_F(ButtonListTest, SelectWrapsNegativeAndLargeIndexes) {
    build(3);
    // -4 checks more than one turn below zero. In C++ -4 % 3 is -1, so a remainder alone would not
    // give the expected 2.
    const std::vector<std::pair<int, int>> cases = {{-1, 2}, {3, 0}, {5, 2}, {-4, 2}, {1, 1}};
    for (const auto& [asked, got] : cases) {
        list.select(asked);
        EXPECT_EQ(list.selected, got) << "select(" << asked << ")";
    }
}

struct KeyCase {
    const char* name;
    int buttons;
    int start;
    bool up, down, confirm;
    // The last three fields are what the step should leave behind: the selection, the activated
    // index or -1, and the sound, with "" for none.
    int selected;
    int index;
    const char* sound;
};

TEST_F(ButtonListTest, KeysMoveWrapAndConfirm) {
    const std::vector<KeyCase> cases = {
        {"empty list", 0, 0, true, false, true, 0, -1, ""},
        {"up from the first wraps to the last", 3, 0, true, false, false, 2, -1, "ui_move"},
        {"down from the last wraps to the first", 3, 2, false, true, false, 0, -1, "ui_move"},
        {"a single button stays put, silently", 1, 0, true, false, false, 0, -1, ""},
        {"up and down in one frame cancel out", 3, 1, true, true, false, 1, -1, ""},
        {"confirm activates the selection", 3, 1, false, false, true, 1, 1, "ui_confirm"},
        {"confirm takes the button just moved to", 3, 1, false, true, true, 2, 2, "ui_confirm"},
        {"nothing pressed", 3, 1, false, false, false, 1, -1, ""},
    };
    for (const KeyCase& c : cases) {
        // A new list for each case, so no selection or press carries over from the one before.
        build(c.buttons);
        // Also runs on the empty list, where wrapping by a count of 0 must not divide by zero.
        list.select(c.start);
        Frame f;
        f.up = c.up;
        f.down = c.down;
        f.confirm = c.confirm;
        // The move is applied before the confirm: down and confirm from button 1 activate button
        // 2. One step gives one sound, so "ui_confirm" takes the place of "ui_move".
        const ButtonList::Outcome o = list.step(f);
        EXPECT_EQ(o.index, c.index) << c.name;
        EXPECT_EQ(list.selected, c.selected) << c.name;
        EXPECT_EQ(sound(o), c.sound) << c.name;
    }
}

TEST_F(ButtonListTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    build(4);
    // The press just remembers the button. The sound comes from the selection moving from 0 to 2
    // under the pointer.
    ButtonList::Outcome o = list.step(mouse(over(2), true, true, false));
    EXPECT_EQ(o.index, -1);
    EXPECT_EQ(sound(o), "ui_move");
    EXPECT_EQ(list.pressed, 2);
    // The release is on the remembered button, so it counts as a click and clears the memory.
    o = list.step(mouse(over(2), false, false, true));
    EXPECT_EQ(o.index, 2);
    EXPECT_EQ(sound(o), "ui_confirm");
    EXPECT_EQ(list.pressed, -1);

    // Dragged off before the release: no click, the button under the pointer is selected.
    list.step(mouse(over(1), true, true, false));
    // Moving while the button is held shifts the selection to 2 but leaves the press on 1, so the
    // release finds no match.
    list.step(mouse(over(2), true, false, false));
    o = list.step(mouse(over(2), false, false, true));
    EXPECT_EQ(o.index, -1);
    EXPECT_EQ(list.selected, 2);
    EXPECT_EQ(list.pressed, -1);

    // Pressed outside the list, released on a button.
    list.step(mouse({10.f, 10.f}, true, true, false));
    // The earlier press hit no button, so this release has nothing to pair with, though the moving
    // pointer still selects button 0.
    o = list.step(mouse(over(0), true, false, true));
    EXPECT_EQ(o.index, -1);
    EXPECT_EQ(list.selected, 0);
}

TEST_F(ButtonListTest, EnterAndAClickInOneFrameActivateTheClickedButtonOnce) {
    build(4);
    list.step(mouse(over(3), true, true, false));
    // Pulls the selection away from the pressed button, so that Enter would mean button 1 and the
    // click button 3.
    list.select(1);
    Frame f = mouse(over(3), false, false, true);
    f.confirm = true;
    const ButtonList::Outcome o = list.step(f);
    EXPECT_EQ(o.index, 3);
    EXPECT_EQ(sound(o), "ui_confirm");
}

TEST_F(ButtonListTest, TheMouseWinsOverKeysOnlyWhenItMovedInsideTheView) {
    build(4);
    Frame f = mouse(over(2), true, false, false);
    f.down = true;
    list.step(f);
    EXPECT_EQ(list.selected, 2) << "a moving pointer overrides the key";

    // Same place as before but not moved, so the down key takes the selection from 2 to 3.
    f = mouse(over(2), false, false, false);
    f.down = true;
    list.step(f);
    EXPECT_EQ(list.selected, 3) << "a still pointer leaves the keys alone";

    list.step(mouse(over(1), false, true, false));
    EXPECT_EQ(list.pressed, 1);
    Frame outside = mouse(over(1), true, false, true);
    // The position is still over button 1, so the flag alone rejects the click. The press is
    // cleared all the same, and a later release inside cannot complete it.
    outside.in_view = false;
    const ButtonList::Outcome o = list.step(outside);
    EXPECT_EQ(o.index, -1) << "a release over a letterbox bar is no click";
    EXPECT_EQ(list.pressed, -1);
    EXPECT_EQ(list.selected, 1);
}

TEST_F(ButtonListTest, FacesAreHalfOpenSoTheGapAndFarEdgesMiss) {
    build(2);
    list.select(1);  // the highlight's outline widens a face's bounds; keep it off button 0
    const float left = kCentre - 180.f;
    // The top left corner belongs to the face and the far edges do not: x runs from 780 up to but
    // not including 1140, and y from 100 up to but not including 164.
    EXPECT_EQ(list.hit({left, kTop}), 0);
    EXPECT_EQ(list.hit({left + 359.9f, kTop + 63.9f}), 0);
    EXPECT_EQ(list.hit({left + 360.f, kTop + 10.f}), -1);
    EXPECT_EQ(list.hit({left + 10.f, kTop + 64.f}), -1) << "in the gap";
    // The next face starts at y = 178, and its first row already counts as button 1.
    EXPECT_EQ(list.hit({left + 10.f, kTop + 78.f}), 1);
}

}  // namespace
