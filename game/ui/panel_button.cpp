#include "game/ui/panel_button.h"

#include "game/ui/rule_editor_style.h"

#include <cmath>

namespace {

constexpr unsigned kButtonTextSize = 20, kPrimaryTextSize = 22;
constexpr float kFocusOutline = 3.f;

}  // namespace

sf::FloatRect add_panel_button(ScreenParts& parts, const PanelButton& button) {
    using namespace rule_editor;
    const sf::FloatRect& b = button.box;
    const sf::Color fill = button.primary ? kPrimary : kBtn;
    sf::RectangleShape& box =
        parts.rect(b.left, b.top, b.width, b.height, button.focused ? lighter(fill) : fill);
    if (button.focused) {
        box.setOutlineColor(sf::Color::White);
        box.setOutlineThickness(kFocusOutline);
    }
    sf::Text& t =
        parts.text(button.label, 0, 0, button.primary ? kPrimaryTextSize : kButtonTextSize,
                   sf::Color::White, button.primary);
    // The ink, not the line box, is centred: labels without descenders sit level.
    const sf::FloatRect ink = t.getLocalBounds();
    t.setPosition(std::round(b.left + b.width / 2 - (ink.left + ink.width / 2)),
                  std::round(b.top + b.height / 2 - (ink.top + ink.height / 2)));
    return b;
}
