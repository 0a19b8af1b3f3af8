#include "game/ui/rule_editor_scene.h"

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "game/rules/rule_book.h"
#include "game/screens_common/screens.h"
#include "game/ui/screen_font.h"

#include <string>

void RuleEditorScene::load() {
    load_screen_font(font_);
    panel_.load(font_, RuleEditorPanel::BeforeService, *screens_.play);
    panel_.tell_rules_copied(*screens_.play);
    if (first_role_ && staff_role_index(*first_role_) >= 0)
        panel_.set_role(staff_role_index(*first_role_));
    Log::info("Rule editor opened (pre-run)");
    start_what_was_asked();
}

// The lab and the coach say what they started (or why they could not) on the message line, as
// when their buttons are pressed.
void RuleEditorScene::start_what_was_asked() {
    if (start_ == Start::Lab) {
        RuleLabPanel::Note note;
        panel_.lab.press(RuleLabPanel::Button::Try, RuleBook::current(), note);
        if (!note.text.empty()) panel_.message = note.text;
        panel_.message_is_error = note.is_error;
    } else if (start_ == Start::Coach) {
        CoachPanel::Note note;
        panel_.coach.press(CoachPanel::Button::Coach, 0, RuleBook::current(), note);
        if (!note.text.empty()) panel_.message = note.text;
        panel_.message_is_error = note.is_error;
    }
    start_ = Start::Nothing;
    panel_.build();
}

void RuleEditorScene::update(const float& dt) {
    if (Input::was_pressed(Input::Screenshot)) GameSystem::take_screenshot();
    leave(panel_.update());
    Scene::update(dt);
}

// The editor closes even when the rules could not be saved; its message would vanish with it,
// so the next screen shows it for a while.
void RuleEditorScene::leave(int outcome) {
    const std::string problem = panel_.save_failed ? panel_.message : std::string();
    if (outcome == RuleEditorPanel::StartService) {
        GameSystem::change_scene(screens_.service(problem));
    } else if (outcome == RuleEditorPanel::BackToMenu) {
        GameSystem::change_scene(screens_.menu(problem));
    }
}

void RuleEditorScene::render() {
    // The panel rebuilds its parts every frame; unless they look different, they have only moved.
    if (panel_.looks_version() != composed_version_) {
        static_layer_.set(panel_.layers());
        composed_version_ = panel_.looks_version();
    } else {
        static_layer_.relocate(panel_.layers());
    }
    static_layer_.queue();
    // The lab's and the coach's boxes change on their own, over the still editor.
    panel_.render_changing();
    Scene::render();
}
