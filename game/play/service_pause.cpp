// Pausing the service: what the pause menu's choices do, and the two screens it opens over the
// frozen floor, the rule editor and the options. While any of them is up the clock, the arrivals,
// every entity and the physics stand still.

#include <memory>

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "game/common/text_format.h"
#include "game/display/frozen_floor.h"
#include "game/display/hud_text.h"
#include "game/display/palette.h"
#include "game/floor/cmp_staff.h"
#include "game/play/pause_menu.h"
#include "game/play/service_scene.h"
#include "game/replay/replay_events.h"
#include "game/replay/replay_recorder.h"
#include "game/rules/rule_book.h"
#include "game/screens_common/screens.h"
#include "game/ui/options_panel.h"
#include "game/ui/rule_editor_panel.h"

namespace {

const sf::Vector2f kBannerPosition(960.f, 150.f);
const sf::Vector2f kNoticePosition(960.f, 200.f);
const sf::Color kBannerColour = palette::kSalmon;
constexpr float kResumeSeconds = 2.5f;
constexpr unsigned kResumeSize = 26;
constexpr float kNoticeSeconds = 5.f;
constexpr unsigned kNoticeSize = 22;

}  // namespace

void ServiceScene::set_paused(bool p) {
    paused_ = p;
    if (p && recorder_) recorder_->event(*service_, replay_event::kPause);
    if (p && pause_menu_) pause_menu_->open();
}

// A window left for another program stops the service as Esc would; a scripted or fixed-step
// run has nobody at the window, so focus says nothing there.
bool ServiceScene::should_pause() const {
    if (Input::was_pressed(Input::Pause)) return true;
    if (!Input::focus_lost()) return false;
    if (Input::is_scripted() || GameSystem::fixed_step() > 0.f) return false;
    Log::info(mid_run_stamp(service_->floor().time) + " window lost focus, service paused");
    return true;
}

ServiceScene::PauseFrame ServiceScene::read_pause_frame() {
    PauseFrame f;
    f.pause = Input::was_pressed(Input::Pause);
    f.back = Input::was_pressed(Input::Back);
    f.edit_rules = Input::was_pressed(Input::EditRules);
    f.menu = PauseMenu::read_frame();
    return f;
}

void ServiceScene::update_pause() { update_pause(read_pause_frame()); }

void ServiceScene::update_pause(const PauseFrame& frame) {
    if (frame.pause || frame.back) {
        set_paused(false);
        return;
    }
    if (frame.edit_rules) {
        open_rule_editor();
        return;
    }
    const ButtonList::Outcome chosen =
        pause_menu_ ? pause_menu_->step(frame.menu) : ButtonList::Outcome{};
    if (chosen.sound) sound(chosen.sound, false);
    switch (chosen.index) {
        case PauseMenu::Resume:
            set_paused(false);
            break;
        case PauseMenu::EditRules:
            open_rule_editor();
            break;
        case PauseMenu::Options:
            open_options();
            break;
        case PauseMenu::Quit:
            // No result and no high-score entry: the switch unloads the service, which logs its
            // summary as any other ending does.
            Log::info(mid_run_stamp(service_->floor().time) + " service left for the menu");
            GameSystem::change_scene(screens_.menu(""));
            break;
        default:
            break;
    }
}

void ServiceScene::open_options() {
    if (frozen_) frozen_->forget();
    options_panel_.reset();
    options_panel_ = std::make_unique<OptionsPanel>();
    options_panel_->load(font_, true);
    if (recorder_) recorder_->event(*service_, replay_event::kOptions);
    Log::info(mid_run_stamp(service_->floor().time) + " options opened mid-run");
}

void ServiceScene::open_rule_editor() {
    if (service_->has_ended()) return;
    paused_ = true;
    if (frozen_) frozen_->forget();
    rule_editor_.reset();
    rule_editor_ = std::make_unique<RuleEditorPanel>();
    rule_editor_->load(font_, RuleEditorPanel::MidRun, *screens_.play);
    rule_editor_->tell_rules_copied(*screens_.play);
    rule_editor_->evidence = hud::pause_evidence(
        service_->floor().time, service_->points().score, service_->points().served,
        service_->points().walkouts, service_->points().reputation);
    for (const StaffBrainComponent* brain : service_->staff()) {
        const int i = staff_role_index(brain->role());
        if (i >= 0) rule_editor_->fired[static_cast<std::size_t>(i)] = brain->fired_counts;
    }
    rule_editor_->build();
    if (recorder_) recorder_->event(*service_, replay_event::kEditor);
    Log::info(mid_run_stamp(service_->floor().time) + " rule editor opened mid-run");
}

void ServiceScene::close_screens() {
    rule_editor_.reset();
    options_panel_.reset();
    if (frozen_) frozen_->forget();
}

// The open screen owns the frame; true when one did.
bool ServiceScene::update_panels() {
    if (options_panel_) {
        if (options_panel_->update()) {
            // Flashes stand still with the service, so this one is read once play goes on.
            if (options_panel_->save_failed)
                flash(kNoticePosition, OptionsPanel::save_failed_text(), kBannerColour,
                      kNoticeSeconds, kNoticeSize);
            options_panel_.reset();
            if (pause_menu_) pause_menu_->refresh_hint();
        }
        return true;
    }
    if (!rule_editor_) return false;
    if (rule_editor_->update() != RuleEditorPanel::Stay) close_rule_editor();
    return true;
}

// The staff work from copies of their rules, so the edits reach them only here.
void ServiceScene::close_rule_editor() {
    // The editor's message would vanish with it; a rules file it could not write is worth
    // telling after it has gone.
    const std::string problem = rule_editor_->save_failed ? rule_editor_->message : std::string();
    rule_editor_.reset();
    Log::info(mid_run_stamp(service_->floor().time) + " rules updated mid-run, service resumes");
    service_->apply_rules(RuleBook::current());
    if (recorder_) recorder_->rules_changed(*service_);
    paused_ = false;
    flash(kBannerPosition, "Rules updated. Service resumes.", kBannerColour, kResumeSeconds,
          kResumeSize);
    if (!problem.empty())
        flash(kNoticePosition, problem, kBannerColour, kNoticeSeconds, kNoticeSize);
}
