/*
 * Builds the table of functions through which screens open one another. Each function makes its
 * scene with a fresh table over the same PlaySettings, then applies what the caller passed, such
 * as a notice or a role. Tables and scenes refer to each other without endless recursion, because
 * filling a table only stores functions and a scene is made when one of them is called.
 */
#include "game/screen_table.h"

#include "game/play/replay_scene.h"
#include "game/play/service_scene.h"
#include "game/ui/high_scores_scene.h"
#include "game/ui/menu_scene.h"
#include "game/ui/options_scene.h"
#include "game/ui/rule_editor_scene.h"

#include <utility>

namespace {

// Each screen gets a table of its own over the same settings: a table is only functions and a
// pointer, so one made afresh is the same as the one that made the screen.
Screens::Opened open_menu(PlaySettings& play, const std::string& notice) {
    auto menu = std::make_shared<MenuScene>(game_screens(play));
    menu->arrival_notice = notice;
    return menu;
}

Screens::Opened open_service(PlaySettings& play, const std::string& notice) {
    auto service = std::make_shared<ServiceScene>(game_screens(play));
    service->set_arrival_notice(notice);
    return service;
}

Screens::Opened open_rule_editor(PlaySettings& play, std::optional<Role> role) {
    auto editor = std::make_shared<RuleEditorScene>(game_screens(play));
    // Without a role the editor is left on whatever it opens with by itself.
    if (role) editor->open_on(*role);
    return editor;
}

Screens::Opened open_rule_editor_starting(PlaySettings& play, Role role,
                                          Screens::EditorStart start) {
    auto editor = std::make_shared<RuleEditorScene>(game_screens(play));
    editor->open_on(role);
    // Only Coach is tested for, so another value added to EditorStart would open the Lab until it
    // is handled here.
    editor->start_on_opening(start == Screens::EditorStart::Coach ? RuleEditorScene::Start::Coach
                                                                  : RuleEditorScene::Start::Lab);
    return editor;
}

Screens::Opened open_replay(PlaySettings& play, const std::filesystem::path& file,
                            Screens::LeaveTo leave_to, std::string& problem) {
    auto scene = make_replay_scene(game_screens(play), file, problem);
    // The scene can come back null, so it is tested before use; `problem` is passed on for
    // make_replay_scene to fill.
    if (scene && leave_to) scene->set_leave_to(std::move(leave_to));
    return scene;
}

}  // namespace

Screens game_screens(PlaySettings& play) {
    // The functions below copy this pointer, so the settings must outlive the table, its copies
    // and the screens made from them.
    PlaySettings* settings = &play;
    Screens screens;
    screens.play = settings;
    screens.menu = [settings](const std::string& notice) { return open_menu(*settings, notice); };
    screens.service = [settings](const std::string& notice) {
        return open_service(*settings, notice);
    };
    screens.rule_editor = [settings](std::optional<Role> role) {
        return open_rule_editor(*settings, role);
    };
    screens.rule_editor_starting = [settings](Role role, Screens::EditorStart start) {
        return open_rule_editor_starting(*settings, role, start);
    };
    screens.high_scores = [settings] {
        return std::make_shared<HighScoresScene>(game_screens(*settings));
    };
    screens.options = [settings] {
        return std::make_shared<OptionsScene>(game_screens(*settings));
    };
    screens.replay = [settings](const std::filesystem::path& file, Screens::LeaveTo leave_to,
                                std::string& problem) {
        return open_replay(*settings, file, std::move(leave_to), problem);
    };
    return screens;
}
