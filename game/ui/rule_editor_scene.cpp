#include "game/ui/rule_editor_scene.h"

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "game/service/service_scene.h"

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

// The main menu takes over from here once it exists; until then the editor stays open so a
// scripted run keeps going.
void RuleEditorScene::leave(int outcome) {
    if (outcome == RuleEditorPanel::StartService) {
        GameSystem::change_scene(std::make_shared<ServiceScene>());
    } else if (outcome == RuleEditorPanel::BackToMenu) {
        Log::info("Rule editor: back to the menu (the menu scene is not available yet)");
    }
}

void RuleEditorScene::render() {
    panel_.render();
    Scene::render();
}
