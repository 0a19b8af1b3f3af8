/*
 * Explains one worker in a panel and rings the workers and tasks that need attention. update()
 * turns the Inspect key and the pointer into two staff indices, and target_index() settles between
 * them when asked, the pointer winning over the key. queue() then makes the rings and, if there is
 * a target, the panel from the service as it stands, so update() has to run first for a frame's
 * input to show. The panel's layout counts lines, so it depends on the exact order and number that
 * lines() gives.
 */
#include "game/display/inspect_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/level_system.h"
#include "engine/renderer.h"
#include "game/common/text_format.h"
#include "game/common/text_size.h"
#include "game/common/view_size.h"
#include "game/display/palette.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/floor/rule_account.h"
#include "game/service/service.h"

namespace {

constexpr unsigned kTextSize = kLeastTextSize;
constexpr float kPadding = 10.f;
constexpr float kGap = 34.f;            // between the worker's centre and the panel
constexpr float kHoverRadius = 26.f;    // a little more than half a staff square
constexpr float kTopLimit = 66.f;       // below the top bar
constexpr float kBottomLimit = 1014.f;  // above the bottom bar
constexpr float kRingRadius = 30.f;
constexpr float kRingThickness = 4.f;
constexpr float kTaskRingRadius = 38.f;
constexpr float kTableRingMargin = 12.f;
// This and kLinesPerRule must match what lines() pushes, the worker and look lines and then two
// lines a rule, because the band behind the chosen rule is placed by counting them.
constexpr int kHeaderLines = 2;
// The alert's sentence is broken to about the width of the account lines below it.
constexpr std::size_t kAlertWidth = 58;
constexpr int kLinesPerRule = 2;
const sf::Color kPanelColour(20, 24, 28, 235);
const sf::Color kPanelEdge = palette::kPewter;
const sf::Color kTextColour = palette::kMist;
const sf::Color kChosenColour(67, 160, 71, 150);
const sf::Color kAlertColour = palette::kAlarm;
const sf::Color kTaskAlertColour = palette::kAmber;
const sf::Color kAlertTextColour = palette::kPeach;
const sf::Color kAlertBand(183, 28, 28, 110);

std::string task_line(const StaffBrainComponent& brain) {
    if (!brain.task) return "no task";
    return brain.status + " (T" + std::to_string(brain.task->id) + ") at " + brain.task->where();
}

std::string look_line(const RuleAccount& account) {
    // A negative time means that no look has happened. Otherwise the time is cut to whole seconds,
    // with a zero before a single digit: 125.7 reads "2:05".
    if (account.at < 0.f) return "Has not looked at its rules yet";
    const int whole = static_cast<int>(std::floor(account.at));
    return "Last look at its rules: " + std::to_string(whole / 60) + ":" +
           (whole % 60 < 10 ? "0" : "") + std::to_string(whole % 60) +
           (account.chosen >= 0 ? "" : ", nothing taken");
}

// Gives null when the task is no longer on the board; alert_lines() then says "its place". The
// board keeps ownership, so the pointer is for use at once.
const Task* board_task(const Service& service, int id) {
    for (const TaskPtr& t : service.floor().board.tasks)
        if (t->id == id) return t.get();
    return nullptr;
}

// The alert the worker stands in, in as many lines as it takes; none when it stands in none.
std::vector<std::string> alert_lines(const StaffBrainComponent& brain, const Service& service) {
    const IdleAlerts::Alert* alert = service.alerts().alert_for(brain);
    if (!alert) return {};
    const Task* task = board_task(service, alert->task_id);
    const std::string where = task ? task->where() : std::string("its place");
    return word_wrap(IdleAlerts::panel_sentence(alert->role, alert->action,
                                                service.floor().time - alert->posted_at, where),
                     kAlertWidth);
}

// Where a task's ring goes and how large it is: around its group, else around its table.
bool task_ring(const Task& task, sf::Vector2f& at, float& radius) {
    // The group comes first, so a task that has both a group and a table is ringed at the group.
    if (task.group) {
        at = task.group->position();
        radius = kTaskRingRadius;
        return true;
    }
    if (const Table* t = task_table(task)) {
        const sf::FloatRect b = t->bounds();
        at = t->centre();
        // Half the longer side plus the margin: a table of 80 by 60 gets a radius of 40 + 12 = 52.
        radius = std::max(b.width, b.height) / 2.f + kTableRingMargin;
        return true;
    }
    return false;
}

}  // namespace

// The font is held by reference here and by pointer in parts_, so it must outlive the panel.
InspectPanel::InspectPanel(const sf::Font& font) : font_(font) { parts_.font = &font; }

void InspectPanel::update(const Service& service, const Frame& frame) {
    const int count = static_cast<int>(service.staff().size());
    // With three workers the key steps through 0, 1, 2 and then -1 for none. With no staff it
    // stays at -1.
    if (frame.inspect) cycled_ = cycled_ + 1 >= count ? -1 : cycled_ + 1;
    // Found afresh on each update, so the panel falls back to the cycled worker as soon as the
    // pointer leaves.
    hovered_ = -1;
    if (!frame.pointer_in_view) return;
    // The loop does not stop at the first hit: where workers stand close together, the last in
    // staff order wins.
    for (int i = 0; i < count; ++i) {
        const sf::Vector2f at = service.staff()[static_cast<std::size_t>(i)]->body()->get_position();
        if (std::hypot(at.x - frame.pointer.x, at.y - frame.pointer.y) <= kHoverRadius)
            hovered_ = i;
    }
}

int InspectPanel::target_index(const Service& service) const {
    const int i = hovered_ >= 0 ? hovered_ : cycled_;
    // The range is checked on each read, since an index kept from an earlier update may lie beyond
    // the staff of the service given now.
    return i >= 0 && i < static_cast<int>(service.staff().size()) ? i : -1;
}

const StaffBrainComponent* InspectPanel::target(const Service& service) const {
    const int i = target_index(service);
    return i < 0 ? nullptr : service.staff()[static_cast<std::size_t>(i)];
}

std::vector<std::string> InspectPanel::lines(const StaffBrainComponent& brain,
                                             const Service& service) {
    std::vector<std::string> out = alert_lines(brain, service);
    out.push_back(std::string(role_name(brain.role())) + " . " + brain.state_name() + " . " +
                  task_line(brain));
    out.push_back(look_line(brain.account));
    for (std::size_t i = 0; i < brain.rules.rules.size(); ++i) {
        const Rule& rule = brain.rules.rules[i];
        const bool chosen = brain.account.chosen == static_cast<int>(i);
        out.push_back((chosen ? "> P" : "  P") + std::to_string(i + 1) + " " + rule.shown_label());
        // A rule with no line in the account still gets its second line, "-", so that each rule
        // takes up kLinesPerRule.
        const RuleLine* line = brain.account.line(static_cast<int>(i));
        out.push_back("      " + (line ? rule_line_text(*line, rule) : std::string("-")));
    }
    return out;
}

void InspectPanel::queue(const Service& service) {
    queue_alert_rings(service);
    if (const StaffBrainComponent* brain = target(service)) queue_panel(*brain, service);
}

// Hands out the next ring of the list, growing it only when all are used. Every property is set
// again because the ring may last have marked something of another size and colour. The origin
// lies at the centre, so the caller's setPosition() takes the middle of what is ringed. A later
// call may move the ring, so the reference is not to be kept.
sf::CircleShape& InspectPanel::next_ring(std::size_t& used, float radius, sf::Color colour) {
    if (used == rings_.size()) rings_.emplace_back();
    sf::CircleShape& ring = rings_[used++];
    ring.setRadius(radius);
    ring.setOrigin(radius, radius);
    ring.setFillColor(sf::Color::Transparent);
    ring.setOutlineColor(colour);
    ring.setOutlineThickness(kRingThickness);
    return ring;
}

// Rings are queued by address: every ring is made before the first is queued, so growing the
// list cannot move one already queued.
void InspectPanel::queue_alert_rings(const Service& service) {
    std::size_t used = 0;
    for (const IdleAlerts::Alert& a : service.alerts().active())
        next_ring(used, kRingRadius, kAlertColour).setPosition(a.worker->body()->get_position());
    for (const TaskPtr& t : service.floor().board.tasks) {
        sf::Vector2f at;
        float radius = 0.f;
        // Tasks without a place are passed over before a ring is taken, so each ring counted in
        // used has a position.
        if (!waits_uncovered(*t, service) || !task_ring(*t, at, radius)) continue;
        next_ring(used, radius, kTaskAlertColour).setPosition(at);
    }
    // Rings beyond used are left over from a busier frame and stay out of the queue.
    for (std::size_t i = 0; i < used; ++i) Renderer::queue(&rings_[i]);
}

// Right of the worker unless that runs off the view; always between the two bars. The alert's
// lines stand in their own colour over a band; the plain text keeps empty lines in their place.
void InspectPanel::queue_panel(const StaffBrainComponent& brain, const Service& service) {
    const std::vector<std::string> text = lines(brain, service);
    // The alert's lines lead the list from lines(), so their count tells where the plain text
    // begins.
    const std::size_t alert_count = alert_lines(brain, service).size();
    std::string plain;
    std::string alert;
    // Both texts start at the same point. With two alert lines the plain text opens with two empty
    // ones, and its first words land on the third line, just under the alert.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool in_alert = i < alert_count;
        plain += (i ? "\n" : "") + (in_alert ? std::string() : text[i]);
        if (in_alert) alert += (i ? "\n" : "") + text[i];
    }
    parts_.clear();
    parts_.text(plain, 0.f, 0.f, kTextSize, kTextColour);
    if (alert_count > 0) parts_.text(alert, 0.f, 0.f, kTextSize, kAlertTextColour);
    // The plain text is added first and the alert, if any, last; without an alert, front and back
    // are the same text. The plain one alone gives the height, since it has a line for every line
    // of the panel.
    const sf::FloatRect bounds = parts_.texts.front().getLocalBounds();
    const float width = std::max(bounds.width, parts_.texts.back().getLocalBounds().width);
    // Top plus height is the text's lower edge measured from its own origin, the point that
    // setPosition() places below.
    const sf::Vector2f size(width + 2.f * kPadding, bounds.top + bounds.height + 2.f * kPadding);
    const sf::Vector2f at = brain.body()->get_position();
    float x = at.x + kGap;
    if (x + size.x > kViewWidth) x = at.x - kGap - size.x;
    const float y =
        std::clamp(at.y - size.y / 2.f, kTopLimit, std::max(kTopLimit, kBottomLimit - size.y));
    for (sf::Text& t : parts_.texts) t.setPosition(x + kPadding, y + kPadding);
    sf::RectangleShape& back = parts_.rect(x, y, size.x, size.y, kPanelColour);
    back.setOutlineColor(kPanelEdge);
    back.setOutlineThickness(1.f);
    const float spacing = font_.getLineSpacing(kTextSize);
    if (alert_count > 0)
        parts_.rect(x + 1.f, y + kPadding - 1.f, size.x - 2.f,
                    spacing * static_cast<float>(alert_count) + 4.f, kAlertBand);
    if (brain.account.chosen >= 0) {
        // Counts the lines above the chosen rule: two alert lines, two header lines and one
        // earlier rule make 6, so the band begins at the seventh line.
        const int first =
            static_cast<int>(alert_count) + kHeaderLines + kLinesPerRule * brain.account.chosen;
        parts_.rect(x + 1.f, y + kPadding + spacing * static_cast<float>(first) + 2.f, size.x - 2.f,
                    spacing * kLinesPerRule, kChosenColour);
    }
    parts_.queue();
}
