#include "game/ui/menu_scene.h"
#include "game/ui/restaurant_scene.h"
#include "tests/support/key_events.h"
#include "tests/support/marker_screens.h"
#include "tests/support/screen_fixture.h"

#include "engine/game_system.h"

namespace {

using MenuChoices = ScreenTest;

// Each button opens its screen through the table the entry point filled, never one the menu
// builds for itself: the menu sits below the service's screens and cannot name them.
TEST_F(MenuChoices, EachButtonOpensItsScreenThroughTheTable) {
    MarkerScreens markers(play);
    const struct {
        MenuScene::Choice choice;
        const char* entry;
        const char* arguments;
    } cases[] = {
        {MenuScene::EditRules, "rule_editor", "no role"},
        {MenuScene::HighScores, "high_scores", "untouched"},
        {MenuScene::OptionsItem, "options", "untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        GameSystem::reset();
        markers.arguments = "untouched";
        MenuScene menu(markers.screens);
        menu.load();
        menu.buttons.selected = c.choice;
        test_keys::begin_frame(sf::Keyboard::Enter);
        menu.update(1.f / 60.f);
        EXPECT_EQ(opened_entry(GameSystem::next_scene()), c.entry);
        EXPECT_EQ(markers.arguments, c.arguments);
    }
    GameSystem::reset();
}

// Play leads to the choice of a restaurant, a menu of the same layer, and starts nothing yet.
TEST_F(MenuChoices, PlayOpensTheRestaurantScreen) {
    MarkerScreens screens;
    GameSystem::reset();
    MenuScene menu(screens.screens);
    menu.load();
    menu.buttons.selected = MenuScene::Play;
    test_keys::begin_frame(sf::Keyboard::Enter);
    menu.update(1.f / 60.f);
    EXPECT_NE(std::dynamic_pointer_cast<RestaurantScene>(GameSystem::next_scene()), nullptr);
    EXPECT_EQ(screens.arguments, "untouched");
    GameSystem::reset();
}

}  // namespace
