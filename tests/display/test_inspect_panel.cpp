#include "game/display/inspect_panel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/input.h"
#include "engine/platform.h"
#include "game/floor/cmp_staff.h"
#include "game/play/service_scene.h"
#include "game/rules/rule_book.h"
#include "game/save/options.h"
#include "game/save/save_system.h"
#include "game/screen_table.h"

namespace {

// A panel of its own beside a service on the shipped map, fed plain frames.
class InspectPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::display_available()) GTEST_SKIP() << "no display: run under xvfb-run";
        Input::reset_for_tests();
        save_dir = std::filesystem::path(::testing::TempDir()) /
                   ("inspect_panel" + std::to_string(::getpid()));
        std::filesystem::remove_all(save_dir);
        SaveSystem::init(save_dir, save_dir);
        saved_rules = RuleBook::current();
        RuleBook::current() = default_rule_sets();
        RuleBook::override_active() = true;
        Options::current().first_service_seen = true;
        scene = std::make_shared<ServiceScene>(game_screens(play));
        scene->load();
        panel = std::make_unique<InspectPanel>(scene->font());
    }
    void TearDown() override {
        Options::current().first_service_seen = false;
        if (!scene) return;
        panel.reset();
        scene->unload();
        RuleBook::override_active() = false;
        RuleBook::current() = saved_rules;
        std::filesystem::remove_all(save_dir);
    }

    const Service& service() const { return scene->service(); }
    sf::Vector2f worker_at(int i) const {
        return service().staff.at(static_cast<std::size_t>(i))->body()->get_position();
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

    std::filesystem::path save_dir;
    RuleSets saved_rules;
    PlaySettings play;
    std::shared_ptr<ServiceScene> scene;
    std::unique_ptr<InspectPanel> panel;
};

// The Inspect key walks through the staff in order and then shows none, and again.
TEST_F(InspectPanelTest, TheInspectKeyCyclesThroughTheStaffAndThenOff) {
    const int staff = static_cast<int>(service().staff.size());
    ASSERT_GT(staff, 1);
    EXPECT_EQ(panel->target_index(service()), -1);
    for (int press = 1; press <= 2 * (staff + 1); ++press) {
        panel->update(service(), inspect_key());
        const int expected = press % (staff + 1) - 1;
        EXPECT_EQ(panel->target_index(service()), expected) << "press " << press;
        EXPECT_EQ(panel->target(service()),
                  expected < 0 ? nullptr : service().staff[static_cast<std::size_t>(expected)]);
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

}  // namespace
