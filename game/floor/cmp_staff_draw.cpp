// What a staff member shows: its status line, progress bar, carried item, deciding dot and, in
// the debug overlay, its route. Only render() measures text, so a headless service never does.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ai_cmps.h"
#include "engine/level_system.h"
#include "engine/renderer.h"
#include "game/common/text_size.h"
#include "game/floor/cmp_staff.h"
#include "game/floor/floor.h"
#include "game/floor/label_slots.h"

namespace {

constexpr unsigned kStatusSize = kLeastTextSize;
const sf::Color kStatusText(33, 33, 33);
const sf::Color kStatusBack(255, 255, 255, 235);
// The status stands just clear of the square's top edge, its ink a little inside its back.
constexpr float kStatusTop = 46.f;
constexpr float kStatusInkDrop = 4.f;
constexpr float kStatusPad = 5.f;
// A fixed height, so the back does not change with the letters in the line. It runs from 46 to 22
// above the centre, 2 clear of the square's edge at 20.
constexpr float kStatusBackHeight = 24.f;
// The square itself and its work bar stay visible under other labels.
constexpr float kBodyHalf = 20.f;

// The fill is inset by 1 on every side: it starts at (-24, 26) against (-25, 25), and its full 48
// by 5 sits inside 50 by 7. Changing one of these sizes means changing the others.
const sf::Vector2f kBarSize(50.f, 7.f);
const sf::Vector2f kBarOffset(-25.f, 25.f);
const sf::Vector2f kFillOffset(-24.f, 26.f);
constexpr float kFillWidth = 48.f;
constexpr float kFillHeight = 5.f;
const sf::Color kBarBack(17, 17, 17);
const sf::Color kWorkColour(255, 238, 88);
const sf::Color kThinkColour(126, 87, 194);

constexpr float kTargetSide = 52.f;
constexpr float kTargetOutline = 3.f;

// The deciding dot steps through three places six times a second.
constexpr float kDotRadius = 6.f;
constexpr float kDotSteps = 6.f;
constexpr int kDotPlaces = 3;
constexpr float kDotLeft = 16.f;
constexpr float kDotSpacing = 12.f;
constexpr float kDotRise = 62.f;

const sf::Vector2f kCarryOffset(18.f, -18.f);
const sf::Vector2f kDrinksSize(10.f, 14.f);
const sf::Vector2f kDrinksOrigin(5.f, 9.f);
const sf::Color kDrinksFill(77, 208, 225);
const sf::Color kDrinksEdge(0, 77, 64);
constexpr float kPlateRadius = 9.f;
constexpr float kFoodRadius = 5.f;
const sf::Color kFoodColour(255, 112, 67);
const sf::Vector2f kDishesSize(24.f, 14.f);
const sf::Vector2f kDishesOrigin(12.f, 7.f);
const sf::Color kDishesFill(236, 239, 241);
const sf::Color kDishesEdge(69, 90, 100);
constexpr float kDishesOutline = 2.f;
constexpr float kCrumbRadius = 2.5f;
const sf::Vector2f kCrumbOffset(21.f, -20.f);
const sf::Color kCrumbColour(141, 110, 99);

// The circles are reused for different items, so radius, origin, fill and outline are all set
// again. The origin at the centre lets callers position by the middle.
void set_circle(sf::CircleShape& circle, float radius, sf::Color fill) {
    circle.setRadius(radius);
    circle.setOrigin(radius, radius);
    circle.setFillColor(fill);
    circle.setOutlineThickness(0.f);
}

}  // namespace

sf::Color role_colour(Role role) {
    switch (role) {
        case Role::Host:
            return sf::Color(240, 160, 48);
        case Role::Waiter:
            return sf::Color(59, 139, 235);
        case Role::Runner:
            return sf::Color(60, 196, 124);
        case Role::Bartender:
            return sf::Color(21, 163, 163);
        case Role::Manager:
            return sf::Color(142, 68, 173);
    }
    // Reached only by a value outside the cases above; with no default case, a compiler can warn
    // when a new role has no colour.
    return sf::Color::White;
}

// The queue is given addresses, so the shapes belong to the caller and outlive this call. One
// rectangle serves both drinks and dishes, so each case sets its size, origin, colours and outline
// in full.
void draw_carried(Carry carry, sf::Vector2f position, sf::RectangleShape& rectangle,
                  sf::CircleShape& circle, sf::CircleShape& small_circle) {
    const sf::Vector2f at = position + kCarryOffset;
    switch (carry) {
        case Carry::Nothing:
            return;
        case Carry::Drinks:
            rectangle.setSize(kDrinksSize);
            rectangle.setOrigin(kDrinksOrigin);
            rectangle.setFillColor(kDrinksFill);
            rectangle.setOutlineColor(kDrinksEdge);
            rectangle.setOutlineThickness(1.f);
            rectangle.setPosition(at);
            Renderer::queue(&rectangle);
            return;
        case Carry::Food:
            set_circle(circle, kPlateRadius, sf::Color::White);
            circle.setPosition(at);
            set_circle(small_circle, kFoodRadius, kFoodColour);
            small_circle.setPosition(at);
            // The plate goes first: both circles share a centre, and the food (radius 5) would be
            // hidden under the plate (radius 9) the other way round.
            Renderer::queue(&circle);
            Renderer::queue(&small_circle);
            return;
        case Carry::Dishes:
            rectangle.setSize(kDishesSize);
            rectangle.setOrigin(kDishesOrigin);
            rectangle.setFillColor(kDishesFill);
            rectangle.setOutlineColor(kDishesEdge);
            rectangle.setOutlineThickness(kDishesOutline);
            rectangle.setPosition(at);
            set_circle(small_circle, kCrumbRadius, kCrumbColour);
            small_circle.setPosition(position + kCrumbOffset);
            Renderer::queue(&rectangle);
            Renderer::queue(&small_circle);
            return;
    }
}

// A headless service has no font: its staff never draw their status.
void StaffBrainComponent::build_drawing() {
    if (floor.look.font != nullptr) status_text.setFont(*floor.look.font);
    status_text.setCharacterSize(kStatusSize);
    status_text.setFillColor(kStatusText);
    status_back.setFillColor(kStatusBack);
    bar_back.setSize(kBarSize);
    bar_back.setFillColor(kBarBack);
    route_line.setPrimitiveType(sf::LineStrip);
    target_square.setSize(sf::Vector2f(kTargetSide, kTargetSide));
    target_square.setOrigin(kTargetSide / 2.f, kTargetSide / 2.f);
    target_square.setFillColor(sf::Color::Transparent);
    target_square.setOutlineThickness(kTargetOutline);
    // The role's colour is copied here once, so role_ must be set before this runs; draw_route
    // reads it afresh for the line only.
    target_square.setOutlineColor(role_colour(role_));
    think_dot.setRadius(kDotRadius);
    think_dot.setOrigin(kDotRadius, kDotRadius);
    think_dot.setFillColor(kThinkColour);
}

// The order of the checks decides what shows: having no task wins over everything, and carried
// dishes hide both the deciding prefix and the task's own status.
std::string StaffBrainComponent::status_line() const {
    const std::string& state = state_name();
    if (!task) return state == staff_state::kReturning ? "to station" : "idle";
    if (carry == Carry::Dishes) return "dishes -> reset station";
    if (state == staff_state::kThinking) return "deciding... " + status;
    return status;
}

std::string StaffBrainComponent::debug_text() const {
    std::string text = std::string(role_name(role_)) + ": ";
    // Rule indexes count from 0 but read from 1, so index 0 shows as P1.
    text +=
        rule_index == -1 ? "(no rule)" : "P" + std::to_string(rule_index + 1) + " " + rule_label;
    text += "\n   ";
    if (task) {
        text += "T" + std::to_string(task->id) + " " + action_info(task->type).label + " (" +
                task->where() + ") leg " + std::to_string(task->leg + 1) + "/" +
                std::to_string(legs.size()) + ", " + state_name();
        if (cross_role_mul(task->type, role_) != kOwnJobMul) text += " [cross-role x1.5]";
        char buf[64];
        if (state_name() == staff_state::kThinking) {
            std::snprintf(buf, sizeof buf, " [deciding %.1f/%.2f s]", think_elapsed, think_time);
            text += buf;
        }
        if (carry != Carry::Nothing) text += " carrying";
    } else {
        text += state_name();
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, " %.1fs", machine ? machine->state_time() : 0.f);
    return text + buf;
}

void StaffBrainComponent::render() {
    if (!floor.is_drawing()) return;
    const sf::Vector2f at = parent->get_position();
    draw_status(at);
    draw_progress(at);
    draw_carried(carry, at, carried_rect, carried_circle, carried_small);
    if (state_name() == staff_state::kThinking) {
        // At 0.4 s, 6 * 0.4 = 2.4 floors to 2, giving place 3 and an offset of 16 + 36 = 52; at
        // 0.5 s the step is 3, which wraps to place 1 and 28.
        const int place = static_cast<int>(std::floor(kDotSteps * think_elapsed)) % kDotPlaces + 1;
        think_dot.setPosition(at.x + kDotLeft + kDotSpacing * static_cast<float>(place),
                              at.y - kDotRise);
        Renderer::queue(&think_dot);
    }
    // draw_route reads the last tile of the path, so it must not be called with an empty one; it
    // makes no check of its own.
    if (floor.look.debug && !pathing->is_done()) draw_route(at);
}

void StaffBrainComponent::draw_status(sf::Vector2f at) {
    const std::string line = status_line();
    status_text.setString(sf::String::fromUtf8(line.begin(), line.end()));
    // The bounds start at left and top, not at 0, so both are subtracted to centre the ink itself.
    // With x 100, width 40 and left 2 the text goes to 78, its ink covers 80 to 120 and the back
    // 75 to 125.
    const sf::FloatRect b = status_text.getLocalBounds();
    const float top = at.y - kStatusTop;
    status_text.setPosition(at.x - b.width / 2.f - b.left, top + kStatusInkDrop - b.top);
    status_back.setSize(sf::Vector2f(b.width + 2.f * kStatusPad, kStatusBackHeight));
    status_back.setPosition(at.x - b.width / 2.f - kStatusPad, top);
    // The blocked box is 52 high, from 20 above the centre to 32 below, where the bar ends. It is
    // kept whether or not a bar shows this frame.
    if (floor.look.labels)
        floor.look.labels->block({at.x - kBodyHalf, at.y - kBodyHalf, 2.f * kBodyHalf,
                                  kBarOffset.y + kBarSize.y + kBodyHalf});
    // Comes last, since the bounds must already hold the new size and position. The back is listed
    // before the text so that the words come out on top.
    queue_label(floor.look.labels, status_back.getGlobalBounds(),
                {{&status_back, &status_back}, {&status_text, &status_text}});
}

void StaffBrainComponent::draw_progress(sf::Vector2f at) {
    const std::string& state = state_name();
    float elapsed = 0.f;
    float total = 0.f;
    sf::Color colour = kWorkColour;
    if (state == staff_state::kWorking) {
        elapsed = work_elapsed;
        total = work_time;
    } else if (state == staff_state::kThinking) {
        elapsed = think_elapsed;
        total = think_time;
        colour = kThinkColour;
    }
    // States other than working and thinking leave total at 0 and show no bar; this also keeps the
    // division below from a zero divisor.
    if (total <= 0.f) return;
    bar_back.setPosition(at + kBarOffset);
    bar_fill.setPosition(at + kFillOffset);
    // 3 s of 4 fills 36 of 48; the cap keeps a late step from running past the bar's end.
    bar_fill.setSize(sf::Vector2f(kFillWidth * std::min(elapsed / total, 1.f), kFillHeight));
    bar_fill.setFillColor(colour);
    Renderer::queue(&bar_back);
    Renderer::queue(&bar_fill);
}

// The rest of the walk, from where the worker stands to the last tile of its path.
void StaffBrainComponent::draw_route(sf::Vector2f at) {
    const auto& path = pathing->get_path();
    const sf::Color colour = role_colour(role_);
    // The line is kept between frames, so last frame's points must go first.
    route_line.clear();
    route_line.append(sf::Vertex(at, colour));
    for (std::size_t i = pathing->get_index(); i < path.size(); ++i)
        route_line.append(sf::Vertex(LevelSystem::get_tile_centre(path[i]), colour));
    target_square.setPosition(LevelSystem::get_tile_centre(path.back()));
    Renderer::queue(&route_line);
    Renderer::queue(&target_square);
}
