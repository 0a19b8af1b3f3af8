#include "game/ui/menu_scene.h"
#include "tests/support/screen_fixture.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using MenuTest = ScreenTest;

TEST_F(MenuTest, FiveButtonsUnderTheTitleWithPlayHighlighted) {
    MenuScene menu;
    menu.load();
    const std::vector<std::string> labels = {"Play", "Edit rules", "High scores", "Options",
                                             "Quit"};
    ASSERT_EQ(menu.buttons.buttons.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(menu.buttons.buttons[i].label.getString().toAnsiString(), labels[i]);
        EXPECT_EQ(menu.buttons.buttons[i].shape.getPosition(),
                  sf::Vector2f(780.f, 480.f + 78.f * static_cast<float>(i)));
    }
    EXPECT_TRUE(menu.buttons.buttons[0].primary);
    EXPECT_EQ(menu.buttons.selected, 0);
    EXPECT_FLOAT_EQ(menu.controls.getPosition().y, 886.f);
    EXPECT_EQ(menu.panel.getPosition(), sf::Vector2f(460.f, 230.f));
    EXPECT_EQ(menu.panel.getSize(), sf::Vector2f(1000.f, 720.f));
    EXPECT_EQ(menu.checker.getVertexCount(), 288u * 4u) << "every other square of 32 x 18";
    const sf::FloatRect title = menu.title.getGlobalBounds();
    EXPECT_NEAR(title.left + title.width / 2.f, 960.f, 1.f);
}

TEST_F(MenuTest, TheControlsLineNamesTheMovementKeysInForce) {
    const std::string rest =
        " or arrows + Enter, D-pad + A on a controller, or click with the mouse";
    MenuScene menu;
    menu.load();
    EXPECT_EQ(menu.controls.getString().toAnsiString(), "W/S" + rest);
    Input::set_primary_key(Input::Up, sf::Keyboard::I);
    Input::set_primary_key(Input::Down, sf::Keyboard::K);
    MenuScene remapped;
    remapped.load();
    EXPECT_EQ(remapped.controls.getString().toAnsiString(), "I/K" + rest);
    Input::reset_for_tests();
}

TEST_F(MenuTest, UpFromPlayHighlightsQuit) {
    MenuScene menu;
    menu.load();
    ButtonList::Frame up;
    up.up = true;
    menu.buttons.step(up);
    EXPECT_EQ(menu.buttons.selected, MenuScene::Quit);
}

TEST_F(MenuTest, AMissingFontStopsTheLoadWithItsPath) {
    namespace fs = std::filesystem;
    const fs::path back = fs::current_path();
    fs::create_directories(save_dir);
    fs::current_path(save_dir);
    MenuScene menu;
    std::string message;
    try {
        menu.load();
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    fs::current_path(back);
    EXPECT_EQ(message, "Missing font res/fonts/RobotoMono-Regular.ttf");
}

}  // namespace
