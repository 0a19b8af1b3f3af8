// The service's display: the top bar (rush, clocks, score, reputation, counters), the bottom bar
// (rule trace and controls), the floating texts and the debug panel.

#include "game/display/service_display.h"
#include "game/common/text_size.h"
#include "game/common/view_size.h"
#include "game/common/win_targets.h"

#include <algorithm>

#include "engine/renderer.h"
#include "game/display/hud_text.h"
#include "game/display/palette.h"
#include "game/display/played_restaurant.h"
#include "game/display/screen_text.h"
#include "game/floor/cmp_guest.h"
#include "game/service/service.h"

namespace {

const sf::Color kBarColour(17, 17, 17, 240);
const sf::Color kBarBack = palette::kPanel;
const sf::Color kPale = palette::kMist;
const sf::Color kMuted = palette::kGrey;
const sf::Color kGreyBlue = palette::kStone;
constexpr float kBarHeight = 60.f;
constexpr float kBottomBarTop = 1020.f;

constexpr float kScoreCentreX = 760.f;
constexpr float kScoreTop = 4.f;
const sf::Vector2f kScoreBarAt(420.f, 52.f);
const sf::Vector2f kScoreBarSize(700.f, 6.f);
const sf::Vector2f kReputationBarAt(1190.f, 34.f);
constexpr float kReputationBarHeight = 16.f;
constexpr float kReputationBarWidthPerPoint = 3.f;
constexpr float kReputationBarWidth = 300.f;
constexpr float kReputationRight = 1486.f;
constexpr float kReputationTop = 8.f;
// "RULES LOCKED" ends the control line: the top bar's counters need its old place at 18 units.
constexpr float kLockRight = 1900.f;
constexpr float kLockTop = 1050.f;
// The target's line and, under it, the restaurant's name, left of the reputation.
const sf::Vector2f kTargetAt(846.f, 6.f);
const sf::Vector2f kRestaurantAt(846.f, 32.f);
constexpr float kRestaurantRight = 1176.f;

// The floor's labels keep this far inside the view and off the bars.
constexpr float kLabelMargin = 4.f;

// Wide enough for a debug line of 73 characters and its "~" at the least readable size.
const sf::Vector2f kDebugPanelAt(1080.f, 70.f);
constexpr float kDebugPanelWidth = 810.f;
constexpr float kDebugPanelPadding = 24.f;

const sf::Color kFlashOutline(0, 0, 0, 200);
constexpr float kFlashOutlineThickness = 2.f;
constexpr float kFlashRise = 20.f;

sf::Text make_text(const sf::Font& font, unsigned size, sf::Color colour, bool bold,
                   sf::Vector2f at, const std::string& text = "") {
    sf::Text t = screen_text(font, text, size, colour, bold);
    t.setPosition(at);
    return t;
}

sf::RectangleShape make_rect(sf::Vector2f size, sf::Vector2f at, sf::Color colour) {
    sf::RectangleShape r(size);
    r.setPosition(at);
    r.setFillColor(colour);
    return r;
}

// Places the text so that its drawn right edge sits at `right`.
void align_right(sf::Text& text, float right, float y) {
    // The drawn glyphs begin b.left to the right of the position. For a right edge of 1900, a
    // width of 80 and a left of 2, the position is 1818 and the glyphs cover 1820 to 1900.
    const sf::FloatRect b = text.getLocalBounds();
    text.setPosition(right - b.width - b.left, y);
}

}  // namespace

ServiceDisplay::ServiceDisplay(const Service& service, const sf::Font& font)
    : service_(service),
      font_(font),
      labels_({kLabelMargin, kBarHeight + kLabelMargin, kViewWidth - 2.f * kLabelMargin,
               kBottomBarTop - kBarHeight - 2.f * kLabelMargin}) {
    build_bars();
    debug_panel_ = make_rect({kDebugPanelWidth, 0.f}, kDebugPanelAt, sf::Color(0, 0, 0, 184));
    debug_text_ = make_text(font, kLeastTextSize, sf::Color::White, false,
                            kDebugPanelAt + sf::Vector2f(10.f, 8.f));
    // Placed on the restaurant's pass and bar as they are drawn.
    cooking_text_ = make_text(font, kLeastTextSize, sf::Color(33, 33, 33), false, {});
    drink_orders_text_ = make_text(font, kLeastTextSize, kPale, false, {});
    drink_orders_text_.setOutlineColor(sf::Color(0, 0, 0, 200));
    drink_orders_text_.setOutlineThickness(1.5f);
}

void ServiceDisplay::build_bars() {
    const sf::Font& font = font_;
    top_bar_ = make_rect({kViewWidth, kBarHeight}, {0.f, 0.f}, kBarColour);
    rush_text_ = make_text(font, 28, palette::kPeach, true, {20.f, 12.f});
    clock_text_ = make_text(font, kLeastTextSize, kMuted, false, {140.f, 6.f});
    warm_up_text_ = make_text(font, kLeastTextSize, kGreyBlue, false, {300.f, 6.f});
    score_text_ = make_text(font, 40, hud::score_colour(0), true, {0.f, 0.f});
    // Not bold: at the least size the whole line fits before the reputation.
    target_text_ =
        make_text(font, kLeastTextSize, kPale, false, kTargetAt,
                  hud::target_text(service_.config().win_score, played_targets(service_.config())));
    restaurant_text_ = make_text(font, kLeastTextSize, kGreyBlue, false, {0.f, 0.f},
                                 hud::restaurant_text(played_name(service_.config())));
    score_bar_back_ = make_rect(kScoreBarSize, kScoreBarAt, kBarBack);
    score_bar_fill_ = make_rect({0.f, kScoreBarSize.y}, kScoreBarAt, palette::kGold);
    reputation_label_ = make_text(font, 18, kPale, true, {1190.f, 8.f}, "REPUTATION");
    reputation_value_ = make_text(font, 18, kPale, true, {kReputationRight, kReputationTop});
    reputation_bar_back_ =
        make_rect({kReputationBarWidth, kReputationBarHeight}, kReputationBarAt, kBarBack);
    reputation_bar_back_.setOutlineColor(kGreyBlue);
    reputation_bar_back_.setOutlineThickness(1.f);
    reputation_bar_fill_ = make_rect({0.f, kReputationBarHeight}, kReputationBarAt,
                                     hud::reputation_colour(service_.points().reputation));
    counters_text_ = make_text(font, kLeastTextSize, kMuted, false, {1512.f, 6.f});
    lock_text_ =
        make_text(font, kLeastTextSize, palette::kSalmon, true, {0.f, 0.f}, "RULES LOCKED");
    align_right(lock_text_, kLockRight, kLockTop);
    bottom_bar_ = make_rect({kViewWidth, kBarHeight}, {0.f, kBottomBarTop}, kBarColour);
    trace_text_ = make_text(font, kLeastTextSize, palette::kSilver, false, {16.f, 1022.f});
    controls_text_ = make_text(font, kLeastTextSize, palette::kPewter, false, {16.f, 1050.f},
                               hud::controls_text());
    place_restaurant_name();
}

namespace {

constexpr float kFlashMargin = 40.f;
// The outline's width and a little more.
constexpr float kFlashEdge = 4.f;

// A flash wider than the view (a screenshot's whole path) is broken into lines that fit, after a
// '/' or a space where one comes late enough, else where the line is full.
sf::String fitted(const std::string& text, const sf::Font& font, unsigned size) {
    // Decoding first makes the counts below run over characters rather than bytes, so a cut cannot
    // split a multi-byte character.
    const sf::String all = sf::String::fromUtf8(text.begin(), text.end());
    // The advance of a capital M stands for every character, so text in narrower letters ends well
    // inside the margin. With 1840 of room and an advance of 20, a line holds 92 characters. The
    // floor of one character makes every pass of the loop move forward.
    const float glyph = font.getGlyph('M', size, false).advance;
    const auto per_line =
        static_cast<std::size_t>(std::max(1.f, (kViewWidth - 2.f * kFlashMargin) / glyph));
    sf::String out;
    std::size_t start = 0;
    while (all.getSize() - start > per_line) {
        std::size_t cut = start + per_line;
        // Looks back from the full line to just past its middle, and cuts after the separator so
        // that it stays on the upper line. With 10 characters per line, a separator at index 5 to
        // 9 is used; one at index 3 comes too early, and the line is cut at 10.
        for (std::size_t i = cut; i > start + per_line / 2; --i) {
            if (all[i - 1] == '/' || all[i - 1] == ' ') {
                cut = i;
                break;
            }
        }
        out += all.substring(start, cut - start) + "\n";
        start = cut;
    }
    // What is left fits on one line; a text that was short from the start comes back unbroken.
    return out + all.substring(start);
}

}  // namespace

void ServiceDisplay::flash(sf::Vector2f position, const std::string& text, sf::Color colour,
                           float seconds, unsigned size) {
    // A caller's small size (a tip's "+17") is read at arm's length too.
    size = std::max(size, kLeastTextSize);
    sf::Text t(fitted(text, font_, size), font_, size);
    t.setFillColor(colour);
    t.setOutlineColor(kFlashOutline);
    t.setOutlineThickness(kFlashOutlineThickness);
    const sf::FloatRect b = t.getLocalBounds();
    // Centred on the point, but never past the view's edges: a flash by the Manager at the
    // door would lose its first words.
    const float left = std::clamp(position.x - b.width / 2.f, kFlashEdge,
                                  std::max(kFlashEdge, kViewWidth - kFlashEdge - b.width));
    const float top = std::clamp(position.y - b.height / 2.f, kFlashEdge,
                                 std::max(kFlashEdge, kViewHeight - kFlashEdge - b.height));
    t.setPosition(left - b.left, top - b.top);
    flashes_.push_back({t, seconds, seconds});
}

void ServiceDisplay::note(sf::Vector2f position, const std::string& text, sf::Color colour,
                          float seconds, unsigned size) {
    flashes_.erase(
        std::remove_if(flashes_.begin(), flashes_.end(), [](const Flash& f) { return f.note; }),
        flashes_.end());
    flash(position, text, colour, seconds, size);
    flashes_.back().note = true;
}

// Solid for the first half of its life, fading over the second half.
void ServiceDisplay::age_flashes(float dt) {
    for (Flash& f : flashes_) {
        f.life -= dt;
        f.text.move(0.f, -kFlashRise * dt);
        sf::Color c = f.text.getFillColor();
        // With a total of 2 seconds, 1.5 left gives 1.5, clamped to full alpha; 0.5 left gives
        // 0.5, an alpha of 127. The clamp also covers a life that has just dropped below zero.
        c.a = static_cast<sf::Uint8>(255.f * std::clamp(2.f * f.life / f.total, 0.f, 1.f));
        f.text.setFillColor(c);
    }
    // Removal shifts the later flashes down, so a pointer to a flash's text must not be kept
    // across this call.
    flashes_.erase(std::remove_if(flashes_.begin(), flashes_.end(),
                                  [](const Flash& f) { return f.life <= 0.f; }),
                   flashes_.end());
}

// The characters the trace line holds between its left edge and the same margin on the right.
std::size_t ServiceDisplay::trace_limit() const {
    // Counts in widths of a capital M, as fitted does. A font that reports no advance gives a
    // limit of 0 instead of a division by zero.
    const float glyph = font_.getGlyph('M', trace_text_.getCharacterSize(), false).advance;
    const float room = kViewWidth - 2.f * trace_text_.getPosition().x;
    return glyph > 0.f ? static_cast<std::size_t>(room / glyph) : 0;
}

void ServiceDisplay::refresh() {
    refresh_top_bar();
    trace_text_.setString(hud::trace_text(service_.last_rule(), trace_limit()));
    // The options can remap keys mid-run; an unchanged string costs no new geometry.
    controls_text_.setString(replay_ ? hud::replay_controls_text(replay_held_)
                                     : hud::controls_text());
    if (service_.floor().look.debug) {
        debug_text_.setString(debug_lines());
        debug_panel_.setSize(
            {kDebugPanelWidth, debug_text_.getLocalBounds().height + kDebugPanelPadding});
    }
}

// Under the target, left of the reputation; a name longer than that room is cut, marked so (the
// start of service, the restaurant screen and the results show it whole).
void ServiceDisplay::place_restaurant_name() {
    restaurant_text_.setPosition(kRestaurantAt);
    sf::String shown = restaurant_text_.getString();
    const auto too_wide = [&] {
        const sf::FloatRect b = restaurant_text_.getGlobalBounds();
        return b.left + b.width > kRestaurantRight;
    };
    while (too_wide() && shown.getSize() > 1) {
        shown.erase(shown.getSize() - 1);
        restaurant_text_.setString(shown + "~");
    }
}

void ServiceDisplay::show_replay(int speed, bool held) {
    // From here on refresh picks the replay keys for the control line; without the flag it would
    // put the normal ones back.
    replay_ = true;
    replay_held_ = held;
    const std::string label = hud::replay_label_text(speed, held);
    // The label is laid out and aligned again only when its wording changes. A new string has a
    // new width, so it must be set before align_right measures it.
    if (lock_text_.getString() != label) {
        lock_text_.setString(label);
        align_right(lock_text_, kLockRight, kLockTop);
    }
    controls_text_.setString(hud::replay_controls_text(held));
}

void ServiceDisplay::refresh_top_bar() {
    const EndlessDirector& director = *service_.director();
    const PointsTracker& points = service_.points();
    int waiting = 0;
    for (const Service::GroupRef& ref : service_.floor().groups)
        waiting += ref.group->is_waiting() ? 1 : 0;

    rush_text_.setString("RUSH " + std::to_string(director.rush));
    clock_text_.setString(
        hud::clock_text(director.rush, director.rush_time, service_.floor().time));
    warm_up_text_.setString(hud::warm_up_text(service_.floor().time));

    score_text_.setString(win_targets::points_text(points.score));
    score_text_.setFillColor(hud::score_colour(points.score));
    const sf::FloatRect s = score_text_.getLocalBounds();
    score_text_.setPosition(kScoreCentreX - s.width / 2.f - s.left, kScoreTop - s.top);
    score_bar_fill_.setSize(
        {kScoreBarSize.x * hud::score_fraction(points.score, service_.config().win_score),
         kScoreBarSize.y});

    reputation_bar_fill_.setSize(
        {kReputationBarWidthPerPoint * static_cast<float>(points.reputation),
         kReputationBarHeight});
    reputation_bar_fill_.setFillColor(hud::reputation_colour(points.reputation));
    reputation_value_.setString(std::to_string(points.reputation));
    align_right(reputation_value_, kReputationRight, kReputationTop);

    counters_text_.setString(
        hud::counters_text(points.served, points.walkouts, waiting, points.complaints));
}

std::vector<const sf::Text*> ServiceDisplay::bar_texts() const {
    return {&rush_text_,   &clock_text_,       &warm_up_text_,     &score_text_,
            &target_text_, &reputation_label_, &reputation_value_, &counters_text_,
            &trace_text_,  &controls_text_,    &lock_text_};
}

void ServiceDisplay::queue_flashes() const {
    for (const Flash& f : flashes_) Renderer::queue(&f.text);
}

void ServiceDisplay::queue() {
    // Over every entity, under the bars: a label moved up by the door stays below the top bar.
    labels_.place_and_queue();
    const sf::Drawable* display[] = {
        &top_bar_,          &rush_text_,           &clock_text_,          &warm_up_text_,
        &score_bar_back_,   &score_bar_fill_,      &score_text_,          &target_text_,
        &reputation_label_, &reputation_bar_back_, &reputation_bar_fill_, &reputation_value_,
        &counters_text_,    &bottom_bar_,          &trace_text_,          &controls_text_,
        &lock_text_,        &restaurant_text_};
    for (const sf::Drawable* d : display) Renderer::queue(d);
    for (const Flash& f : flashes_) Renderer::queue(&f.text);
    if (service_.floor().look.debug) {
        Renderer::queue(&debug_panel_);
        Renderer::queue(&debug_text_);
    }
}
