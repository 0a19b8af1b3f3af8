#include "engine/ecm.h"
#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Runs the real loop in a small window; needs a display (the test command runs under xvfb-run).
class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so the step is not set and the test body does not run;
        // TearDown still does.
        if (!platform::display_available()) GTEST_SKIP() << "no display";
        GameSystem::set_fixed_step(kStep);
    }
    // The step is static and would otherwise carry over into later tests in the same process.
    void TearDown() override { GameSystem::set_fixed_step(0.f); }

    // The first scene is loaded here, by hand, before it becomes active; the traces below hold a
    // single "load a", so the loop does not load it again. start() comes last because it returns
    // only when the run is over.
    void run(const std::shared_ptr<Scene>& first, float quit_at) {
        GameSystem::schedule(-1.f, "", quit_at);
        first->load();
        GameSystem::set_active_scene(first);
        GameSystem::start(320, 180, "test", {1920.f, 1080.f}, false, false);
    }

    static constexpr float kStep = 0.02f;
};

class TraceScene : public Scene {
public:
    TraceScene(std::vector<std::string>* trace, std::string name,
               std::function<void(int)> on_update = {})
        : trace_(trace), name_(std::move(name)), on_update_(std::move(on_update)) {}

    void load() override { trace_->push_back("load " + name_); }
    void unload() override { trace_->push_back("unload " + name_); }
    void update(const float& dt) override {
        trace_->push_back("update " + name_);
        // An upper limit on the step a scene may be handed; the fixed 0.02 lies well below it.
        EXPECT_LE(dt, 0.05f);
        // The hook gets the number of updates before this one, so the first call sees 0.
        if (on_update_) on_update_(updates_++);
    }
    void render() override { trace_->push_back("render " + name_); }

private:
    std::vector<std::string>* trace_;
    std::string name_;
    std::function<void(int)> on_update_;
    int updates_ = 0;
};

TEST_F(FrameLoop, QuitTimeLetsTheLastFrameUpdateButNotDraw) {
    std::vector<std::string> trace;
    // Frames run at 0.02, 0.04, ...: the fifth reaches the quit time of 0.09.
    run(std::make_shared<TraceScene>(&trace, "a"), 0.09f);
    int updates = 0, renders = 0;
    for (const auto& t : trace) {
        // The comparison adds 1 for a match and 0 otherwise.
        updates += t == "update a";
        renders += t == "render a";
    }
    EXPECT_EQ(updates, 5);
    // The quit time of 0.09 lies between the frames at 0.08 and 0.10, so rounding in the summed
    // steps can't change the count. The frame at 0.10 updates, then the loop ends before drawing
    // it.
    EXPECT_EQ(renders, 4);
    EXPECT_EQ(trace.back(), "unload a");
    EXPECT_EQ(GameSystem::get_active_scene(), nullptr);
}

TEST_F(FrameLoop, SceneChangeAskedInUpdateHappensAtTheNextFrame) {
    std::vector<std::string> trace;
    // Made before "a", whose hook captures it by reference.
    auto b = std::make_shared<TraceScene>(&trace, "b");
    auto a = std::make_shared<TraceScene>(&trace, "a", [&](int n) {
        if (n == 0) GameSystem::change_scene(b);
    });
    run(a, 0.05f);
    // The change asked for at 0.02 waits until "a" has been drawn. The frame at 0.04 swaps the
    // scenes before its update, so "b" is loaded before it is first used; the frame at 0.06 passes
    // the quit time and updates "b" without a draw.
    const std::vector<std::string> expected = {"load a",   "update a", "render a",
                                               "unload a", "load b",   "update b",
                                               "render b", "update b", "unload b"};
    EXPECT_EQ(trace, expected);
}

// The real loop hands the change to the input: a key that goes down as the screen changes
// belongs to the screen that ended.
TEST_F(FrameLoop, AKeyPressedAsTheSceneChangesIsNotTheNewScenes) {
    std::vector<std::string> trace;
    std::vector<int> b_presses;
    auto b = std::make_shared<TraceScene>(&trace, "b", [&](int n) {
        if (Input::was_pressed(Input::Interact)) b_presses.push_back(n);
    });
    auto a = std::make_shared<TraceScene>(&trace, "a", [&](int n) {
        if (n == 0) GameSystem::change_scene(b);
    });
    // Frames at 0.02, 0.04, ...: b's first update is at 0.04, its fourth at 0.1.
    ::testing::internal::CaptureStdout();
    Input::schedule_key(0.03f, sf::Keyboard::E, false, 0.f);
    Input::schedule_key(0.09f, sf::Keyboard::E, false, 0.f);
    run(a, 0.11f);
    ::testing::internal::GetCapturedStdout();
    Input::reset_for_tests();
    EXPECT_EQ(b_presses, std::vector<int>{3});
}

TEST_F(FrameLoop, DisplayChangeRecreatesTheWindowAtTheNextFrame) {
    std::vector<std::string> trace;
    std::vector<sf::Vector2u> sizes;
    const DisplaySettings smaller{400, 240, DisplaySettings::Windowed, false};
    run(std::make_shared<TraceScene>(&trace, "a",
                                     [&](int n) {
                                         sizes.push_back(Renderer::get_window().getSize());
                                         if (n == 0) GameSystem::set_display(smaller);
                                     }),
        0.05f);
    // Updates run at 0.02, 0.04 and 0.06. The request made in the first leaves that frame's window
    // alone, and by the second update the new size is already in place.
    EXPECT_EQ(sizes, (std::vector<sf::Vector2u>{{320, 180}, {400, 240}, {400, 240}}));
    EXPECT_EQ(GameSystem::get_display(), smaller);
}

// A script's keys, shots and quit time must fall after work in other processes however long it
// takes, so while a screen waits on such work the fixed-step clock stands still.
TEST_F(FrameLoop, FixedStepClockWaitsWhileTheScreenWaitsOnBackgroundWork) {
    std::vector<std::string> trace;
    std::vector<float> times;
    constexpr int kWaitingUpdates = 4;
    run(std::make_shared<TraceScene>(&trace, "a",
                                     [&](int n) {
                                         times.push_back(GameSystem::run_time());
                                         GameSystem::set_background_work(n < kWaitingUpdates);
                                     }),
        0.05f);
    // Frames 2 to 5 start while the work is pending and keep the time of frame 1; the quit time
    // comes two frames after the work is done.
    const std::vector<float> expected = {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.04f, 0.06f};
    ASSERT_EQ(times.size(), expected.size()) << testing::PrintToString(times);
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1e-5) << i;
}

// A fast-forward plays every frame but draws only from its end on, and the frames a shot wants.
TEST_F(FrameLoop, FastForwardDrawsOnlyShotFramesBeforeItsEnd) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driver_keeps_its_context;
#endif
    std::vector<std::string> trace;
    const std::string shot = (std::filesystem::temp_directory_path() /
                              ("tavolune_fast_forward_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    GameSystem::add_scheduled_screenshot(0.03f, shot);
    GameSystem::set_fast_forward(0.09f);
    run(std::make_shared<TraceScene>(
            &trace, "a",
            [&](int) {
                trace.push_back("at " + std::to_string(std::lround(GameSystem::run_time() * 100)));
            }),
        0.15f);
    GameSystem::set_fast_forward(0.f);
    std::vector<std::string> drawn;
    for (std::size_t i = 1; i < trace.size(); ++i) {
        if (trace[i] == "render a") drawn.push_back(trace[i - 1]);
    }
    // Eight frames update (the eighth reaches the quit time); the shot's frame and those from
    // 0.10 on are drawn.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "update a"), 8);
    EXPECT_EQ(drawn, (std::vector<std::string>{"at 4", "at 10", "at 12", "at 14"}));
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove(shot);
}

// A pointer driven by the wall clock must find the game no further on than the time it names.
// The loop's run clock starts after this test's, so the test's clock is never behind it.
TEST_F(FrameLoop, WallPacedFixedStepNeverRunsAheadOfTheWallClock) {
    std::vector<std::string> trace;
    std::vector<std::pair<float, double>> seen;  // run time, wall seconds since the start
    const auto start = std::chrono::steady_clock::now();
    GameSystem::set_wall_paced(true);
    run(std::make_shared<TraceScene>(&trace, "a",
                                     [&](int) {
                                         const std::chrono::duration<double> wall =
                                             std::chrono::steady_clock::now() - start;
                                         seen.emplace_back(GameSystem::run_time(), wall.count());
                                     }),
        0.2f);
    GameSystem::set_wall_paced(false);
    ASSERT_GE(seen.size(), 10u);
    // The frame that reaches a time may start just before it; it never starts a step early.
    for (const auto& [run_time, wall] : seen) EXPECT_GE(wall + kStep, run_time) << run_time;
}

// Read back from the display server: the media library alone places a windowed game with the lower
// part off the screen.
TEST_F(FrameLoop, WindowsAreCentredOnTheDesktopAlsoWhenRecreated) {
    std::vector<std::string> trace;
    std::vector<sf::Vector2i> positions;
    const DisplaySettings other{400, 240, DisplaySettings::Windowed, false};
    // The quit time of 0.03 gives two updates, at 0.02 and 0.04: one position for the first window
    // and one for its replacement.
    run(std::make_shared<TraceScene>(&trace, "a",
                                     [&](int n) {
                                         positions.push_back(Renderer::get_window().getPosition());
                                         if (n == 0) GameSystem::set_display(other);
                                     }),
        0.03f);
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const sf::Vector2u screen{desktop.width, desktop.height};
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0], centred_window_position(screen, {320, 180}));
    EXPECT_EQ(positions[1], centred_window_position(screen, {400, 240}));
}

// Real frames run far faster than a second with a fixed step, so every press falls in one second.
TEST_F(FrameLoop, ScreenshotKeyPressedInOneSecondKeepsEveryPicture) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driver_keeps_its_context;
#endif
    const auto old_cwd = std::filesystem::current_path();
    // The process id keeps the folder apart from that of another test process running at the same
    // time; a shared one would upset the file count.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tavolune_shots_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Screenshot names carry no folder, so the pictures land in the working directory. It is
    // restored before the folder is removed and before the check.
    std::filesystem::current_path(dir);
    std::vector<std::string> trace, names;
    run(std::make_shared<TraceScene>(&trace, "a",
                                     [&](int n) {
                                         // Shots are asked for in the first three of five updates.
                                         // The fifth frame is not drawn, so each request has a
                                         // drawn frame to be taken from.
                                         if (n < 3) names.push_back(GameSystem::take_screenshot());
                                     }),
        0.09f);
    std::filesystem::current_path(old_cwd);
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    std::filesystem::remove_all(dir);
    // Counts the files, not the names: if two shots shared a name, the later would replace the
    // earlier and fewer than three would remain.
    EXPECT_EQ(files, 3u) << testing::PrintToString(names);
}

TEST_F(FrameLoop, ScheduledCallsAndShotsRunInTimeOrder) {
#if defined(__SANITIZE_ADDRESS__)
    // Reading the window back makes the Mesa driver keep a small context it never frees.
    __lsan::ScopedDisabler driver_keeps_its_context;
#endif
    std::vector<std::string> trace;
    const auto dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(::getpid());
    const std::string first = (dir / ("tavolune_frame_loop_1_" + tag + ".png")).string();
    const std::string second = (dir / ("tavolune_frame_loop_2_" + tag + ".png")).string();
    // A time that never comes ("--shot nan x.png") must not hold up the shots behind it.
    GameSystem::add_scheduled_screenshot(std::nanf(""), (dir / "tavolune_never.png").string());
    GameSystem::add_scheduled_screenshot(0.03f, second);
    GameSystem::add_scheduled_screenshot(0.01f, first);
    GameSystem::schedule_call(0.05f, [&] { trace.push_back("late call"); });
    GameSystem::schedule_call(0.01f, [&] {
        trace.push_back("early call");
        GameSystem::schedule_call(0.f, [&] { trace.push_back("nested call"); });
    });
    run(std::make_shared<TraceScene>(&trace, "a"), 0.07f);
    std::vector<std::string> calls;
    for (const auto& t : trace) {
        if (t.find("call") != std::string::npos) calls.push_back(t);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"early call", "nested call", "late call"}));
    for (const auto& path : {first, second}) {
        sf::Image image;
        ASSERT_TRUE(image.loadFromFile(path)) << path;
        EXPECT_EQ(image.getSize(), sf::Vector2u(320, 180));
        std::filesystem::remove(path);
    }
}

}  // namespace
