// How a guest group is drawn. Drawing only reads the group; text is measured in render() alone,
// so a service without a display never touches a font.

#include <algorithm>
#include <cmath>

#include "engine/ai_cmps.h"
#include "engine/level_system.h"
#include "engine/physics_cmp.h"
#include "engine/renderer.h"
#include "game/common/text_size.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/floor.h"
#include "game/floor/label_slots.h"
#include "game/floor/restaurant.h"

namespace {

// Guests stand in rows of three, and sit a little off the table's edges.
constexpr int kRowLength = 3;
// The spacing serves the standing grid in both directions; the lift raises its first row above the
// group's position, so the second row falls below it.
constexpr float kGuestSpacing = 20.f;
constexpr float kRowLift = 10.f;
constexpr float kSeatGap = 4.f;

constexpr float kGuestRadius = 11.f;
constexpr float kBadgeRadius = 10.f;
const sf::Color kGuestOutline(62, 39, 35);
const sf::Color kWalkedOutColour(229, 57, 53);
const sf::Color kBarBack(33, 33, 33);
const sf::Color kBarHigh(67, 160, 71);
const sf::Color kBarMid(255, 179, 0);
const sf::Color kBarLow(229, 57, 53);
const sf::Color kFrameColour(74, 20, 140);
const sf::Color kComplainerFill(213, 0, 249);
const sf::Color kComplainerBlink(255, 82, 82);
const sf::Color kCountdownColour(234, 128, 252);
const sf::Color kLabelText(33, 33, 33);
const sf::Color kLabelBack(255, 255, 255, 230);
constexpr float kHighPatience = 0.6f;
constexpr float kLowPatience = 0.3f;
constexpr float kBlinksPerSecond = 4.f;

// The frame is the bar grown by 2 on each side: 80 + 4 = 84 wide and 9 + 4 = 13 high. The fill is
// the bar less 1 on each side, 78 by 7. draw_bars() shifts them by the same 2 and 1, so a new size
// here needs the matching shift there.
const sf::Vector2f kBarSize(80.f, 9.f);
const sf::Vector2f kFrameSize(84.f, 13.f);
constexpr float kBarFillWidth = 78.f;
constexpr float kBarFillHeight = 7.f;
// Half the bar's width to the left, which centres the bar on the group's position. kHalfBar is the
// same 40, so both must follow kBarSize.
const sf::Vector2f kStandingAnchor(-40.f, -34.f);
constexpr float kHalfBar = 40.f;
constexpr float kUnderTable = 20.f;
const sf::Vector2f kBadgeOffset(-14.f, 4.f);
const sf::Vector2f kCountdownOffset(84.f, 10.f);
const sf::Vector2f kTypeLabelOffset(84.f, -3.f);
// The need label stands over a standing group's bar, and under a seated group's, where the
// guests along the table's bottom edge leave room.
constexpr float kLabelPadding = 5.f;
constexpr float kLabelBackHeight = 24.f;
constexpr float kLabelInkDrop = 4.f;
constexpr float kLabelOverBar = 2.f;
constexpr float kLabelUnderBar = 4.f;
// What a label must leave visible: a guest's whole circle, the bar with its frame and badge.
constexpr float kHeadHalf = kGuestRadius + 2.f;
// Relative to the anchor this spans x from -24 to 86 and y from -6 to 11. Its lower edge meets the
// frame's, which starts at -2 and is 13 high.
const sf::Vector2f kBarCover(-24.f, -6.f);
const sf::Vector2f kBarCoverSize(110.f, 17.f);

// Replaces the colour's own alpha instead of scaling it. The clamp matters because converting a
// float outside the range of Uint8 is undefined; an alpha of 0.5 gives 127.5, cut to 127.
sf::Color with_alpha(sf::Color c, float alpha) {
    c.a = static_cast<sf::Uint8>(255.f * std::clamp(alpha, 0.f, 1.f));
    return c;
}

// Places a text so that its visible top-left corner lands on the point.
void place_text(sf::Text& text, sf::Vector2f top_left) {
    // SFML's local bounds begin at the glyphs' offset from the text's position, not at zero. With
    // b.top = 6 and a wanted y of 100, the text goes to 94. This holds for a text without its own
    // origin or scale.
    const sf::FloatRect b = text.getLocalBounds();
    text.setPosition(top_left.x - b.left, top_left.y - b.top);
}

}  // namespace
// ---------------------------------------------------------------------------------------------
// What is shown
// ---------------------------------------------------------------------------------------------

std::vector<sf::Vector2f> GuestGroupComponent::member_positions() const {
    std::vector<sf::Vector2f> out;
    out.reserve(static_cast<std::size_t>(std::max(size, 0)));
    // A table alone does not mean seated: while an escort is set the group is still on its way and
    // keeps the standing layout. An inactive group also falls back to it.
    if (table && !escort && is_active()) {
        const sf::FloatRect b = table->bounds();
        // Rounds up, so an odd guest sits at the top edge: five guests give three above and two
        // below.
        const int top_count = (size + 1) / 2;
        for (int i = 0; i < size; ++i) {
            const bool top = i < top_count;
            const int k = top ? top_count : size - top_count;
            const int slot = top ? i : i - top_count;
            // The edge is cut into k equal parts with a guest in the middle of each; a width of
            // 120 with three guests gives 20, 60 and 100 from the left. k cannot be zero, because
            // an edge without guests is not reached by the loop.
            const float x = b.left + (static_cast<float>(slot) + 0.5f) * b.width / k;
            out.emplace_back(x, top ? b.top - kSeatGap : b.top + b.height + kSeatGap);
        }
        return out;
    }
    const sf::Vector2f p = position();
    for (int i = 0; i < size; ++i) {
        // i % 3 - 1 gives columns -1, 0 and 1. Guest 4 stands in the middle column of the second
        // row, at x + 0 and y + 20 - 10.
        out.emplace_back(p.x + static_cast<float>(i % kRowLength - 1) * kGuestSpacing,
                         p.y + static_cast<float>(i / kRowLength) * kGuestSpacing - kRowLift);
    }
    return out;
}

// An empty result means there is nothing to show, and draw_labels() then leaves out both the text
// and its background.
std::string GuestGroupComponent::need_label() const {
    const std::string& s = state();
    const bool drinks_served = drink_state == ItemState::Served;
    if (s == guest_state::kDoor) return "Greet?";
    if (s == guest_state::kGreeted) return escort ? "" : "Table?";
    if (s == guest_state::kSeated) return "Order?";
    if (s == guest_state::kOrdered)
        return std::string(drinks_served ? "Drinks ok " : "Drinks... ") + "Food...";
    if (s == guest_state::kEating) {
        // Rounded up, so 0.2 s left still reads as 1; the max keeps the count at 0 once the meal
        // has run over its time.
        const int left =
            static_cast<int>(std::ceil(std::max(kEatingSeconds - food_served_for, 0.f)));
        return "Eating " + std::to_string(left) + " s" + (drinks_served ? "" : " (no drinks)");
    }
    if (s == guest_state::kBill) return "Bill?";
    return "";
}

void GuestGroupComponent::setup_drawing() {
    const sf::Color colour = guest_type_colour(type);
    // One circle per guest, counted now. If size changes later without another call,
    // draw_members() draws only as many guests as there are circles.
    members.assign(static_cast<std::size_t>(std::max(size, 0)), sf::CircleShape(kGuestRadius));
    for (sf::CircleShape& m : members) {
        // With the origin in the centre, the positions from member_positions() are circle centres.
        m.setOrigin(kGuestRadius, kGuestRadius);
        m.setFillColor(colour);
        m.setOutlineColor(kGuestOutline);
        m.setOutlineThickness(2.f);
    }
    bar_back.setSize(kBarSize);
    bar_back.setFillColor(kBarBack);
    complainer_frame.setSize(kFrameSize);
    complainer_frame.setFillColor(kFrameColour);
    badge.setRadius(kBadgeRadius);
    badge.setOrigin(kBadgeRadius, kBadgeRadius);
    badge.setFillColor(kComplainerFill);
    badge.setOutlineColor(sf::Color::White);
    badge.setOutlineThickness(2.f);
    label_back.setFillColor(kLabelBack);
    // A headless service has no font, and its groups never show their texts.
    if (floor.look.font == nullptr) return;
    // sf::Text keeps a pointer to the font, not a copy, so the font must outlive these texts.
    const sf::Font& font = *floor.look.font;
    badge_mark = sf::Text("!", font, kLeastTextSize);
    badge_mark.setStyle(sf::Text::Bold);
    badge_mark.setFillColor(sf::Color::White);
    countdown = sf::Text("", font, kLeastTextSize);
    countdown.setStyle(sf::Text::Bold);
    countdown.setFillColor(kCountdownColour);
    label = sf::Text("", font, kLeastTextSize);
    label.setFillColor(kLabelText);
    type_label = sf::Text("", font, kLeastTextSize);
    type_label.setFillColor(colour);
}

// The circles and the bar area are blocked before draw_labels() queues its labels, so the slots
// already know what to keep clear. An inactive group draws its members only.
void GuestGroupComponent::render() {
    draw_members();
    if (!is_active()) return;
    sf::Vector2f anchor = position() + kStandingAnchor;
    if (table && !escort) {
        const sf::FloatRect b = table->bounds();
        // Centres the bar under the table: with a left edge of 100 and a width of 120 the middle
        // is 160, and the bar runs from 120 to 200.
        anchor = {b.left + b.width / 2.f - kHalfBar, b.top + b.height + kUnderTable};
    }
    draw_bars(anchor);
    if (floor.look.labels) floor.look.labels->block({anchor + kBarCover, kBarCoverSize});
    draw_labels(anchor, table && !escort);
}

// A group that walked out fades to nothing in red; its bars went with it.
void GuestGroupComponent::draw_members() {
    // fade counts only for an inactive group; an active one is fully opaque whatever fade holds.
    const float alpha = is_active() ? 1.f : std::max(fade, 0.f);
    const sf::Color fill =
        result == VisitResult::WalkedOut ? kWalkedOutColour : guest_type_colour(type);
    const std::vector<sf::Vector2f> places = member_positions();
    const std::size_t n = std::min(members.size(), places.size());
    for (std::size_t i = 0; i < n; ++i) {
        members[i].setFillColor(with_alpha(fill, alpha));
        members[i].setOutlineColor(with_alpha(kGuestOutline, alpha));
        members[i].setPosition(places[i]);
        Renderer::queue(&members[i]);
        if (floor.look.labels)
            floor.look.labels->block({places[i].x - kHeadHalf, places[i].y - kHeadHalf,
                                      2.f * kHeadHalf, 2.f * kHeadHalf});
    }
}

void GuestGroupComponent::draw_bars(sf::Vector2f anchor) {
    // Patience above the starting value still shows a full bar, and below zero an empty one.
    const float f = std::clamp(patience / kStartPatience, 0.f, 1.f);
    bar_back.setPosition(anchor);
    bar_fill.setPosition(anchor + sf::Vector2f(1.f, 1.f));
    bar_fill.setSize({kBarFillWidth * f, kBarFillHeight});
    // A Complainer who has been checked on gets the same plain bar as the other types. Both limits
    // are strict, so exactly 0.3 is already the low colour.
    if (type != GuestType::Complainer || checked_on) {
        bar_fill.setFillColor(f > kHighPatience ? kBarHigh : f > kLowPatience ? kBarMid : kBarLow);
        Renderer::queue(&bar_back);
        Renderer::queue(&bar_fill);
        return;
    }
    // An unasked Complainer stands out, and blinks when it is about to go.
    const bool blink_on = static_cast<long>(std::floor(floor.time * kBlinksPerSecond)) % 2 == 0;
    complainer_frame.setPosition(anchor - sf::Vector2f(2.f, 2.f));
    // The blink phase changes every quarter second of floor time: 0.30 s gives 1, off, and 0.50 s
    // gives 2, on. It comes from the shared clock, so groups blink in step.
    bar_fill.setFillColor(f < kLowPatience && blink_on ? kComplainerBlink : kComplainerFill);
    badge.setPosition(anchor + kBadgeOffset);
    // Centres the visible glyph, not the text's origin, on the badge; left and top remove the
    // glyph's offset.
    const sf::FloatRect m = badge_mark.getLocalBounds();
    badge_mark.setPosition(badge.getPosition().x - m.left - m.width / 2.f,
                           badge.getPosition().y - m.top - m.height / 2.f);
    // The frame goes in before the bar because it is larger and would hide the bar if painted over
    // it.
    Renderer::queue(&complainer_frame);
    Renderer::queue(&bar_back);
    Renderer::queue(&bar_fill);
    Renderer::queue(&badge);
    Renderer::queue(&badge_mark);
    if (drains()) {
        countdown.setString(std::to_string(static_cast<int>(std::ceil(seconds_left()))) + " s");
        // The string must be set first, as placing measures it, and the bounds passed on below are
        // right only after both.
        place_text(countdown, anchor + kCountdownOffset);
        queue_label(floor.look.labels, countdown.getGlobalBounds(), {{&countdown, &countdown}});
    }
}

void GuestGroupComponent::draw_labels(sf::Vector2f anchor, bool seated) {
    const std::string need = need_label();
    if (!need.empty()) {
        label.setString(need);
        const float width = label.getLocalBounds().width;
        const float centre = anchor.x + kHalfBar;
        // Seated, the label starts 9 + 4 = 13 below the anchor; standing, 2 + 24 = 26 above it, so
        // its background ends 2 over the bar.
        const float top = seated ? anchor.y + kBarSize.y + kLabelUnderBar
                                 : anchor.y - kLabelOverBar - kLabelBackHeight;
        place_text(label, {centre - width / 2.f, top + kLabelInkDrop});
        // The padding is added on both sides: a text 60 wide gets a background of 70, starting 5
        // to its left.
        label_back.setSize({width + 2.f * kLabelPadding, kLabelBackHeight});
        label_back.setPosition(centre - width / 2.f - kLabelPadding, top);
        queue_label(floor.look.labels, label_back.getGlobalBounds(),
                    {{&label_back, &label_back}, {&label, &label}}, LabelSlots::Priority::Guest);
    }
    if (type == GuestType::Normal) return;
    const bool calm = type == GuestType::Complainer && checked_on;
    type_label.setString(std::string(guest_type_label(type)) + (calm ? " (calm)" : ""));
    // Positioned directly, without place_text(), so the glyphs' own offset adds to
    // kTypeLabelOffset.
    type_label.setPosition(anchor + kTypeLabelOffset);
    queue_label(floor.look.labels, type_label.getGlobalBounds(), {{&type_label, &type_label}});
}
