/*
 * Lays out and draws the pause menu as a panel centred in the view, its height worked out from the
 * number of buttons. The constructor places the dimming and the buttons once; the panel, title and
 * hint live in parts_, which build() refills from scratch. open() and refresh_hint() both go
 * through it, so the hint follows the current key bindings.
 */
#include "game/play/pause_menu.h"

#include <vector>

#include "game/common/view_size.h"
#include "game/display/hud_text.h"
#include "game/display/palette.h"
#include "game/display/screen_text.h"

namespace {

constexpr float kCentreX = kViewWidth / 2.f;
constexpr float kCentreY = kViewHeight / 2.f;
constexpr float kPanelWidth = 520.f;
// Room above the buttons for the title and below them for the hint.
constexpr float kPanelExtra = 180.f;
constexpr float kTitleGap = 40.f;
constexpr float kMenuGap = 100.f;
constexpr float kHintGap = 14.f;
constexpr unsigned kTitleSize = 40;
constexpr unsigned kHintSize = 18;
const sf::Color kDim(0, 0, 0, 140);
const sf::Color kPanel = palette::kPanel;
const sf::Color kHint = palette::kGrey;

// The order must match PauseMenu::Item, whose values are used as button indices.
const std::vector<ButtonList::Item>& items() {
    static const std::vector<ButtonList::Item> list = {
        {"Resume", true}, {"Edit rules", false}, {"Options", false}, {"Quit to menu", false}};
    return list;
}

float menu_height() {
    const float n = static_cast<float>(items().size());
    return n * ButtonList::kButtonHeight + (n - 1.f) * ButtonList::kGap;
}

// Half the panel's height above the centre. Of the extra 180, 100 lies above the buttons and 80
// below, where the hint goes.
float panel_top() { return kCentreY - (menu_height() + kPanelExtra) / 2.f; }

}  // namespace

PauseMenu::PauseMenu(const sf::Font& font) {
    dim_.font = &font;
    dim_.rect(0.f, 0.f, kViewWidth, kViewHeight, kDim);
    parts_.font = &font;
    buttons_.setup(font, items(), kCentreX, panel_top() + kMenuGap);
    build();
}

void PauseMenu::open() {
    buttons_.select(Resume);
    refresh_hint();
}

void PauseMenu::refresh_hint() { build(); }

// The panel and the title never change; the hint names the keys bound, so all three are made
// again with it.
void PauseMenu::build() {
    parts_.clear();
    const float y0 = panel_top();
    parts_.rect(kCentreX - kPanelWidth / 2.f, y0, kPanelWidth, menu_height() + kPanelExtra, kPanel);
    // title() and hint() find their texts by index, so the title must be added before the hint.
    centre_ink_below(parts_.text("Paused", 0.f, 0.f, kTitleSize, sf::Color::White, true), kCentreX,
                     y0 + kTitleGap);
    centre_text_on(parts_.text(hud::pause_hint_text(), 0.f, 0.f, kHintSize, kHint), kCentreX,
                   y0 + kMenuGap + menu_height() + kHintGap);
}

void PauseMenu::queue() {
    parts_.queue();
    buttons_.render();
}
