#include "game/ui/rule_editor_scene.h"

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "game/service/service_scene.h"
#include "game/ui/menu_scene.h"

#include <stdexcept>
#include <string>

namespace {

constexpr const char* kFontPath = "res/fonts/RobotoMono-Regular.ttf";

}  // namespace

void RuleEditorScene::load() {
    if (!font_.loadFromFile(kFontPath))
        throw std::runtime_error(std::string("Missing font ") + kFontPath);
    panel_.load(font_, RuleEditorPanel::BeforeService);
    Log::info("Rule editor opened (pre-run)");
}

void RuleEditorScene::update(const float& dt) {
    if (Input::was_pressed(Input::Screenshot)) GameSystem::take_screenshot();
    leave(panel_.update());
    Scene::update(dt);
}

void RuleEditorScene::leave(int outcome) {
    if (outcome == RuleEditorPanel::StartService) {
        GameSystem::change_scene(std::make_shared<ServiceScene>());
    } else if (outcome == RuleEditorPanel::BackToMenu) {
        GameSystem::change_scene(std::make_shared<MenuScene>());
    }
}

void RuleEditorScene::render() {
    panel_.render();
    Scene::render();
}
