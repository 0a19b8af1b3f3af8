#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "game/display/inspect_panel.h"
#include "game/display/service_display.h"
#include "game/play/end_scene.h"
#include "game/play/replay_scene.h"
#include "game/play/service_scene.h"
#include "game/replay/replay_file.h"
#include "game/replay/replay_load.h"
#include "game/replay/replay_recorder.h"
#include "game/rules/rule_book.h"
#include "game/rules/rules.h"
#include "game/save/options.h"
#include "game/save/save_system.h"
#include "game/screen_table.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/menu_scene.h"
#include "tests/support/key_events.h"

namespace {

using Key = Input::Key;

// A service played a few seconds and left, recorded to the save folder, then watched in a scene
// fed one frame at a time.
class ReplayWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::display_available()) GTEST_SKIP() << "no display: run under xvfb-run";
        Input::reset_for_tests();
        dir = std::filesystem::path(::testing::TempDir()) /
              ("replay_watch" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        SaveSystem::init(dir, dir);
        saved_rules = RuleBook::current();
        RuleBook::current() = default_rule_sets();
        RuleBook::override_active() = true;
        Options::current().first_service_seen = true;
        play.record_replays = true;
        file = record_a_left_service();
    }
    void TearDown() override {
        if (scene) scene->unload();
        GameSystem::clean();
        RuleBook::override_active() = false;
        RuleBook::current() = saved_rules;
        Options::current() = Options::defaults();
        Input::reset_for_tests();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path record_a_left_service() {
        auto live = std::make_shared<ServiceScene>(game_screens(play));
        live->load();
        for (int i = 0; i < 40; ++i) live->update(kStep);
        live->unload();
        for (const auto& entry : std::filesystem::directory_iterator(ServiceRecorder::folder()))
            return entry.path();
        return {};
    }

    void watch() {
        std::string problem;
        scene = make_replay_scene(game_screens(play), file, problem);
        ASSERT_TRUE(scene) << problem;
        scene->set_leave_to([this] {
            ++left;
            return std::make_shared<MenuScene>(game_screens(play));
        });
        scene->load();
    }
    void frame(std::vector<Key> keys = {}) {
        Input::begin_frame();
        for (Key key : keys) Input::handle_event(test_keys::key_event(key));
        scene->update(kStep);
    }
    std::string lock() const { return scene->display()->lock_text().getString().toAnsiString(); }
    std::string controls() const {
        return scene->display()->controls_text().getString().toAnsiString();
    }

    static constexpr float kStep = 0.05f;
    PlaySettings play;
    std::filesystem::path dir;
    std::filesystem::path file;
    RuleSets saved_rules;
    std::shared_ptr<ServiceScene> scene;
    int left = 0;
};

// The display says a recording plays and names its keys; the inspect panel follows Tab, running
// or held; leaving goes where the watching began.
TEST_F(ReplayWatchTest, WatchingIsShownAsWatchingAndLeavesWhereItBegan) {
    ASSERT_FALSE(file.empty());
    watch();
    frame();
    EXPECT_EQ(lock(), "REPLAY 1x");
    EXPECT_EQ(controls().rfind("Space pause", 0), 0u) << controls();
    frame({Key::Num3});
    EXPECT_EQ(lock(), "REPLAY 4x");
    frame({Key::Tab});
    EXPECT_NE(scene->inspect_panel()->target(scene->service()), nullptr) << "running";
    frame({Key::Space});
    EXPECT_EQ(lock(), "REPLAY PAUSED");
    EXPECT_EQ(controls().rfind("Space resume", 0), 0u) << controls();
    const float held_at = scene->service().floor().time;
    frame({Key::Tab});
    EXPECT_NE(scene->inspect_panel()->target(scene->service()), nullptr) << "held";
    EXPECT_FLOAT_EQ(scene->service().floor().time, held_at);
    EXPECT_EQ(left, 0);
    frame({Key::Escape});
    EXPECT_EQ(left, 1);
    EXPECT_NE(std::dynamic_pointer_cast<MenuScene>(GameSystem::next_scene()), nullptr);
}

// The watching keys on plain frames: the number keys, on the row or the keypad, set the speed;
// Space or Enter hold; Esc leaves.
TEST_F(ReplayWatchTest, WatchFramesSetTheSpeedHoldAndLeave) {
    ASSERT_FALSE(file.empty());
    using WatchFrame = ServiceScene::WatchFrame;
    const auto pressed = [](Key key) {
        WatchFrame f;
        f.key = key;
        return f;
    };
    WatchFrame confirm;
    confirm.confirm = true;
    WatchFrame leave;
    leave.leave = true;
    const struct {
        const char* what;
        WatchFrame frame;
        int speed;
        bool held;
        int left;
    } cases[] = {
        {"nothing", WatchFrame{}, 1, false, 0},
        {"3", pressed(Key::Num3), 4, false, 0},
        {"keypad 4", pressed(Key::Numpad4), 8, false, 0},
        {"5, no such speed", pressed(Key::Num5), 1, false, 0},
        {"Space", pressed(Key::Space), 1, true, 0},
        {"Enter", confirm, 1, true, 0},
        {"Esc", leave, 1, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        left = 0;
        watch();
        scene->update_watching(c.frame);
        EXPECT_EQ(scene->replay()->speed(), c.speed);
        EXPECT_EQ(scene->replay()->held(), c.held);
        EXPECT_EQ(left, c.left);
        scene->unload();
        scene.reset();
        GameSystem::change_scene(nullptr);
    }
}

// A recording of a service its player left ends on the results as the service stood, saying so,
// with the way back to where the watching began.
TEST_F(ReplayWatchTest, ALeftServiceEndsOnItsResults) {
    ASSERT_FALSE(file.empty());
    watch();
    // At most 200 frames, or 10 s, against 2 s of recording, so a replay that never ends fails the
    // test instead of hanging it.
    for (int i = 0; i < 200 && !GameSystem::next_scene(); ++i) frame();
    auto end = std::dynamic_pointer_cast<EndScene>(GameSystem::next_scene());
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->result.watched);
    EXPECT_TRUE(end->result.left_unfinished);
    EXPECT_EQ(end->result.watched_file, file.filename().u8string());
    // The last digit of the time is left open, so the check does not depend on the exact second at
    // which the recording stopped.
    EXPECT_EQ(end->result.reason.rfind("The player left this service at 00:0", 0), 0u)
        << end->result.reason;
    ASSERT_TRUE(end->back_to);
    // Called directly, as the button would: the results must carry the same callback that was
    // given to the replay scene, so the counter goes from 0 to 1.
    end->back_to();
    EXPECT_EQ(left, 1);
}

// A player who paused on every other frame and looked at the options each time: every note of
// the burst takes the place of the one before, so the texts over the floor stay a handful
// however many events the recording holds.
TEST_F(ReplayWatchTest, ABurstOfRecordedEventsShowsOneNoteAtATime) {
    ASSERT_FALSE(file.empty());
    Replay replay;
    std::string problem;
    ASSERT_TRUE(load_replay(file, replay, problem)) << problem;
    replay.inputs.clear();
    replay.events.clear();
    for (std::uint64_t f = 0; f + 1 < replay.frames.size(); f += 2) {
        replay.inputs.push_back({f, ManagerInput::kPause});
        replay.inputs.push_back({f + 1, 0});
        for (const char* kind : {"pause", "options", "options"})
            replay.events.push_back({f + 1, 0.f, kind});
    }
    std::ofstream(file) << replay_to_json(replay);
    watch();
    std::size_t most = 0;
    for (std::size_t i = 0; i < replay.frames.size(); ++i) {
        frame();
        most = std::max(most, scene->display()->flashes().size());
    }
    // The start's banner and the note.
    EXPECT_LE(most, 2u);
}

}  // namespace
