#include "game/ui/menu_scene.h"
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
        {MenuScene::Play, "service", ""},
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

}  // namespace
