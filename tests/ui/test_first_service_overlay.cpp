#include "engine/input.h"
#include "engine/platform.h"
#include "game/play/play_settings.h"
#include "game/rules/rule_book.h"
#include "game/save/options.h"
#include "game/save/save_system.h"
#include "game/ui/first_service_overlay.h"
#include "tests/support/key_events.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <SFML/Graphics/Font.hpp>

#include <filesystem>
#include <string>

namespace {

class FirstServiceGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset_for_tests();
        dir = std::filesystem::path(::testing::TempDir()) /
              ("first_service_guide" + std::to_string(::getpid()));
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
    static void press(Input::Key key) {
        Input::begin_frame();
        Input::handle_event(test_keys::key_event(key));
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

// The screenshot key takes a picture of the guide and leaves it standing; any other key puts it
// away for good, in the options file too.
TEST_F(FirstServiceGuideTest, TheScreenshotKeyLeavesItAnyOtherKeyPutsItAway) {
    if (!platform::display_available()) GTEST_SKIP() << "no display: run under xvfb-run";
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile("res/fonts/RobotoMono-Regular.ttf"));
    FirstServiceOverlay guide(font, {960.f, 540.f});
    press(Input::Key::F12);
    EXPECT_FALSE(guide.update());
    EXPECT_FALSE(Options::current().first_service_seen);
    press(Input::Key::Space);
    EXPECT_TRUE(guide.update());
    EXPECT_TRUE(Options::current().first_service_seen);
    EXPECT_TRUE(SaveSystem::load_options().first_service_seen);
}

}  // namespace
