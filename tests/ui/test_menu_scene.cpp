/*
 * Drives MenuScene with no game loop: a test builds the scene over the fixture's screens, calls
 * load(), then works its button list or target row directly, or passes step() a frame built by
 * hand. load() makes the labels from the play settings and key bindings in force. A screen that
 * opens is seen as the next scene held by GameSystem. Settings, options and bindings outlive the
 * scene, which is why several tests end by restoring the defaults.
 */
#include "game/ui/menu_scene.h"
#include "tests/support/screen_fixture.h"

#include "engine/game_system.h"
#include "game/save/options.h"
#include "game/screens_common/play_settings.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using MenuTest = ScreenTest;

TEST_F(MenuTest, FiveButtonsUnderTheTitleWithPlayHighlighted) {
    MenuScene menu(screens);
    menu.load();
    const std::vector<std::string> labels = {"Play: Expert", "Edit rules", "High scores", "Options",
                                             "Quit"};
    ASSERT_EQ(menu.buttons.buttons.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(menu.buttons.buttons[i].label.getString().toAnsiString(), labels[i]);
        // One column at x 780, each button 78 below the last: the fifth, Quit, sits at 480 + 4 *
        // 78 = 792.
        EXPECT_EQ(menu.buttons.buttons[i].shape.getPosition(),
                  sf::Vector2f(780.f, 480.f + 78.f * static_cast<float>(i)));
    }
    EXPECT_TRUE(menu.buttons.buttons[0].primary);
    EXPECT_EQ(menu.buttons.selected, 0);
    // The targets' row under the buttons, the controls line under it.
    ASSERT_EQ(menu.targets.chips.size(), 3u);
    EXPECT_FLOAT_EQ(menu.targets.chips[0].getPosition().y, 882.f);
    EXPECT_FLOAT_EQ(menu.controls.getPosition().y, 970.f);
    EXPECT_EQ(menu.panel.getPosition(), sf::Vector2f(460.f, 230.f));
    EXPECT_EQ(menu.panel.getSize(), sf::Vector2f(1000.f, 804.f));
    EXPECT_EQ(menu.checker.getVertexCount(), 288u * 4u) << "every other square of 32 x 18";
    const sf::FloatRect title = menu.title.getGlobalBounds();
    // The middle of the title is what is fixed, not its left edge: the panel runs from 460 to
    // 1460, so its centre is 960.
    EXPECT_NEAR(title.left + title.width / 2.f, 960.f, 1.f);
}

TEST_F(MenuTest, TheControlsLineNamesTheMovementKeysInForce) {
    const std::string rest =
        " or arrows + Enter, D-pad + A on a controller, or click with the mouse";
    MenuScene menu(screens);
    menu.load();
    EXPECT_EQ(menu.controls.getString().toAnsiString(), "W/S" + rest);
    Input::set_primary_key(Input::Up, sf::Keyboard::I);
    Input::set_primary_key(Input::Down, sf::Keyboard::K);
    // The line is built in load(), so a scene loaded after the change is the one that must show
    // the new keys.
    MenuScene remapped(screens);
    remapped.load();
    EXPECT_EQ(remapped.controls.getString().toAnsiString(), "I/K" + rest);
    Input::reset_for_tests();
}

TEST_F(MenuTest, UpFromPlayHighlightsQuit) {
    MenuScene menu(screens);
    menu.load();
    ButtonList::Frame up;
    up.up = true;
    // Play is entry 0, so a step up wraps round to the last entry; the target row, by contrast,
    // stops at its ends.
    menu.buttons.step(up);
    EXPECT_EQ(menu.buttons.selected, MenuScene::Quit);
}

// One frame of the menu: Right moves the target and Play says so; Down and Enter in one frame open
// the rule editor; a frame with nothing leaves the menu up.
TEST_F(MenuTest, AFrameMovesTheTargetOrOpensTheChosenScreen) {
    using Frame = MenuScene::Frame;
    Frame right;
    right.targets.right = true;
    Frame editor;
    editor.buttons.down = true;
    editor.buttons.confirm = true;
    const struct {
        const char* what;
        Frame frame;
        int target_step;
        bool leaves;
    } cases[] = {
        {"nothing", Frame{}, 0, false},
        {"Right", right, 1, false},
        {"Down and Enter", editor, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        play = PlaySettings();
        // Starting at target 0 leaves room for one move to the right, and lets target_step be
        // compared with the chosen index directly.
        play.use_target(0);
        // Clears what the previous case may have opened, so that a scene found after the frame was
        // opened by that frame.
        GameSystem::change_scene(nullptr);
        MenuScene menu(screens);
        menu.load();
        menu.step(c.frame);
        EXPECT_EQ(menu.targets.chosen, c.target_step);
        const std::string label = menu.buttons.buttons[MenuScene::Play].label.getString();
        EXPECT_EQ(label, menu.targets.play_label("Play"));
        EXPECT_EQ(GameSystem::next_scene() != nullptr, c.leaves);
    }
    GameSystem::change_scene(nullptr);
    play = PlaySettings();
}

TEST_F(MenuTest, AMissingFontStopsTheLoadWithItsPath) {
    namespace fs = std::filesystem;
    const fs::path back = fs::current_path();
    fs::create_directories(save_dir);
    // The font path is relative, so load() fails when run from a folder without res/fonts, even
    // though the font is installed.
    fs::current_path(save_dir);
    MenuScene menu(screens);
    std::string message;
    try {
        menu.load();
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    // The exception is caught above so that this line runs before any check: tests that follow
    // find their files through the working directory.
    fs::current_path(back);
    EXPECT_EQ(message, "Missing font res/fonts/RobotoMono-Regular.ttf");
}

// Left / Right move the target Play plays to, stopping at either end; the choice is saved with
// the options and names the Play button. With --win-score the row takes no choice.
TEST_F(MenuTest, TheTargetRowChoosesWhatPlayPlaysTo) {
    MenuScene menu(screens);
    menu.load();
    EXPECT_EQ(menu.targets.chosen, 2) << "a run without a saved choice plays to 5,000";
    // step() tells whether the choice moved. From index 2, the last, a step right is refused; two
    // steps left reach 0 and the third is refused.
    EXPECT_FALSE(menu.targets.step(1));
    EXPECT_TRUE(menu.targets.step(-1));
    EXPECT_TRUE(menu.targets.step(-1));
    EXPECT_FALSE(menu.targets.step(-1));
    EXPECT_EQ(play.win_score, win_targets::at(0).score);
    EXPECT_EQ(play.next_config().win_score, win_targets::at(0).score);
    EXPECT_EQ(SaveSystem::load_options().target, 0);
    menu.load();
    EXPECT_EQ(menu.buttons.buttons[0].label.getString().toAnsiString(), "Play: Relaxed");
    EXPECT_EQ(menu.targets.hit(menu.targets.chips[1].getPosition() + sf::Vector2f(5.f, 5.f)), 1);

    play.win_score = 400;
    play.win_score_fixed = true;
    menu.load();
    // With the score fixed no chip is chosen, both ways of choosing are refused, 400 stays in
    // force and the Play button carries no target name.
    EXPECT_EQ(menu.targets.chosen, -1);
    EXPECT_FALSE(menu.targets.step(1));
    EXPECT_FALSE(menu.targets.choose(1));
    EXPECT_EQ(play.win_score, 400);
    EXPECT_EQ(menu.buttons.buttons[0].label.getString().toAnsiString(), "Play");
    play = PlaySettings();
    // The steps above also put the chosen target into the options, so resetting the play settings
    // alone would not be enough.
    Options::current() = Options::defaults();
}

// A won target is marked on the menu's choice.
TEST_F(MenuTest, AWonTargetIsMarked) {
    SaveSystem::HighScore won;
    won.score = win_targets::at(0).score + 40;
    won.won = true;
    won.target = win_targets::at(0).score;
    SaveSystem::record_high_score(won, nullptr);
    // This run never sets its won flag, so the second target has to stay unmarked although a score
    // is on record for it.
    SaveSystem::HighScore lost;
    lost.score = 100;
    lost.target = win_targets::at(1).score;
    SaveSystem::record_high_score(lost, nullptr);
    EXPECT_EQ(TargetChoice::won_targets(PlaySettings::current()),
              (std::array<bool, 3>{true, false, false}));
    MenuScene menu(screens);
    menu.load();
    EXPECT_NE(
        find(menu.targets.texts, win_targets::points_text(win_targets::at(0).score) + " . won"),
        nullptr);
    EXPECT_EQ(
        find(menu.targets.texts, win_targets::points_text(win_targets::at(1).score) + " . won"),
        nullptr);
}

}  // namespace
