#include "game/floor/label_slots.h"

#include "engine/renderer.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RectangleShape.hpp>

#include <string>
#include <vector>

namespace {

using Priority = LabelSlots::Priority;

const sf::FloatRect kFloor(4.f, 64.f, 1912.f, 952.f);

bool overlap(const sf::FloatRect& a, const sf::FloatRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

std::string str(const sf::FloatRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")";
}

// Where one label goes, given what already stands there.
struct SlotCase {
    const char* name;
    std::vector<sf::FloatRect> taken;
    std::vector<sf::FloatRect> blocked;
    sf::FloatRect wanted;
    Priority priority;
    sf::Vector2f expected;
};

TEST(LabelSlots, ALabelTakesTheNearestFreeSlotInsideTheFloor) {
    const sf::FloatRect label(400.f, 300.f, 100.f, 24.f);
    const sf::FloatRect head(440.f, 310.f, 26.f, 26.f);
    const SlotCase cases[] = {
        {"a free place is kept", {}, {}, label, Priority::Floor, {400.f, 300.f}},
        {"under another label, one row up", {label}, {}, label, Priority::Floor, {400.f, 274.f}},
        {"both rows near taken, one row down",
         {label, {400.f, 274.f, 100.f, 24.f}},
         {},
         label,
         Priority::Floor,
         {400.f, 326.f}},
        {"over a guest's head, clear of it", {}, {head}, label, Priority::Floor, {400.f, 274.f}},
        {"the Manager's own label goes over a guest",
         {},
         {head},
         label,
         Priority::Player,
         {400.f, 300.f}},
        {"but not over another label", {label}, {head}, label, Priority::Player, {400.f, 274.f}},
        {"past the left edge, moved inside",
         {},
         {},
         {-180.f, 500.f, 300.f, 24.f},
         Priority::Floor,
         {4.f, 500.f}},
        {"past the right edge, moved inside",
         {},
         {},
         {1800.f, 500.f, 300.f, 24.f},
         Priority::Floor,
         {1616.f, 500.f}},
        {"under the top bar, moved down",
         {},
         {},
         {900.f, 40.f, 100.f, 24.f},
         Priority::Floor,
         {900.f, 64.f}},
    };
    for (const SlotCase& c : cases) {
        LabelSlots slots(kFloor);
        for (const sf::FloatRect& t : c.taken) slots.take(t);
        for (const sf::FloatRect& b : c.blocked) slots.block(b);
        const sf::FloatRect got = slots.find_slot(c.wanted, c.priority);
        EXPECT_FLOAT_EQ(got.left, c.expected.x) << c.name << " " << str(got);
        EXPECT_FLOAT_EQ(got.top, c.expected.y) << c.name << " " << str(got);
        EXPECT_FLOAT_EQ(got.width, c.wanted.width) << c.name;
    }
}

// Five labels that all want one place, round a table with guests along its bottom edge: they end
// apart, clear of every head, the Manager's where it asked although it was asked last, and the
// same places come out every time.
TEST(LabelSlots, ABusyTableGetsLabelsApartAndAlwaysTheSame) {
    const sf::FloatRect wish(600.f, 400.f, 160.f, 24.f);
    std::vector<sf::FloatRect> first;
    for (int round = 0; round < 2; ++round) {
        LabelSlots slots(kFloor);
        std::vector<sf::RectangleShape> backs(5, sf::RectangleShape({160.f, 24.f}));
        const std::vector<sf::FloatRect> heads = {{620.f, 380.f, 26.f, 26.f},
                                                  {700.f, 380.f, 26.f, 26.f}};
        for (const sf::FloatRect& h : heads) slots.block(h);
        for (std::size_t i = 0; i < backs.size(); ++i) {
            backs[i].setPosition(wish.left, wish.top);
            slots.ask(wish, {{&backs[i], &backs[i]}},
                      i + 1 == backs.size() ? Priority::Player : Priority::Floor);
        }
        slots.place_and_queue();
        // The queue holds this frame's drawables only; nothing draws them here.
        Renderer::shutdown();
        const std::vector<sf::FloatRect>& placed = slots.placed();
        ASSERT_EQ(placed.size(), backs.size());
        EXPECT_FLOAT_EQ(placed.front().top, wish.top) << "the Manager's label is placed first";
        for (std::size_t i = 0; i < placed.size(); ++i) {
            for (std::size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(overlap(placed[i], placed[j])) << str(placed[i]) << str(placed[j]);
            if (i == 0) continue;
            for (const sf::FloatRect& h : heads)
                EXPECT_FALSE(overlap(placed[i], h)) << "label " << i << " " << str(placed[i]);
        }
        // The drawables moved with their labels.
        EXPECT_FLOAT_EQ(backs.back().getPosition().y, placed.front().top);
        if (round == 0)
            first = placed;
        else
            for (std::size_t i = 0; i < placed.size(); ++i)
                EXPECT_EQ(placed[i], first[i]) << "label " << i;
    }
}

// A worker standing by the door asks first for the place over a waiting group's bar; the group's
// "Greet?" still gets it, so it reads as that group's, and the worker's status moves aside.
TEST(LabelSlots, AGroupsNeedGoesBeforeAWorkersStatus) {
    LabelSlots slots(kFloor);
    sf::RectangleShape status({90.f, 24.f});
    sf::RectangleShape need({70.f, 24.f});
    const sf::FloatRect status_wish(200.f, 300.f, 90.f, 24.f);
    const sf::FloatRect need_wish(210.f, 300.f, 70.f, 24.f);
    status.setPosition(200.f, 300.f);
    need.setPosition(210.f, 300.f);
    slots.ask(status_wish, {{&status, &status}});
    slots.ask(need_wish, {{&need, &need}}, Priority::Guest);
    slots.place_and_queue();
    Renderer::shutdown();
    EXPECT_EQ(need.getPosition(), sf::Vector2f(210.f, 300.f));
    EXPECT_EQ(status.getPosition(), sf::Vector2f(200.f, 274.f));
}

}  // namespace
