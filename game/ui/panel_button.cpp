/*
 * Adds one button to a ScreenParts: the filled box, an outline if it has the focus, then the
 * label. The outline grows outwards from the box, while the rectangle returned is the box alone,
 * so the hit target stays the same with or without focus.
 */
#include "game/ui/panel_button.h"

#include "game/display/screen_text.h"
#include "game/ui/rule_editor_style.h"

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
    // The position 0, 0 is only a start, as the label is centred in the box below.
    sf::Text& t =
        parts.text(button.label, 0, 0, button.primary ? kPrimaryTextSize : kButtonTextSize,
                   sf::Color::White, button.primary);
    centre_label_in(t, b, kLabelPadding);
    return b;
}
