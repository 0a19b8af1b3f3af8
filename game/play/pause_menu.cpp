#include "game/play/pause_menu.h"

#include <vector>

#include "engine/renderer.h"
#include "game/common/view_size.h"
#include "game/display/hud_text.h"
#include "game/display/palette.h"

namespace {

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
const sf::Color kPanel = palette::kPanel;
const sf::Color kHint = palette::kGrey;

const std::vector<ButtonList::Item>& items() {
    static const std::vector<ButtonList::Item> list = {
        {"Resume", true}, {"Edit rules", false}, {"Options", false}, {"Quit to menu", false}};
    return list;
}

float menu_height() {
    const float n = static_cast<float>(items().size());
    return n * ButtonList::kButtonHeight + (n - 1.f) * ButtonList::kGap;
}

// Centred on x 960 by the text's own bounds, its ink top at `ink_top`.
void place_centred(sf::Text& text, float ink_top) {
    const sf::FloatRect b = text.getLocalBounds();
    text.setPosition(kCentreX - b.width / 2.f - b.left, ink_top - b.top);
}

}  // namespace

PauseMenu::PauseMenu(const sf::Font& font) {
    dim_.setSize({kViewWidth, kViewHeight});
    dim_.setPosition(0.f, 0.f);
    dim_.setFillColor(kDim);
    const float h = menu_height() + kPanelExtra;
    const float y0 = kCentreY - h / 2.f;
    panel_.setSize({kPanelWidth, h});
    panel_.setPosition(kPanelLeft, y0);
    panel_.setFillColor(kPanel);
    title_ = sf::Text("Paused", font, kTitleSize);
    title_.setStyle(sf::Text::Bold);
    title_.setFillColor(sf::Color::White);
    place_centred(title_, y0 + kTitleGap);
    buttons_.setup(font, items(), kCentreX, y0 + kMenuGap);
    hint_ = sf::Text("", font, kHintSize);
    hint_.setFillColor(kHint);
    refresh_hint();
}

void PauseMenu::open() {
    buttons_.select(Resume);
    refresh_hint();
}

void PauseMenu::refresh_hint() {
    hint_.setString(hud::pause_hint_text());
    const sf::FloatRect b = hint_.getLocalBounds();
    const float y = panel_.getPosition().y + kMenuGap + menu_height() + kHintGap;
    hint_.setPosition(kCentreX - b.width / 2.f - b.left, y);
}

int PauseMenu::update() { return buttons_.update(); }

void PauseMenu::queue_dim() const { Renderer::queue(&dim_); }

void PauseMenu::queue() {
    Renderer::queue(&panel_);
    Renderer::queue(&title_);
    buttons_.render();
    Renderer::queue(&hint_);
}
