// The pause menu and the two screens it opens over the frozen service: the rule editor and the
// options. While any of them is up the clock, the arrivals, every entity and the physics stand
// still.

#include <memory>

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "game/floor/cmp_staff.h"
#include "game/service/hud_text.h"
#include "game/service/service_scene.h"
#include "game/ui/menu_scene.h"
#include "game/ui/options_panel.h"
#include "game/ui/rule_editor_panel.h"

namespace {

constexpr float kViewWidth = 1920.f;
constexpr float kViewHeight = 1080.f;
constexpr float kCentreX = 960.f;
constexpr float kCentreY = 540.f;
constexpr float kPanelLeft = 700.f;
constexpr float kPanelWidth = 520.f;
// Room above the buttons for the title and below them for the hint.
constexpr float kPanelExtra = 180.f;
constexpr float kTitleGap = 40.f;
constexpr float kMenuGap = 100.f;
constexpr float kHintGap = 14.f;
constexpr unsigned kTitleSize = 40;
constexpr unsigned kHintSize = 18;
const sf::Color kDim(0, 0, 0, 140);
const sf::Color kPanel(55, 71, 79);
const sf::Color kHint(176, 190, 197);

const sf::Vector2f kBannerPosition(960.f, 150.f);
const sf::Vector2f kNoticePosition(960.f, 200.f);
const sf::Color kBannerColour(255, 138, 128);
constexpr float kResumeSeconds = 2.5f;
constexpr unsigned kResumeSize = 26;
constexpr float kNoticeSeconds = 5.f;
constexpr unsigned kNoticeSize = 22;

enum PauseItem : int { Resume = 0, EditRulesItem, OptionsItem, QuitItem };

const std::vector<ButtonList::Item>& pause_items() {
    static const std::vector<ButtonList::Item> items = {
        {"Resume", true}, {"Edit rules", false}, {"Options", false}, {"Quit to menu", false}};
    return items;
}

float menu_height() {
    const float n = static_cast<float>(pause_items().size());
    return n * ButtonList::kButtonHeight + (n - 1.f) * ButtonList::kGap;
}

// Centred on x 960 by the text's own bounds, its ink top at `ink_top`.
void place_centred(sf::Text& text, float ink_top) {
    const sf::FloatRect b = text.getLocalBounds();
    text.setPosition(kCentreX - b.width / 2.f - b.left, ink_top - b.top);
}

}  // namespace

void ServiceScene::build_pause_overlay() {
    pause_dim.setSize({kViewWidth, kViewHeight});
    pause_dim.setPosition(0.f, 0.f);
    pause_dim.setFillColor(kDim);
    const float h = menu_height() + kPanelExtra;
    const float y0 = kCentreY - h / 2.f;
    pause_panel.setSize({kPanelWidth, h});
    pause_panel.setPosition(kPanelLeft, y0);
    pause_panel.setFillColor(kPanel);
    pause_title = sf::Text("Paused", font, kTitleSize);
    pause_title.setStyle(sf::Text::Bold);
    pause_title.setFillColor(sf::Color::White);
    place_centred(pause_title, y0 + kTitleGap);
    pause_menu.setup(font, pause_items(), kCentreX, y0 + kMenuGap);
    pause_hint = sf::Text("", font, kHintSize);
    pause_hint.setFillColor(kHint);
    refresh_pause_hint();
}

// The options can remap the rule editor's key while the menu is up, so the hint is rebuilt
// whenever the menu comes back.
void ServiceScene::refresh_pause_hint() {
    if (!drawing) return;
    pause_hint.setString(hud::pause_hint_text());
    const sf::FloatRect b = pause_hint.getLocalBounds();
    const float y = pause_panel.getPosition().y + kMenuGap + menu_height() + kHintGap;
    pause_hint.setPosition(kCentreX - b.width / 2.f - b.left, y);
}

void ServiceScene::set_paused(bool p) {
    paused = p;
    if (!p) return;
    pause_menu.select(Resume);
    refresh_pause_hint();
}

// A window left for another program stops the service as Esc would; a scripted or fixed-step
// run has nobody at the window, so focus says nothing there.
bool ServiceScene::should_pause() const {
    if (Input::was_pressed(Input::Pause)) return true;
    if (!drawing || !Input::focus_lost()) return false;
    if (Input::is_scripted() || GameSystem::fixed_step() > 0.f) return false;
    Log::info(hud::mid_run_stamp(time) + " window lost focus, service paused");
    return true;
}

void ServiceScene::update_pause() {
    if (Input::was_pressed(Input::Pause) || Input::was_pressed(Input::Back)) {
        set_paused(false);
        return;
    }
    if (Input::was_pressed(Input::EditRules)) {
        open_rule_editor();
        return;
    }
    switch (pause_menu.update()) {
        case Resume:
            set_paused(false);
            break;
        case EditRulesItem:
            open_rule_editor();
            break;
        case OptionsItem:
            open_options();
            break;
        case QuitItem:
            // No result and no high-score entry: the switch unloads the service, which logs its
            // summary as any other ending does.
            Log::info(hud::mid_run_stamp(time) + " service left for the menu");
            GameSystem::change_scene(std::make_shared<MenuScene>());
            break;
        default:
            break;
    }
}

void ServiceScene::open_options() {
    options_panel.reset();
    options_panel = std::make_unique<OptionsPanel>();
    options_panel->load(font, true);
    Log::info(hud::mid_run_stamp(time) + " options opened mid-run");
}

void ServiceScene::open_rule_editor() {
    if (ended) return;
    paused = true;
    rule_editor.reset();
    rule_editor = std::make_unique<RuleEditorPanel>();
    rule_editor->load(font, RuleEditorPanel::MidRun);
    rule_editor->evidence =
        hud::pause_evidence(time, points.score, points.served, points.walkouts, points.reputation);
    for (const StaffBrainComponent* brain : staff) {
        const int i = staff_role_index(brain->role());
        if (i >= 0) rule_editor->fired[static_cast<std::size_t>(i)] = brain->fired_counts;
    }
    rule_editor->build();
    Log::info(hud::mid_run_stamp(time) + " rule editor opened mid-run");
}

// The open screen owns the frame; true when one did.
bool ServiceScene::update_panels() {
    if (options_panel) {
        if (options_panel->update()) {
            // Flashes stand still with the service, so this one is read once play goes on.
            if (options_panel->save_failed)
                flash(kNoticePosition, OptionsPanel::kSaveFailedText, kBannerColour, kNoticeSeconds,
                      kNoticeSize);
            options_panel.reset();
            refresh_pause_hint();
        }
        return true;
    }
    if (!rule_editor) return false;
    if (rule_editor->update() != RuleEditorPanel::Stay) close_rule_editor();
    return true;
}

// The staff work from copies of their rules, so the edits reach them only here.
void ServiceScene::close_rule_editor() {
    // The editor's message would vanish with it; a rules file it could not write is worth
    // telling after it has gone.
    const std::string problem = rule_editor->save_failed ? rule_editor->message : std::string();
    rule_editor.reset();
    Log::info(hud::mid_run_stamp(time) + " rules updated mid-run, service resumes");
    apply_rules();
    paused = false;
    flash(kBannerPosition, "Rules updated. Service resumes.", kBannerColour, kResumeSeconds,
          kResumeSize);
    if (!problem.empty())
        flash(kNoticePosition, problem, kBannerColour, kNoticeSeconds, kNoticeSize);
}

void ServiceScene::queue_pause_layer() {
    if (options_panel) {
        options_panel->render();
        return;
    }
    if (rule_editor) {
        rule_editor->render();
        return;
    }
    if (!paused) return;
    Renderer::queue(&pause_dim);
    Renderer::queue(&pause_panel);
    Renderer::queue(&pause_title);
    pause_menu.render();
    Renderer::queue(&pause_hint);
}
