#include "engine/input.h"
#include "engine/platform.h"
#include "game/rules/rule_book.h"
#include "game/save/options.h"
#include "game/save/save_system.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/first_service_overlay.h"
#include "tests/support/key_events.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <SFML/Graphics/Font.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Where the first note points; the notes are put away the same wherever it is.
const sf::Vector2f kDoor(90.f, 510.f);

class FirstServiceGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset_for_tests();
        // A folder per test and per process: ctest runs the tests of this file side by side, and
        // other runs of the suite may share the temporary folder.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("first_service_guide_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        SaveSystem::init(dir, dir);
        Options::current() = Options::defaults();
    }
    void TearDown() override {
        Options::current() = Options::defaults();
        PlaySettings::current() = PlaySettings();
        Input::reset_for_tests();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

// Saved rules (the editor saves them on its way out) and high scores say nothing of whether the
// guide was seen; only putting it away does.
TEST_F(FirstServiceGuideTest, DueUntilSeenWhateverElseTheSaveFolderHolds) {
    EXPECT_TRUE(FirstServiceOverlay::due());
    ASSERT_TRUE(SaveSystem::save_rules(RuleBook::current()));
    SaveSystem::HighScore run;
    run.score = 120;
    SaveSystem::record_high_score(run, nullptr);
    EXPECT_TRUE(FirstServiceOverlay::due());
    Options::current().first_service_seen = true;
    EXPECT_FALSE(FirstServiceOverlay::due());
}

// The screenshot key takes a picture of the guide and leaves it standing; any other key, a click
// of any mouse button and any pad button or D-pad direction put it away for good, in the options
// file too. A stick pushed or a mouse moved leave it.
TEST_F(FirstServiceGuideTest, TheScreenshotKeyLeavesItAnyOtherPressPutsItAway) {
    if (!platform::display_available()) GTEST_SKIP() << "no display: run under xvfb-run";
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile("res/fonts/RobotoMono-Regular.ttf"));
    const auto mouse = [](sf::Event::EventType type, sf::Mouse::Button button) {
        sf::Event e{};
        e.type = type;
        e.mouseButton = {button, 400, 300};
        return e;
    };
    struct Case {
        const char* what;
        std::vector<sf::Event> events;
        std::vector<Input::Pad> pad_on;
        bool puts_away;
    };
    const Case cases[] = {
        {"the screenshot key", {test_keys::key_event(Input::Key::F12)}, {}, false},
        {"nothing", {}, {}, false},
        {"the mouse moved", {mouse(sf::Event::MouseMoved, sf::Mouse::Left)}, {}, false},
        {"a stick pushed", {}, {Input::StickLeft}, false},
        {"Space", {test_keys::key_event(Input::Key::Space)}, {}, true},
        {"a left click", {mouse(sf::Event::MouseButtonPressed, sf::Mouse::Left)}, {}, true},
        {"a right click", {mouse(sf::Event::MouseButtonPressed, sf::Mouse::Right)}, {}, true},
        {"pad A", {}, {Input::Button0}, true},
        {"pad button 6", {}, {Input::Button6}, true},
        {"pad Start", {}, {Input::Button7}, true},
        {"the D-pad", {}, {Input::PovYMinus}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        FirstServiceOverlay guide(font, kDoor, {960.f, 540.f});
        Input::begin_frame();
        for (const sf::Event& e : c.events) Input::handle_event(e);
        Input::PadInputs pad{};
        for (Input::Pad p : c.pad_on) pad[p] = true;
        Input::take_pad_sample(pad);
        EXPECT_EQ(guide.update(), c.puts_away);
        EXPECT_EQ(Options::current().first_service_seen, c.puts_away);
        EXPECT_EQ(SaveSystem::load_options().first_service_seen, c.puts_away);
    }
}

// The same rules on the frame the guide reads: a key, a pad button or a click puts it away, the
// screenshot key (which is also a key pressed) leaves it.
TEST_F(FirstServiceGuideTest, AFrameWithAnyPressPutsItAwayUnlessItIsAScreenshot) {
    if (!platform::display_available()) GTEST_SKIP() << "no display: run under xvfb-run";
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile("res/fonts/RobotoMono-Regular.ttf"));
    using Frame = FirstServiceOverlay::Frame;
    const auto frame = [](Input::Key key, bool pad, bool click, bool shot) {
        Frame f;
        f.key = key;
        f.pad_button = pad;
        f.click = click;
        f.screenshot = shot;
        return f;
    };
    struct Case {
        const char* what;
        Frame frame;
        bool puts_away;
    };
    const Case cases[] = {
        {"nothing", Frame{}, false},
        {"the screenshot key", frame(Input::Key::F12, false, false, true), false},
        {"a screenshot and a click", frame(Input::Key::F12, false, true, true), false},
        {"Escape", frame(Input::Key::Escape, false, false, false), true},
        {"a pad button", frame(Input::Key::Unknown, true, false, false), true},
        {"a click", frame(Input::Key::Unknown, false, true, false), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        FirstServiceOverlay guide(font, kDoor, {960.f, 540.f});
        EXPECT_EQ(guide.update(c.frame), c.puts_away);
        EXPECT_EQ(SaveSystem::load_options().first_service_seen, c.puts_away);
    }
}

}  // namespace
