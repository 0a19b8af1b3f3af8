#include "game/screen_table.h"
#include "tests/support/screen_fixture.h"

#include "game/play/service_scene.h"
#include "game/save/options.h"
#include "game/ui/high_scores_scene.h"
#include "game/ui/menu_scene.h"
#include "game/ui/options_scene.h"
#include "game/ui/rule_editor_scene.h"

#include <memory>
#include <optional>
#include <string>

namespace {

using ScreenTable = ScreenTest;

template <typename S>
bool is_a(const std::shared_ptr<Scene>& scene) {
    return std::dynamic_pointer_cast<S>(scene) != nullptr;
}

// Each entry of the game's table makes the screen it is named for, so a screen that asks for
// the menu gets the menu and not its neighbour in the table.
TEST_F(ScreenTable, EachEntryMakesTheScreenItIsNamedFor) {
    const struct {
        const char* entry;
        bool right_type;
    } cases[] = {
        {"menu", is_a<MenuScene>(screens.menu(""))},
        {"service", is_a<ServiceScene>(screens.service(""))},
        {"rule_editor", is_a<RuleEditorScene>(screens.rule_editor(std::nullopt))},
        {"high_scores", is_a<HighScoresScene>(screens.high_scores())},
        {"options", is_a<OptionsScene>(screens.options())},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.right_type) << c.entry;
}

// What a screen hands over reaches the screen opened: the notice to show on arrival, the role
// whose list the editor opens on.
TEST_F(ScreenTable, TheNextScreenGetsWhatItIsOpenedWith) {
    const auto menu = std::dynamic_pointer_cast<MenuScene>(screens.menu("Rules not saved"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->arrival_notice, "Rules not saved");

    for (const Role role : {Role::Host, Role::Runner, Role::Bartender}) {
        const auto editor = std::dynamic_pointer_cast<RuleEditorScene>(screens.rule_editor(role));
        ASSERT_NE(editor, nullptr);
        editor->load();
        EXPECT_EQ(editor->panel().role(), role);
    }
}

// The screens the table makes are handed its settings: a service it opens plays to their win
// score and hands the C library's seed on in those same settings.
TEST_F(ScreenTable, TheScreensItOpensShareItsPlaySettings) {
    Options::current().first_service_seen = true;  // no guide over the floor
    play.win_score = 777;
    play.c_seed = 5;
    const auto service = std::dynamic_pointer_cast<ServiceScene>(screens.service(""));
    ASSERT_NE(service, nullptr);
    service->load();
    EXPECT_EQ(service->service().config().win_score, 777);
    EXPECT_NE(play.c_seed, 5u) << "the next service's seed is handed on in the same settings";
    service->unload();
    Options::current().first_service_seen = false;
}

// A recording that cannot be read opens nothing and says why, so the screen that asked stays.
TEST_F(ScreenTable, AnUnreadableRecordingOpensNothingAndSaysWhy) {
    std::string problem;
    const auto scene = screens.replay(
        save_dir / "no-such.replay.json", [] { return nullptr; }, problem);
    EXPECT_EQ(scene, nullptr);
    EXPECT_FALSE(problem.empty());
}

}  // namespace
