/*
 * Builds the title screen and turns each frame's input into a change of target or of scene. `load`
 * lays the parts out from top to bottom, each height following from the one above, and sizes the
 * panel last. `update` reads the devices into a Frame and hands it to `step`, which changes the
 * target before it looks at the buttons. The chosen button's index then selects the scene to open.
 */
#include "game/ui/menu_scene.h"

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/renderer.h"
#include "game/common/view_size.h"
#include "game/display/palette.h"
#include "game/display/screen_text.h"
#include "game/screens_common/screens.h"
#include "game/service/sounds.h"
#include "game/ui/restaurant_scene.h"
#include "game/ui/screen_font.h"

#include <memory>
#include <string>

namespace {

constexpr float kCentreX = 960.f;
constexpr float kSquare = 60.f;
constexpr float kPanelX = 460.f;
constexpr float kPanelTop = 230.f;
constexpr float kPanelWidth = 1000.f;
constexpr float kTitleY = 270.f;
constexpr float kPitchY = 400.f;
constexpr float kButtonsTop = 480.f;
constexpr float kControlsGap = 30.f;
constexpr float kTargetsGap = 26.f;
// Measured from the top of the controls line, so it has to cover that line and the arrival notice
// 26 below it as well as the margin.
constexpr float kPanelBottomMargin = 24.f + 40.f;
constexpr float kArrivalNoticeSeconds = 5.f;
constexpr float kNoticeGap = 8.f;
const sf::Color kBackground = palette::kSlate;
const sf::Color kChecker(255, 255, 255, 8);
const sf::Color kPanel = palette::kPanel;
const sf::Color kPitch = palette::kSilver;
const sf::Color kControls = palette::kStone;
const sf::Color kArrivalNotice = palette::kSalmon;

sf::Text centred(const std::string& s, const sf::Font& font, unsigned size, sf::Color colour,
                 float y) {
    sf::Text t = screen_text(font, s, size, colour);
    centre_text_on(t, kCentreX, y);
    return t;
}

// Names the movement keys in force, so the line stays true after the player remaps them.
std::string controls_text() {
    return Input::key_name(Input::primary_key(Input::Up)) + "/" +
           Input::key_name(Input::primary_key(Input::Down)) +
           " or arrows + Enter, D-pad + A on a controller, or click with the mouse";
}

}  // namespace

void MenuScene::load() {
    load_screen_font(font);
    background.setSize({kViewWidth, kViewHeight});
    background.setFillColor(kBackground);
    build_checker();
    title = centred("Tavolune", font, 96, sf::Color::White, kTitleY);
    title.setStyle(sf::Text::Bold);
    // Bold widens the glyphs: centre again with the final bounds.
    centre_text_on(title, kCentreX, kTitleY);
    pitch =
        centred("Set your team's rules. Lock them in. Run the floor.", font, 28, kPitch, kPitchY);
    // The order must match the Choice enum: `choose` switches on the button's index and
    // `relabel_play` looks its button up by Play.
    buttons.setup(font,
                  {{"Play", true},
                   {"Edit rules", false},
                   {"High scores", false},
                   {"Options", false},
                   {"Quit", false}},
                  kCentreX, kButtonsTop);
    // The target row hangs from the real height of the button list, so adding a button pushes down
    // everything below it.
    const float targets_y = kButtonsTop + buttons.height() + kTargetsGap;
    targets.setup(font, kCentreX, targets_y, TargetChoice::won_targets(*screens_.play),
                  *screens_.play);
    // Has to follow both setups, as it takes the text from `targets` and writes it on a button.
    relabel_play();
    const float controls_y = targets_y + TargetChoice::kChipHeight + kControlsGap;
    controls = centred(controls_text(), font, 18, kControls, controls_y);
    // Whoever opens the menu must set `arrival_notice` before `load`; a later change neither
    // builds the text nor starts its timer.
    if (!arrival_notice.empty()) {
        notice = centred(arrival_notice, font, 18, kArrivalNotice, controls_y + 18.f + kNoticeGap);
        notice_left = kArrivalNoticeSeconds;
    }
    panel.setPosition(kPanelX, kPanelTop);
    // With the controls line at 900 the height is 900 + 64 - 230 = 734.
    panel.setSize({kPanelWidth, controls_y + kPanelBottomMargin - kPanelTop});
    panel.setFillColor(kPanel);
    static_layer.set({&background, &checker, &panel, &title, &pitch, &controls});
}

// The Play button names the target it plays to.
void MenuScene::relabel_play() {
    sf::Text& label = buttons.buttons[Play].label;
    label.setString(targets.play_label("Play"));
    // Centred again because the new text may be wider or narrower than the old one, while the
    // button keeps its size.
    const sf::FloatRect face = buttons.buttons[Play].shape.getGlobalBounds();
    centre_ink_on(label, {face.left + face.width / 2.f, face.top + face.height / 2.f});
}

void MenuScene::build_checker() {
    // Without this a second `load` would append the squares again and double their tint.
    checker.clear();
    for (float y = 0.f; y <= kViewHeight - kSquare; y += kSquare) {
        for (float x = 0.f; x <= kViewWidth - kSquare; x += kSquare) {
            // The quotient is column plus row: square (60, 0) gives 1 and is skipped, (60, 60)
            // gives 2 and is drawn.
            if (static_cast<int>((x + y) / kSquare) % 2 != 0) continue;
            // sf::Quads takes every four vertices as one square, so the corners must go around the
            // edge and not across it.
            checker.append({{x, y}, kChecker});
            checker.append({{x + kSquare, y}, kChecker});
            checker.append({{x + kSquare, y + kSquare}, kChecker});
            checker.append({{x, y + kSquare}, kChecker});
        }
    }
}

MenuScene::MenuScene(Screens screens) : screens_(std::move(screens)) {}

MenuScene::Frame MenuScene::read_frame() {
    Frame f;
    f.screenshot = Input::was_pressed(Input::Screenshot);
    f.targets = TargetChoice::read_frame();
    f.buttons = ButtonList::read_frame();
    return f;
}

void MenuScene::update(const float& dt) {
    if (notice_left > 0.f) notice_left -= dt;
    step(read_frame());
    Scene::update(dt);
}

void MenuScene::step(const Frame& frame) {
    if (frame.screenshot) GameSystem::take_screenshot();
    // Done before the buttons, so a press on Play in the same frame comes after the target has
    // changed.
    if (targets.update(frame.targets)) relabel_play();
    const ButtonList::Outcome outcome = buttons.step(frame.buttons);
    if (outcome.sound != nullptr) Sounds::play(outcome.sound);
    // Called every frame; an index that matches no button falls through to the default case and
    // does nothing.
    choose(outcome.index);
}

void MenuScene::choose(int choice) {
    switch (choice) {
        case Play:
            // The restaurant screen is a menu of this layer: the menu opens it itself.
            GameSystem::change_scene(std::make_shared<RestaurantScene>(screens_));
            break;
        case EditRules:
            GameSystem::change_scene(screens_.rule_editor(std::nullopt));
            break;
        case HighScores:
            GameSystem::change_scene(screens_.high_scores());
            break;
        case OptionsItem:
            GameSystem::change_scene(screens_.options());
            break;
        case Quit:
            GameSystem::quit();
            break;
        default:
            break;
    }
}

void MenuScene::render() {
    // Queued first so that the buttons, the target row and the notice lie over the panel.
    static_layer.queue();
    buttons.render();
    targets.render();
    if (notice_left > 0.f) Renderer::queue(&notice);
    Scene::render();
}
