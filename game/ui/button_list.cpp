/*
 * Runs a vertical column of buttons by keys and pointer. update reads the input once into a Frame,
 * step turns that frame into a selection, a chosen index and a sound, and update plays the sound.
 * Selection and press persist between frames, and refresh repaints the highlight from the
 * selection. setup comes first, since an empty list chooses nothing.
 */
#include "game/ui/button_list.h"

#include "engine/input.h"
#include "engine/renderer.h"
#include "game/display/palette.h"
#include "game/service/sounds.h"
#include "game/ui/pointer.h"

#include <algorithm>

namespace {

const sf::Color kBase = palette::kButton;
const sf::Color kPrimary = palette::kGreen;
constexpr float kHighlightGain = 1.15f;
constexpr float kHighlightOutline = 3.f;
constexpr const char* kMoveSound = "ui_move";
constexpr const char* kConfirmSound = "ui_confirm";

// The cap keeps the result in a byte: 230 would become 264.5 and is held at 255.
sf::Uint8 brighten(sf::Uint8 channel) {
    return static_cast<sf::Uint8>(std::min(255.f, static_cast<float>(channel) * kHighlightGain));
}

sf::Color highlighted(sf::Color c) { return {brighten(c.r), brighten(c.g), brighten(c.b), c.a}; }

// Half-open on the right and bottom edges, so two buttons never share a pixel.
bool contains(const sf::FloatRect& r, sf::Vector2f p) {
    return p.x >= r.left && p.x < r.left + r.width && p.y >= r.top && p.y < r.top + r.height;
}

}  // namespace

void ButtonList::setup(const sf::Font& font, const std::vector<Item>& items, float centre_x,
                       float top) {
    // Starting empty lets setup run again; the old selection and a half-finished press are dropped
    // below.
    buttons.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Button b;
        b.primary = items[i].primary;
        const float y = top + static_cast<float>(i) * (kButtonHeight + kGap);
        b.shape.setSize({kButtonWidth, kButtonHeight});
        b.shape.setPosition(centre_x - kButtonWidth / 2.f, y);
        b.shape.setOutlineColor(sf::Color::White);
        b.label = sf::Text(items[i].label, font, kTextSize);
        b.label.setFillColor(sf::Color::White);
        if (b.primary) b.label.setStyle(sf::Text::Bold);
        // Measured after the bold style is set, since bold widens the text. The bounds' own left
        // and top are subtracted because glyphs do not start at the text's origin.
        const sf::FloatRect bounds = b.label.getLocalBounds();
        b.label.setPosition(centre_x - bounds.width / 2.f - bounds.left,
                            y + (kButtonHeight - bounds.height) / 2.f - bounds.top);
        buttons.push_back(b);
    }
    selected = 0;
    pressed = -1;
    refresh();
}

// Four buttons give four heights and three gaps; without the check for an empty list the result
// would be minus one gap.
float ButtonList::height() const {
    if (buttons.empty()) return 0.f;
    const float n = static_cast<float>(buttons.size());
    return n * kButtonHeight + (n - 1.f) * kGap;
}

void ButtonList::select(int i) {
    if (buttons.empty()) return;
    const int n = static_cast<int>(buttons.size());
    // Wraps in both directions. With four buttons, -1 gives 3 and 5 gives 1; the added n is needed
    // because % keeps the sign of a negative i.
    selected = ((i % n) + n) % n;
    refresh();
}

ButtonList::Frame ButtonList::read_frame() {
    Frame f;
    f.up = Input::was_pressed(Input::Up);
    f.down = Input::was_pressed(Input::Down);
    f.confirm = Input::was_pressed(Input::Confirm) || Input::was_pressed(Input::Interact);
    f.in_view = pointer_in_view();
    if (f.in_view) f.pointer = Input::mouse_position();
    f.moved = Input::mouse_moved();
    f.left_down = Input::mouse_pressed(sf::Mouse::Left);
    f.left_up = Input::mouse_released(sf::Mouse::Left);
    return f;
}

int ButtonList::update() {
    const Outcome outcome = step(read_frame());
    if (outcome.sound != nullptr) Sounds::play(outcome.sound);
    return outcome.index;
}

ButtonList::Outcome ButtonList::step(const Frame& frame) {
    Outcome out;
    if (buttons.empty()) return out;
    const int before = selected;
    const int n = static_cast<int>(buttons.size());
    if (frame.up) selected = (selected - 1 + n) % n;
    if (frame.down) selected = (selected + 1) % n;
    // Read after the arrows, so a confirm in the same frame takes the button just moved to. A
    // completed click then replaces it in apply_mouse.
    int result = frame.confirm ? selected : -1;
    apply_mouse(frame, result);
    if (result >= 0) {
        out.sound = kConfirmSound;
    } else if (selected != before) {
        // Compared with the selection at the start, so up and down in one frame cancel out
        // silently. A confirm sound takes precedence over the move sound.
        out.sound = kMoveSound;
    }
    out.index = result;
    refresh();
    return out;
}

// A click needs the press and the release on the same button: dragging off a button cancels
// it, and a press that started elsewhere never becomes a click.
void ButtonList::apply_mouse(const Frame& frame, int& result) {
    const int under = frame.in_view ? hit(frame.pointer) : -1;
    if (under < 0) {
        // Pressing or releasing off the buttons forgets the press, so coming back later cannot
        // complete it.
        if (frame.left_down || frame.left_up) pressed = -1;
        return;
    }
    // Only a moving pointer selects; one resting on a button would otherwise undo every arrow key.
    if (frame.moved) selected = under;
    if (frame.left_down) {
        selected = under;
        pressed = under;
    }
    // Handled after the press, so a quick click with both in one frame still counts.
    if (frame.left_up) {
        if (pressed == under) result = under;
        pressed = -1;
    }
}

void ButtonList::render() {
    for (const Button& b : buttons) {
        Renderer::queue(&b.shape);
        Renderer::queue(&b.label);
    }
}

// Repaints every button, which also takes the highlight off the one selected before. Call it after
// each change of `selected`.
void ButtonList::refresh() {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Button& b = buttons[i];
        const sf::Color face = b.primary ? kPrimary : kBase;
        const bool lit = static_cast<int>(i) == selected;
        b.shape.setFillColor(lit ? highlighted(face) : face);
        b.shape.setOutlineThickness(lit ? kHighlightOutline : 0.f);
    }
}

int ButtonList::hit(sf::Vector2f p) const {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The global bounds include the outline, so the selected button can be hit 3 units further
        // out on each side.
        if (contains(buttons[i].shape.getGlobalBounds(), p)) return static_cast<int>(i);
    }
    return -1;
}
