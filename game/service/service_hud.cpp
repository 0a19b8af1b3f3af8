// The heads-up display: the top and bottom bars, the debug panel, and the kitchen and bar
// markers over the floor.

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/ai_cmps.h"
#include "engine/astar.h"
#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/renderer.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/rules/rules.h"
#include "game/service/hud_text.h"
#include "game/service/service_scene.h"

namespace {

// Builds the display's texts and shapes once, refreshes them from the running service and hands
// them to the renderer. build_hud comes first, since it gives each text its font and each bar its
// place; update_hud then changes strings, colours, lengths and the positions that depend on text
// width. queue_hud and queue_pass_and_bar pass the renderer addresses of scene members. The debug
// panel follows the same path, but only while the debug flag is set.
const sf::Color kBarColour(17, 17, 17, 240);
const sf::Color kBarBack(55, 71, 79);
const sf::Color kPale(236, 239, 241);
const sf::Color kMuted(176, 190, 197);
const sf::Color kGreyBlue(144, 164, 174);
constexpr float kViewWidth = 1920.f;
constexpr float kBarHeight = 60.f;
constexpr float kBottomBarTop = 1020.f;

constexpr float kScoreCentreX = 760.f;
constexpr float kScoreTop = 4.f;
const sf::Vector2f kScoreBarAt(420.f, 52.f);
const sf::Vector2f kScoreBarSize(700.f, 6.f);
const sf::Vector2f kReputationBarAt(1190.f, 34.f);
constexpr float kReputationBarHeight = 16.f;
// Three pixels per point make a reputation of 100 fill the 300 pixel bar exactly, so this and the
// bar's width must change together.
constexpr float kReputationBarWidthPerPoint = 3.f;
constexpr float kReputationBarWidth = 300.f;
constexpr float kReputationRight = 1486.f;
constexpr float kReputationTop = 8.f;
constexpr float kLockRight = 1900.f;
constexpr float kLockTop = 18.f;

const sf::Vector2f kDebugPanelAt(1240.f, 70.f);
constexpr float kDebugPanelWidth = 670.f;
constexpr float kDebugPanelPadding = 24.f;
// Caps the task lines so that a long board cannot push the guests and physics lines off the panel.
constexpr std::size_t kDebugTasksShown = 10;
constexpr int kGroupsPerDebugLine = 3;

const sf::Vector2f kDrinkMarkerAt(1445.f, 327.f);
constexpr float kDrinkMarkerStep = 22.f;
const sf::Vector2f kDrinkMarkerSize(10.f, 14.f);
const sf::Vector2f kPlateMarkerAt(1380.f, 978.f);
constexpr float kPlateMarkerStep = 24.f;
constexpr float kPlateRadius = 9.f;
constexpr float kFoodRadius = 5.f;

// The text keeps a pointer to the font rather than a copy, so the font must outlive it.
sf::Text make_text(const sf::Font& font, unsigned size, sf::Color colour, bool bold,
                   sf::Vector2f at, const std::string& text = "") {
    sf::Text t(text, font, size);
    t.setFillColor(colour);
    if (bold) t.setStyle(sf::Text::Bold);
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
    // The left offset counts too: for a right edge at 1486, a width of 34 and a left of 1, x is
    // 1451 and the ink ends at 1451 + 1 + 34 = 1486. The string must be set before this measures
    // it.
    const sf::FloatRect b = text.getLocalBounds();
    text.setPosition(right - b.width - b.left, y);
}

// The attribute lets the compiler check the arguments against the pattern, which C-style variadics
// otherwise leave unchecked.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 255 characters is cut off. Strings have to be passed through c_str(), as %s reads a
// plain character pointer.
std::string format(const char* pattern, ...) {
    char text[256];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// A claim takes precedence: the board is asked about validity only for a task that no worker
// holds.
std::string task_line(const TaskBoard& board, const Task& task) {
    std::string who = task.worker ? std::string("claimed by ") + role_name(task.worker->role())
                      : board.is_valid(task) ? "open"
                                             : "not yet valid";
    return "   T" + std::to_string(task.id) + " " + action_info(task.type).label + " . " +
           task.where() + " . " + who;
}

// The time is rounded to whole seconds, so a group 12 that has been escorted for 7.6 s reads as
// G12, its state, /follow and 8s.
std::string group_entry(const GuestGroupComponent& group) {
    return format("G%d %s%s %.0fs", group.id, group.state().c_str(), group.escort ? "/follow" : "",
                  group.state_time());
}

}  // namespace

// Texts made without a string here stay blank until update_hud fills them. The font must be loaded
// before this runs.
void ServiceScene::build_hud() {
    top_bar = make_rect({kViewWidth, kBarHeight}, {0.f, 0.f}, kBarColour);
    rush_text = make_text(font, 28, sf::Color(255, 204, 128), true, {20.f, 12.f});
    clock_text = make_text(font, 16, kMuted, false, {150.f, 8.f});
    warm_up_text = make_text(font, 15, kGreyBlue, false, {300.f, 16.f});
    // The origin is a placeholder: the score is centred by its measured width, which update_hud
    // works out after each change of the string.
    score_text = make_text(font, 40, hud::score_colour(0), true, {0.f, 0.f});
    target_text = make_text(font, 20, kPale, true, {830.f, 18.f},
                            "/ " + std::to_string(win_score) + " POINTS TO WIN");
    score_bar_back = make_rect(kScoreBarSize, kScoreBarAt, kBarBack);
    // Starts with no width at the same corner as its background, so that growing the width fills
    // the bar from the left.
    score_bar_fill = make_rect({0.f, kScoreBarSize.y}, kScoreBarAt, sf::Color(255, 213, 79));
    reputation_label = make_text(font, 18, kPale, true, {1190.f, 8.f}, "REPUTATION");
    reputation_value = make_text(font, 18, kPale, true, {kReputationRight, kReputationTop});
    reputation_bar_back =
        make_rect({kReputationBarWidth, kReputationBarHeight}, kReputationBarAt, kBarBack);
    reputation_bar_back.setOutlineColor(kGreyBlue);
    reputation_bar_back.setOutlineThickness(1.f);
    reputation_bar_fill = make_rect({0.f, kReputationBarHeight}, kReputationBarAt,
                                    hud::reputation_colour(points.reputation));
    counters_text = make_text(font, 15, kMuted, false, {1515.f, 8.f});
    lock_text = make_text(font, 20, sf::Color(255, 138, 128), true, {0.f, 0.f}, "RULES LOCKED");
    // This string never changes after the build, so aligning it once is enough, unlike the
    // reputation value.
    align_right(lock_text, kLockRight, kLockTop);
    bottom_bar = make_rect({kViewWidth, kBarHeight}, {0.f, kBottomBarTop}, kBarColour);
    trace_text = make_text(font, 17, sf::Color(207, 216, 220), false, {16.f, 1024.f});
    controls_text =
        make_text(font, 14, sf::Color(120, 144, 156), false, {16.f, 1054.f}, hud::controls_text());
    // The height stays 0 until update_hud has measured the debug lines.
    debug_panel = make_rect({kDebugPanelWidth, 0.f}, kDebugPanelAt, sf::Color(0, 0, 0, 184));
    debug_text = make_text(font, 15, sf::Color::White, false, {1250.f, 78.f});
    cooking_text = make_text(font, 14, sf::Color(33, 33, 33), false, {1384.f, 994.f});
    drink_orders_text = make_text(font, 14, kPale, false, {1444.f, 340.f});
    drink_orders_text.setOutlineColor(sf::Color(0, 0, 0, 200));
    drink_orders_text.setOutlineThickness(1.5f);
    drink_markers.clear();
    plate_markers.clear();
}

void ServiceScene::update_hud() {
    // Measuring text needs the font's glyphs, which a headless service never draws.
    if (!drawing) return;
    // Counted afresh on each update rather than kept as a running total, so it cannot drift from
    // the groups' own states.
    int waiting = 0;
    for (const GroupRef& ref : groups) waiting += ref.group->is_waiting() ? 1 : 0;

    rush_text.setString("RUSH " + std::to_string(director->rush));
    clock_text.setString(hud::clock_text(director->rush, director->rush_time, time));
    warm_up_text.setString(hud::warm_up_text(time));

    score_text.setString(std::to_string(points.score));
    score_text.setFillColor(hud::score_colour(points.score));
    // Measured after the new string is set, as the width changes with the digits. A width of 80
    // and a left of 2 give x = 760 - 40 - 2 = 718; taking off the top offset puts the upper edge
    // of the digits at 4.
    const sf::FloatRect s = score_text.getLocalBounds();
    score_text.setPosition(kScoreCentreX - s.width / 2.f - s.left, kScoreTop - s.top);
    // The fraction scales the full 700 pixels, so 0.25 gives a fill of 175.
    score_bar_fill.setSize(
        {kScoreBarSize.x * hud::score_fraction(points.score, win_score), kScoreBarSize.y});

    // A reputation of 65 gives 195 pixels. Nothing is clamped here, so the fill matches its
    // background only for values from 0 to 100.
    reputation_bar_fill.setSize(
        {kReputationBarWidthPerPoint * static_cast<float>(points.reputation),
         kReputationBarHeight});
    reputation_bar_fill.setFillColor(hud::reputation_colour(points.reputation));
    reputation_value.setString(std::to_string(points.reputation));
    // Aligned again on each update, because going from 100 to 99 drops a digit and would otherwise
    // move the right edge.
    align_right(reputation_value, kReputationRight, kReputationTop);

    counters_text.setString(
        hud::counters_text(points.served, points.walkouts, waiting, points.complaints));
    trace_text.setString(hud::trace_text(last_rule));
    // The options can remap keys mid-run; an unchanged string costs no new geometry.
    controls_text.setString(hud::controls_text());

    // Composing and measuring the lines is skipped while the panel is closed. The size is taken
    // after the new string is set: a text 400 pixels high gives a panel of 424, with the text
    // starting 8 pixels below its top.
    if (debug) {
        debug_text.setString(debug_lines());
        debug_panel.setSize(
            {kDebugPanelWidth, debug_text.getLocalBounds().height + kDebugPanelPadding});
    }
}

// Only reads the service, and returns the whole panel as one string, in order: header, staff,
// reset drops, tasks, guests, physics and the last rule taken.
std::string ServiceScene::debug_lines() const {
    std::vector<std::string> lines;
    // The header names the key that closes the panel, which the options may have remapped.
    const std::string key = Input::key_name(Input::primary_key(Input::Debug));
    lines.push_back(format("DEBUG (%s)  fps %d  sim t %.1f s  A* calls %ld  thinking %.1f s",
                           key.c_str(), static_cast<int>(GameSystem::get_fps()), time,
                           static_cast<long>(a_star::calls()), thinking_total));
    for (const StaffBrainComponent* brain : staff) {
        // One count serves both the displayed number and the decision time, so the two agree
        // within a line.
        const int enabled = brain->rules.enabled_count();
        for (std::string& line :
             hud::staff_debug_lines(brain->debug_text(), enabled, decision_time(enabled)))
            lines.push_back(std::move(line));
    }
    std::string drops = "Reset drops:";
    for (const auto& [role, count] : reset_drops)
        drops += std::string(" ") + role_name(role) + " " + std::to_string(count);
    lines.push_back(drops);

    lines.push_back("Task board (" + std::to_string(board.tasks.size()) + "):");
    // The heading above gives the full size, so a board of 14 tasks says 14 and lists the first
    // 10.
    for (std::size_t i = 0; i < board.tasks.size() && i < kDebugTasksShown; ++i)
        lines.push_back(task_line(board, *board.tasks[i]));

    // Inactive groups are filtered out first, so the heading's count and the rows of three cover
    // the same guests.
    std::vector<const GuestGroupComponent*> active;
    for (const GroupRef& ref : groups)
        if (ref.group->is_active()) active.push_back(ref.group);
    lines.push_back("Guests (" + std::to_string(active.size()) + "): state, time in state");
    // Seven active groups make rows of 3, 3 and 1. The inner loop also stops at the end of the
    // list, and the separator goes before every entry but a row's first.
    for (std::size_t i = 0; i < active.size(); i += kGroupsPerDebugLine) {
        std::string line = "   ";
        for (std::size_t j = i; j < active.size() && j < i + kGroupsPerDebugLine; ++j)
            line += (j > i ? "  .  " : "") + group_entry(*active[j]);
        lines.push_back(line);
    }

    const SteeringStats& steering = SteeringStats::get();
    lines.push_back(
        format("Physics: %d boxes, %d sensors, reach mismatch %lu . replans %lu, stall max %.1fs",
               static_boxes, static_cast<int>(sensors.entries.size()),
               static_cast<unsigned long>(sensors.mismatches),
               static_cast<unsigned long>(steering.replans), steering.longest_stall));
    if (!last_trace.empty()) lines.push_back("Last: " + last_trace);
    return hud::join_debug_lines(lines);
}

// The kitchen pass and the bar: what is cooking, what waits to be made, what waits to be carried.
void ServiceScene::queue_pass_and_bar() {
    // These count groups, not guests: a group of four whose drinks are ready adds one marker. A
    // group can add to both the drink and the food side, as the two states are independent.
    int drinks_ready = 0;
    int drink_orders = 0;
    int plates_ready = 0;
    std::vector<float> cooking;
    for (const GroupRef& ref : groups) {
        const GuestGroupComponent& g = *ref.group;
        if (!g.is_active()) continue;
        drinks_ready += g.drink_state == ItemState::Ready ? 1 : 0;
        drink_orders += g.drink_state == ItemState::Ordered ? 1 : 0;
        plates_ready += g.food_state == ItemState::Ready ? 1 : 0;
        if (g.food_state == ItemState::Ordered) cooking.push_back(g.kitchen_left);
    }
    // With nothing cooking the text is not queued at all, so its old string can stay in place
    // unseen.
    if (!cooking.empty()) {
        cooking_text.setString(hud::cooking_text(cooking));
        Renderer::queue(&cooking_text);
    }
    if (drink_orders > 0) {
        drink_orders_text.setString(hud::drink_orders_text(drink_orders));
        Renderer::queue(&drink_orders_text);
    }
    // Resized before the first marker is queued, because growing the vector later could move
    // elements whose addresses the renderer was already given. Shrinking it drops the markers of
    // drinks that have been taken.
    drink_markers.resize(static_cast<std::size_t>(drinks_ready));
    for (std::size_t n = 0; n < drink_markers.size(); ++n) {
        sf::RectangleShape& m = drink_markers[n];
        m.setSize(kDrinkMarkerSize);
        m.setPosition(kDrinkMarkerAt.x + kDrinkMarkerStep * static_cast<float>(n),
                      kDrinkMarkerAt.y);
        m.setFillColor(sf::Color(77, 208, 225));
        m.setOutlineColor(sf::Color(0, 77, 64));
        m.setOutlineThickness(1.f);
        Renderer::queue(&m);
    }
    // Each plate takes two neighbouring circles, the plate at the even index and its food at the
    // odd one, queued in that order. Index 5 is the food of plate 2, at x = 1380 + 24 * 2 = 1428.
    plate_markers.resize(2 * static_cast<std::size_t>(plates_ready));
    for (std::size_t i = 0; i < plate_markers.size(); ++i) {
        const bool food = i % 2 == 1;
        const float radius = food ? kFoodRadius : kPlateRadius;
        sf::CircleShape& c = plate_markers[i];
        c.setRadius(radius);
        // SFML places a circle by its top left corner unless told otherwise; moving the origin to
        // the middle keeps the two differently sized circles concentric.
        c.setOrigin(radius, radius);
        c.setPosition(kPlateMarkerAt.x + kPlateMarkerStep * static_cast<float>(i / 2),
                      kPlateMarkerAt.y);
        c.setFillColor(food ? sf::Color(255, 112, 67) : sf::Color::White);
        Renderer::queue(&c);
    }
}

void ServiceScene::queue_hud() {
    // Ordered back to front: each bar comes before the texts and fills that lie on it. A new
    // element has to go after its own background.
    const sf::Drawable* display[] = {
        &top_bar,          &rush_text,           &clock_text,          &warm_up_text,
        &score_bar_back,   &score_bar_fill,      &score_text,          &target_text,
        &reputation_label, &reputation_bar_back, &reputation_bar_fill, &reputation_value,
        &counters_text,    &lock_text,           &bottom_bar,          &trace_text,
        &controls_text};
    for (const sf::Drawable* d : display) Renderer::queue(d);
    // Flashes are queued after the bars, and the debug panel after the flashes.
    for (const Flash& f : flashes) Renderer::queue(&f.text);
    // Tests the same flag under which update_hud refreshes these two, with the panel ahead of its
    // text.
    if (debug) {
        Renderer::queue(&debug_panel);
        Renderer::queue(&debug_text);
    }
}
