#include "game/screen_table.h"

#include "game/play/replay_scene.h"
#include "game/play/service_scene.h"
#include "game/ui/high_scores_scene.h"
#include "game/ui/menu_scene.h"
#include "game/ui/options_scene.h"
#include "game/ui/rule_editor_scene.h"

#include <utility>

namespace {

Screens::Opened open_menu(const std::string& notice) {
    auto menu = std::make_shared<MenuScene>();
    menu->arrival_notice = notice;
    return menu;
}

Screens::Opened open_service(const std::string& notice) {
    auto service = std::make_shared<ServiceScene>();
    service->set_arrival_notice(notice);
    return service;
}

Screens::Opened open_rule_editor(std::optional<Role> role) {
    auto editor = std::make_shared<RuleEditorScene>();
    if (role) editor->open_on(*role);
    return editor;
}

Screens::Opened open_rule_editor_starting(Role role, Screens::EditorStart start) {
    auto editor = std::make_shared<RuleEditorScene>();
    editor->open_on(role);
    editor->start_on_opening(start == Screens::EditorStart::Coach ? RuleEditorScene::Start::Coach
                                                                  : RuleEditorScene::Start::Lab);
    return editor;
}

Screens::Opened open_replay(const std::filesystem::path& file, Screens::LeaveTo leave_to,
                            std::string& problem) {
    auto scene = make_replay_scene(file, problem);
    if (scene && leave_to) scene->set_leave_to(std::move(leave_to));
    return scene;
}

}  // namespace

Screens game_screens() {
    Screens screens;
    screens.menu = open_menu;
    screens.service = open_service;
    screens.rule_editor = open_rule_editor;
    screens.rule_editor_starting = open_rule_editor_starting;
    screens.high_scores = [] { return std::make_shared<HighScoresScene>(); };
    screens.options = [] { return std::make_shared<OptionsScene>(); };
    screens.replay = open_replay;
    return screens;
}
