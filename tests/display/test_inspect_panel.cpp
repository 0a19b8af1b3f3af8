#include "game/display/inspect_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/common/view_size.h"
#include "game/floor/cmp_staff.h"
#include "game/ui/layout_check.h"
#include "tests/support/drawn_service.h"

namespace {

// A panel of its own beside a service on the shipped map, fed plain frames.
class InspectPanelTest : public DrawnServiceTest {
protected:
    InspectPanelTest() : DrawnServiceTest("inspect_panel") {}
    void SetUp() override {
        DrawnServiceTest::SetUp();
        if (scene) panel = std::make_unique<InspectPanel>(scene->font());
    }
    void TearDown() override {
        panel.reset();
        DrawnServiceTest::TearDown();
    }

    const Service& service() const { return scene->service(); }
    sf::Vector2f worker_at(int i) const {
        return service().staff()[static_cast<std::size_t>(i)]->body()->get_position();
    }
    static InspectPanel::Frame inspect_key() {
        InspectPanel::Frame f;
        f.inspect = true;
        return f;
    }
    static InspectPanel::Frame pointer(sf::Vector2f at, bool in_view = true) {
        InspectPanel::Frame f;
        f.pointer_in_view = in_view;
        f.pointer = at;
        return f;
    }

    std::unique_ptr<InspectPanel> panel;
};

// The Inspect key walks through the staff in order and then shows none, and again.
TEST_F(InspectPanelTest, TheInspectKeyCyclesThroughTheStaffAndThenOff) {
    const int staff = static_cast<int>(service().staff().size());
    ASSERT_GT(staff, 1);
    EXPECT_EQ(panel->target_index(service()), -1);
    for (int press = 1; press <= 2 * (staff + 1); ++press) {
        panel->update(service(), inspect_key());
        const int expected = press % (staff + 1) - 1;
        EXPECT_EQ(panel->target_index(service()), expected) << "press " << press;
        EXPECT_EQ(panel->target(service()),
                  expected < 0 ? nullptr : service().staff()[static_cast<std::size_t>(expected)]);
    }
    panel->update(service(), InspectPanel::Frame{});
    EXPECT_EQ(panel->target_index(service()), -1) << "a frame without the key keeps the choice";
}

// A pointer over a worker shows that worker over the one the key chose, but only while it is in
// a real window's view and near enough; once it leaves, the key's choice is shown again.
TEST_F(InspectPanelTest, ThePointerOverAWorkerComesBeforeTheKeysChoice) {
    panel->update(service(), inspect_key());  // the first worker, by the key
    const sf::Vector2f second = worker_at(1);
    const struct {
        const char* what;
        InspectPanel::Frame frame;
        int shown;
    } cases[] = {
        {"over the second worker", pointer(second), 1},
        {"a little off its centre", pointer(second + sf::Vector2f(15.f, -15.f)), 1},
        {"over it, off the view", pointer(second, false), 0},
        {"far from every worker", pointer({-500.f, -500.f}), 0},
        {"no pointer", InspectPanel::Frame{}, 0},
    };
    for (const auto& c : cases) {
        panel->update(service(), c.frame);
        EXPECT_EQ(panel->target_index(service()), c.shown) << c.what;
    }
}

// Whichever worker it is about, early in a service or at its height, the panel's texts stay
// inside its back, apart from one another, and the whole panel inside the view between the bars.
TEST_F(InspectPanelTest, EveryWorkersPanelKeepsItsTextsInsideItAndInTheView) {
    const int staff = static_cast<int>(service().staff().size());
    for (const float seconds : {1.f, 150.f}) {
        while (service().floor().time < seconds && !service().has_ended())
            scene->run_frame(0.05f, ManagerInput{});
        for (int i = 0; i < staff; ++i) {
            panel->update(service(), inspect_key());
            SCOPED_TRACE("worker " + std::to_string(i) + " at " + std::to_string(seconds) + " s");
            ASSERT_EQ(panel->target_index(service()), i);
            panel->queue(service());
            const ScreenParts& parts = panel->parts();
            ASSERT_FALSE(parts.rects.empty());
            const sf::FloatRect back = parts.rects.front().getGlobalBounds();
            EXPECT_GE(back.top, 60.f) << "below the top bar";
            EXPECT_LE(back.top + back.height, 1020.f) << "above the bottom bar";
            EXPECT_EQ(layout_problems(parts, {0.f, 0.f, kViewWidth, kViewHeight}),
                      std::vector<std::string>{});
            for (const sf::Text& t : parts.texts) {
                const sf::FloatRect ink = t.getGlobalBounds();
                EXPECT_TRUE(back.contains(ink.left, ink.top) &&
                            back.contains(ink.left + ink.width, ink.top + ink.height))
                    << t.getString().toAnsiString();
            }
        }
        panel->update(service(), inspect_key());  // and off again
    }
}

}  // namespace
