/*
 * Lays a veil, numbered notes with pointer lines and the staff's role names over the floor until
 * the player presses something. The constructor builds the notes once and name_staff adds the
 * names; after that, queue only hands the finished shapes to the renderer. update turns a press
 * into the first_service_seen flag, which due reads to keep the guide from showing again.
 */
#include "game/ui/first_service_overlay.h"

#include <cmath>
#include <string>

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/level_system.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "game/common/text_size.h"
#include "game/common/view_size.h"
#include "game/display/palette.h"
#include "game/display/screen_text.h"
#include "game/floor/cmp_staff.h"
#include "game/floor/restaurant.h"
#include "game/save/options.h"
#include "game/save/save_system.h"

namespace {

constexpr unsigned kTextSize = 18;
constexpr float kPadding = 10.f;
const sf::Color kVeil(0, 0, 0, 110);
const sf::Color kBack(20, 24, 28, 240);
const sf::Color kEdge = palette::kGold;
const sf::Color kText = palette::kMist;
const sf::Color kPointer = palette::kGold;
// Where the notes sit, and what they point at on the 1920 x 1080 view.
const sf::Vector2f kDoorNote(200.f, 300.f);
const sf::Vector2f kTraceNote(420.f, 880.f);
const sf::Vector2f kTraceTarget(300.f, 1034.f);
const sf::Vector2f kManagerNote(1100.f, 560.f);
const sf::Vector2f kPauseNote(900.f, 960.f);
const sf::Vector2f kPauseTarget(760.f, 1062.f);
const sf::Vector2f kCloseNote(700.f, 72.f);

constexpr unsigned kNameSize = kLeastTextSize;
constexpr float kNameRise = 44.f;  // from the square's centre to the name's
constexpr float kNamePad = 4.f;

std::string key(Input::Action action) { return Input::key_name(Input::primary_key(action)); }

// Whatever a player at the keyboard, the mouse or a pad would press to go on.
bool anything_pressed(const FirstServiceOverlay::Frame& f) {
    return f.key != sf::Keyboard::Unknown || f.pad_button || f.click;
}

bool any_click() {
    for (std::size_t b = 0; b < Input::kMouseButtons; ++b) {
        if (Input::mouse_pressed(static_cast<sf::Mouse::Button>(b))) return true;
    }
    return false;
}

}  // namespace

// Keyed only on the guide having been put away: saved rules or a high score say nothing of
// whether the player has ever seen a service begin (the editor saves rules on its way out).
bool FirstServiceOverlay::due(const PlaySettings& play) {
    // Checked first, so even a run that asks for the guide does not get it once it has been put
    // away.
    if (Options::current().first_service_seen) return false;
    if (play.scripted_guide) return true;
    return !Input::is_scripted() && GameSystem::fixed_step() <= 0.f &&
           !GameSystem::quit_scheduled();
}

FirstServiceOverlay::FirstServiceOverlay(const sf::Font& font, sf::Vector2f door,
                                         sf::Vector2f manager_at)
    : font_(font) {
    // The font has to be in place before the first add_note, which measures its text to size the
    // panel.
    parts_.font = &font;
    veil_.setSize(kViewSize);
    veil_.setFillColor(kVeil);
    add_note(1,
             "Guests come in at the door. Your staff greet,\nseat and serve them by their "
             "rules. Each\ncoloured square is one role, named over it.",
             kDoorNote, door);
    // Key names are looked up here, once: a binding changed while the overlay stands does not
    // reach its notes.
    add_note(2,
             "The rule trace: the rule each role last followed.\n" + key(Input::Inspect) +
                 " or the mouse over a worker says why.",
             kTraceNote, kTraceTarget);
    add_note(3,
             "You are the Manager: walk with the arrow keys, take a task by\nhand (" +
                 key(Input::Interact) + "), calm a waiting group (" + key(Input::Calm) + ").",
             kManagerNote, manager_at);
    add_note(4,
             key(Input::Pause) + " pauses; change the rules mid-service from there (or " +
                 key(Input::EditRules) + ").",
             kPauseNote, kPauseTarget);
    parts_
        .text("Press any key, click or press a button to start the service", 0.f, 0.f,
              kTextSize + 4, kEdge, true)
        .setPosition(kCloseNote);
}

void FirstServiceOverlay::add_note(int number, const std::string& text, sf::Vector2f at,
                                   sf::Vector2f target) {
    sf::Text& t = parts_.text(std::to_string(number) + ". " + text, 0.f, 0.f, kTextSize, kText);
    t.setPosition(at.x + kPadding, at.y + kPadding);
    const sf::FloatRect b = t.getLocalBounds();
    // Local bounds need not start at 0, so b.left and b.top are added to leave kPadding free on
    // the far sides too: with left 1 and width 400 the panel is 421 wide.
    sf::RectangleShape& back = parts_.rect(at.x, at.y, b.left + b.width + 2.f * kPadding,
                                           b.top + b.height + 2.f * kPadding, kBack);
    back.setOutlineColor(kEdge);
    back.setOutlineThickness(2.f);
    // From the nearer edge of the note, so the line never crosses its own text.
    const sf::Vector2f size = back.getSize();
    // For a target below the note the line starts at the bottom edge, for one above at the top,
    // otherwise at mid-height. The pause note at (900, 960) has its target at (760, 1062): further
    // left, and lower while the panel is under 102 tall, so its line leaves from the bottom left
    // corner.
    const float from_y =
        target.y > at.y + size.y ? at.y + size.y : (target.y < at.y ? at.y : at.y + size.y / 2.f);
    // A target within the note's width gets a vertical line.
    const float from_x =
        target.x < at.x ? at.x : (target.x > at.x + size.x ? at.x + size.x : target.x);
    // sf::Lines draws vertices in pairs, so each note must add exactly two.
    pointers_.append(sf::Vertex({from_x, from_y}, kPointer));
    pointers_.append(sf::Vertex(target, kPointer));
}

FirstServiceOverlay::Frame FirstServiceOverlay::read_frame() {
    Frame f;
    f.key = Input::last_key_pressed();
    f.pad_button = Input::pad_button_pressed();
    f.click = any_click();
    f.screenshot = Input::was_pressed(Input::Screenshot);
    return f;
}

bool FirstServiceOverlay::update() { return update(read_frame()); }

bool FirstServiceOverlay::update(const Frame& frame) {
    if (!anything_pressed(frame)) return false;
    // A screenshot of the guide leaves it standing.
    if (frame.screenshot) return false;
    // Set before saving, so due answers no from the options in memory even when the write fails.
    Options::current().first_service_seen = true;
    if (!SaveSystem::save_options(Options::current()))
        Log::warn("The first service's guide will show again: the options could not be saved");
    return true;
}

void FirstServiceOverlay::name_staff(const std::vector<std::pair<Role, sf::Vector2f>>& staff) {
    for (const auto& [role, at] : staff) {
        sf::Text& name = parts_.text(role_name(role), 0.f, 0.f, kNameSize, role_colour(role), true);
        const sf::FloatRect b = name.getLocalBounds();
        // Centres the ink, not the text's origin, by taking off the bounds' own offset, and rounds
        // to whole pixels to keep the glyphs sharp. With a square at y 300 and bounds of top 4 and
        // height 10, y is 300 - 44 - 5 - 4 = 247, which puts the ink from 251 to 261, centred on
        // 256.
        name.setPosition(std::round(at.x - b.width / 2.f - b.left),
                         std::round(at.y - kNameRise - b.height / 2.f - b.top));
        const sf::Vector2f inked = name.getPosition() + sf::Vector2f(b.left, b.top);
        parts_.rect(inked.x - kNamePad, inked.y - kNamePad, b.width + 2.f * kNamePad,
                    b.height + 2.f * kNamePad, kBack);
    }
}

void FirstServiceOverlay::queue() const {
    // The veil goes first so that it dims the floor but not the lines and notes queued after it.
    Renderer::queue(&veil_);
    Renderer::queue(&pointers_);
    parts_.queue();
}
