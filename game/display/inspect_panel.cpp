#include "game/display/inspect_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/level_system.h"
#include "engine/renderer.h"
#include "game/common/view_size.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/floor/rule_account.h"
#include "game/service/service.h"

namespace {

constexpr unsigned kTextSize = 15;
constexpr float kPadding = 10.f;
constexpr float kGap = 34.f;            // between the worker's centre and the panel
constexpr float kHoverRadius = 26.f;    // a little more than half a staff square
constexpr float kTopLimit = 66.f;       // below the top bar
constexpr float kBottomLimit = 1014.f;  // above the bottom bar
constexpr float kRingRadius = 30.f;
constexpr float kRingThickness = 4.f;
constexpr float kTaskRingRadius = 38.f;
constexpr int kHeaderLines = 2;
constexpr int kLinesPerRule = 2;
const sf::Color kPanelColour(20, 24, 28, 235);
const sf::Color kPanelEdge(120, 144, 156);
const sf::Color kTextColour(236, 239, 241);
const sf::Color kChosenColour(67, 160, 71, 150);
const sf::Color kAlertColour(255, 82, 82);
const sf::Color kTaskAlertColour(255, 171, 64);

std::string task_line(const StaffBrainComponent& brain) {
    if (!brain.task) return "no task";
    return brain.status + " (T" + std::to_string(brain.task->id) + ") at " + brain.task->where();
}

std::string look_line(const RuleAccount& account) {
    if (account.at < 0.f) return "Has not looked at its rules yet";
    const int whole = static_cast<int>(std::floor(account.at));
    return "Last look at its rules: " + std::to_string(whole / 60) + ":" +
           (whole % 60 < 10 ? "0" : "") + std::to_string(whole % 60) +
           (account.chosen >= 0 ? "" : ", nothing taken");
}

// The place of a task on the floor: its group, else its table.
bool task_position(const Task& task, sf::Vector2f& out) {
    if (task.group) {
        out = task.group->position();
        return true;
    }
    if (const Table* t = task_table(task)) {
        out = LevelSystem::get_tile_centre(t->spot);
        return true;
    }
    return false;
}

}  // namespace

InspectPanel::InspectPanel(const sf::Font& font) : font_(font), text_("", font, kTextSize) {
    back_.setFillColor(kPanelColour);
    back_.setOutlineColor(kPanelEdge);
    back_.setOutlineThickness(1.f);
    text_.setFillColor(kTextColour);
    chosen_mark_.setFillColor(kChosenColour);
}

void InspectPanel::update(const Service& service) {
    const int count = static_cast<int>(service.staff.size());
    if (Input::was_pressed(Input::Inspect)) cycled_ = cycled_ + 1 >= count ? -1 : cycled_ + 1;
    hovered_ = -1;
    // A scene driven without a window (tests) has no mouse to point with.
    if (!Renderer::has_window() || !Input::mouse_in_view()) return;
    const sf::Vector2f mouse = Input::mouse_position();
    for (int i = 0; i < count; ++i) {
        const sf::Vector2f at = service.staff[static_cast<std::size_t>(i)]->body()->get_position();
        if (std::hypot(at.x - mouse.x, at.y - mouse.y) <= kHoverRadius) hovered_ = i;
    }
}

const StaffBrainComponent* InspectPanel::target(const Service& service) const {
    const int i = hovered_ >= 0 ? hovered_ : cycled_;
    if (i < 0 || i >= static_cast<int>(service.staff.size())) return nullptr;
    return service.staff[static_cast<std::size_t>(i)];
}

std::vector<std::string> InspectPanel::lines(const StaffBrainComponent& brain) {
    std::vector<std::string> out;
    out.push_back(std::string(role_name(brain.role())) + " . " + brain.state_name() + " . " +
                  task_line(brain));
    out.push_back(look_line(brain.account));
    for (std::size_t i = 0; i < brain.rules.rules.size(); ++i) {
        const Rule& rule = brain.rules.rules[i];
        const bool chosen = brain.account.chosen == static_cast<int>(i);
        out.push_back((chosen ? "> P" : "  P") + std::to_string(i + 1) + " " + rule.label());
        const RuleLine* line = brain.account.line(static_cast<int>(i));
        out.push_back("      " + (line ? rule_line_text(*line, rule) : std::string("-")));
    }
    return out;
}

void InspectPanel::queue(const Service& service) {
    queue_alert_rings(service);
    if (const StaffBrainComponent* brain = target(service)) queue_panel(*brain);
}

void InspectPanel::queue_alert_rings(const Service& service) {
    const auto& alerts = service.alerts.active();
    rings_.resize(alerts.size() * 2);
    std::size_t used = 0;
    for (const IdleAlerts::Alert& a : alerts) {
        sf::CircleShape& worker_ring = rings_[used++];
        worker_ring.setRadius(kRingRadius);
        worker_ring.setOrigin(kRingRadius, kRingRadius);
        worker_ring.setFillColor(sf::Color::Transparent);
        worker_ring.setOutlineColor(kAlertColour);
        worker_ring.setOutlineThickness(kRingThickness);
        worker_ring.setPosition(a.worker->body()->get_position());
        Renderer::queue(&worker_ring);
        for (const TaskPtr& t : service.board.tasks) {
            sf::Vector2f at;
            if (t->id != a.task_id || !task_position(*t, at)) continue;
            sf::CircleShape& task_ring = rings_[used++];
            task_ring.setRadius(kTaskRingRadius);
            task_ring.setOrigin(kTaskRingRadius, kTaskRingRadius);
            task_ring.setFillColor(sf::Color::Transparent);
            task_ring.setOutlineColor(kTaskAlertColour);
            task_ring.setOutlineThickness(kRingThickness);
            task_ring.setPosition(at);
            Renderer::queue(&task_ring);
        }
    }
}

// Right of the worker unless that runs off the view; always between the two bars.
void InspectPanel::queue_panel(const StaffBrainComponent& brain) {
    const std::vector<std::string> text = lines(brain);
    std::string joined;
    for (const std::string& l : text) joined += (joined.empty() ? "" : "\n") + l;
    text_.setString(joined);
    const sf::FloatRect bounds = text_.getLocalBounds();
    const sf::Vector2f size(bounds.width + 2.f * kPadding,
                            bounds.top + bounds.height + 2.f * kPadding);
    const sf::Vector2f at = brain.body()->get_position();
    float x = at.x + kGap;
    if (x + size.x > kViewWidth) x = at.x - kGap - size.x;
    const float y =
        std::clamp(at.y - size.y / 2.f, kTopLimit, std::max(kTopLimit, kBottomLimit - size.y));
    back_.setSize(size);
    back_.setPosition(x, y);
    text_.setPosition(x + kPadding, y + kPadding);
    Renderer::queue(&back_);
    if (brain.account.chosen >= 0) {
        const float spacing = font_.getLineSpacing(kTextSize);
        const int first = kHeaderLines + kLinesPerRule * brain.account.chosen;
        chosen_mark_.setSize({size.x - 2.f, spacing * kLinesPerRule});
        chosen_mark_.setPosition(x + 1.f, y + kPadding + spacing * static_cast<float>(first) + 2.f);
        Renderer::queue(&chosen_mark_);
    }
    Renderer::queue(&text_);
}
