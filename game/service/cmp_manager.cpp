#include "game/service/cmp_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/ai_cmps.h"
#include "engine/cmp_shape.h"
#include "engine/input.h"
#include "engine/level_system.h"
#include "engine/physics.h"
#include "engine/physics_cmp.h"
#include "engine/renderer.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/floor/restaurant.h"
#include "game/rules/rules.h"
#include "game/service/service.h"

namespace {

constexpr float kBodyRadius = 20.f;
constexpr float kDensity = 1.f;
constexpr std::uint64_t kManagerCategory = 2;
constexpr std::uint64_t kWallCategory = 1;
constexpr std::uint64_t kProbeCategory = 16;
constexpr std::uint64_t kSensorCategory = 8;
constexpr float kSquare = 44.f;
constexpr float kOutline = 4.f;
const sf::Color kManagerColour(142, 68, 173);

// Taking a task that another worker holds is still shown, but only when nothing free is near.
constexpr float kClaimedPenalty = 1000.f;
// Calm target ranking: how much a pixel of distance weighs against lost patience.
constexpr float kUrgencyDistance = 120.f;
constexpr float kUrgencyDistanceWeight = 0.25f;
constexpr float kUrgencyTie = 0.01f;

const sf::Color kCalmFlashColour(128, 222, 234);
constexpr float kCalmFlashSeconds = 1.6f;
constexpr unsigned kCalmFlashSize = 20;

constexpr float kBoxSide = 56.f;
constexpr float kBoxOutline = 3.f;
const sf::Color kBoxFill(255, 255, 255, 30);
const sf::Vector2f kBarSize(50.f, 7.f);
const sf::Color kBarBack(17, 17, 17);
const sf::Color kBarFill(255, 238, 88);
constexpr std::size_t kCirclePoints = 30;

// Next to, or on: the tile itself and its eight neighbours.
bool is_near(sf::Vector2<int> a, sf::Vector2<int> b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)) <= 1;
}

float distance(sf::Vector2f a, sf::Vector2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

float held(const ManagerInput& input, ManagerInput::Bit bit) { return input.has(bit) ? 1.f : 0.f; }

// The key bound now, as the player reads it in the options.
std::string key_of(Input::Action action) { return Input::key_name(Input::primary_key(action)); }

}  // namespace

ManagerControlComponent::ManagerControlComponent(Entity* p, Service& service,
                                                 PhysicsComponent* physics)
    : Component(p), service(service), floor(service), physics(physics) {
    highlight_box.setSize({kBoxSide, kBoxSide});
    highlight_box.setOrigin(kBoxSide / 2.f, kBoxSide / 2.f);
    highlight_box.setFillColor(kBoxFill);
    highlight_box.setOutlineColor(sf::Color::White);
    highlight_box.setOutlineThickness(kBoxOutline);
    bar_back.setSize(kBarSize);
    bar_back.setFillColor(kBarBack);
    bar_fill.setFillColor(kBarFill);
    carried_circle.setPointCount(kCirclePoints);
    carried_small.setPointCount(kCirclePoints);
}

// ---------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------

void ManagerControlComponent::update(const float& dt) {
    if (message_time > 0.f) message_time -= dt;
    steer();
    service.sensors_.check_against_grid(tile(), floor.restaurant);
    if (task && !floor.board.is_valid(*task)) {
        const TaskPtr held_task = task;
        floor.board.release(*held_task);
        task_invalidated(*held_task);
    }
    forget_departed_calm_target();
    if (working) {
        work_elapsed += dt;
        if (work_elapsed >= work_duration) finish_work();
    }
    // The highlight is read by an interaction and by whoever watches; an unwatched service without
    // the key never needs it, and the search over the board is a good share of a quiet frame.
    const bool wanted = service.is_watched() || service.input().has(ManagerInput::kInteract);
    highlight = working || !wanted ? Highlight{} : find_highlight();
    if (working) return;
    if (service.input().has(ManagerInput::kInteract)) interact();
    if (!working && service.input().has(ManagerInput::kCalm)) calm();
}

// Opposite keys cancel out, and only a real step cancels the work under way.
void ManagerControlComponent::steer() {
    const ManagerInput& in = service.input();
    sf::Vector2f direction{held(in, ManagerInput::kRight) - held(in, ManagerInput::kLeft),
                           held(in, ManagerInput::kDown) - held(in, ManagerInput::kUp)};
    if (direction.x != 0.f || direction.y != 0.f) {
        if (working) cancel_work();
        direction /= std::hypot(direction.x, direction.y);
    }
    physics->set_velocity(direction * kSpeed);
}

void ManagerControlComponent::forget_departed_calm_target() {
    if (!calm_target) return;
    for (const Service::GroupRef& ref : floor.groups) {
        if (ref.group == calm_target && calm_target->is_active()) return;
    }
    calm_target = nullptr;
    if (working && work_kind == kCalming) working = false;
}

void ManagerControlComponent::say(const std::string& text) {
    message = text;
    message_time = kMessageSeconds;
}

// ---------------------------------------------------------------------------------------------
// Reach and choice
// ---------------------------------------------------------------------------------------------

// Tables and the work stations answer through the sensors; a group, which moves, and a place no
// sensor watches are judged on the grid.
bool ManagerControlComponent::in_reach(const Task& t, const Leg& leg) const {
    return in_reach_from(tile(), t, leg);
}

bool ManagerControlComponent::in_reach_from(sf::Vector2<int> here, const Task& t,
                                            const Leg& leg) const {
    if (leg.kind == LegKind::AtTable) {
        // No sensor touched, no table in reach: the usual answer, without asking for the table.
        if (service.sensors().touching.empty()) return false;
        const Table* table = leg.table_of ? leg.table_of() : nullptr;
        return table && service.sensors().table_in_reach(table->number);
    }
    if (leg.kind == LegKind::AtGroup && t.group &&
        is_near(LevelSystem::get_grid_position(t.group->position()), here)) {
        return true;
    }
    sf::Vector2<int> place;
    if (!floor.board.leg_tile(t, leg, place)) return false;
    if (leg.kind == LegKind::AtTile) {
        bool known = false;
        const bool reached = service.sensors().tile_in_reach(place, known);
        if (known) return reached;
    }
    return is_near(place, here);
}

ManagerControlComponent::Highlight ManagerControlComponent::find_highlight() const {
    Highlight found;
    if (task) {
        const std::size_t index = static_cast<std::size_t>(task->leg);
        if (task->leg < 0 || index >= legs.size() || !in_reach(*task, legs[index])) return found;
        found.task = task;
        found.own = true;
        found.has_tile = floor.board.leg_tile(*task, legs[index], found.tile);
        return found;
    }
    const sf::Vector2f at = parent->get_position();
    const sf::Vector2<int> here = tile();
    float best = std::numeric_limits<float>::infinity();
    for (const TaskPtr& t : floor.board.tasks) {
        // Reach first: most tasks are out of it, and both tests only read.
        const std::vector<Leg>& steps = floor.board.legs(t);
        sf::Vector2<int> place;
        if (steps.empty() || !in_reach_from(here, *t, steps.front()) || !floor.board.is_valid(*t) ||
            !floor.board.leg_tile(*t, steps.front(), place)) {
            continue;
        }
        float score = distance(at, LevelSystem::get_tile_centre(place));
        if (t->worker && t->worker != this) score += kClaimedPenalty;
        if (score < best) {
            best = score;
            found.task = t;
            found.has_tile = true;
            found.tile = place;
        }
    }
    return found;
}

// A group never calmed comes first; then the one closest to walking out, with a bonus for being
// close; near-equal urgencies go to the nearer group.
GuestGroupComponent* ManagerControlComponent::find_calm_target() const {
    const sf::Vector2f at = parent->get_position();
    const sf::Vector2<int> here = tile();
    GuestGroupComponent* best = nullptr;
    float best_urgency = 0.f;
    float best_distance = 0.f;
    for (const Service::GroupRef& ref : floor.groups) {
        GuestGroupComponent* g = ref.group;
        if (!g || !g->is_active() || !g->is_waiting()) continue;
        sf::Vector2f point;
        if (!g->table || g->escort) {
            point = g->position();
            if (!is_near(LevelSystem::get_grid_position(point), here)) continue;
        } else {
            if (!service.sensors().table_in_reach(g->table->number)) continue;
            point = g->table->centre();
        }
        const float d = distance(at, point);
        const float urgency =
            1.f - std::clamp(g->patience / GuestGroupComponent::kStartPatience, 0.f, 1.f) -
            d / kUrgencyDistance * kUrgencyDistanceWeight;
        bool better = false;
        if (!best) {
            better = true;
        } else if (g->calmed != best->calmed) {
            better = !g->calmed;
        } else if (std::abs(urgency - best_urgency) <= kUrgencyTie) {
            better = d < best_distance;
        } else {
            better = urgency > best_urgency;
        }
        if (better) {
            best = g;
            best_urgency = urgency;
            best_distance = d;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Acting
// ---------------------------------------------------------------------------------------------

void ManagerControlComponent::interact() {
    if (!highlight.task) {
        say(task ? "Take them to the right place first" : "Nothing to do here");
        return;
    }
    if (!highlight.own) {
        Task& t = *highlight.task;
        if (t.worker && t.worker != this) {
            service.play_sound("refused");
            say(std::string("Refused: claimed by ") + role_name(t.worker->role()));
            return;
        }
        if (!floor.board.claim(t, *this)) {
            service.play_sound("refused");
            say(t.type == TaskType::SEAT ? "No free table that fits" : "Cannot take that task");
            return;
        }
        task = highlight.task;
        legs = floor.board.legs(task);
        service.rule_fired(*this, -1, Rule{}, *task);
        service.play_sound("claim");
    }
    start_leg();
}

void ManagerControlComponent::start_leg() {
    const std::size_t index = static_cast<std::size_t>(task->leg);
    if (task->leg < 0 || index >= legs.size()) return;
    work_elapsed = 0.f;
    work_kind = kTaskLeg;
    working = true;
    work_duration = legs[index].seconds;
}

void ManagerControlComponent::calm() {
    GuestGroupComponent* target = find_calm_target();
    if (!target) {
        say("No waiting group within reach");
        return;
    }
    if (target->calmed) {
        say("Already calmed this group once");
        return;
    }
    if (hands_full()) {
        say("Hands full: deliver first");
        return;
    }
    target->calming = true;
    calm_target = target;
    work_kind = kCalming;
    working = true;
    work_elapsed = 0.f;
    work_duration = kCalmSeconds;
}

void ManagerControlComponent::finish_work() {
    working = false;
    if (calm_target) {
        finish_calm();
    } else if (task) {
        finish_leg();
    }
}

void ManagerControlComponent::finish_calm() {
    calm_target->finish_calm(kCalmPatience);
    service.play_sound("calm");
    calms += 1;
    service.flash(calm_target->position(), "+20 patience", kCalmFlashColour, kCalmFlashSeconds,
                  kCalmFlashSize);
    calm_target = nullptr;
}

void ManagerControlComponent::finish_leg() {
    // Held here: the leg's action may make the group leave, which takes the task from us.
    const TaskPtr held_task = task;
    const std::size_t index = static_cast<std::size_t>(held_task->leg);
    if (held_task->leg >= 0 && index < legs.size() && legs[index].on_done) {
        const auto on_done = legs[index].on_done;
        finishing = true;
        on_done(*this);
        finishing = false;
    }
    if (task != held_task) {
        floor.board.complete(*held_task);
        tasks_done += 1;
        return;
    }
    held_task->leg += 1;
    if (static_cast<std::size_t>(held_task->leg) < legs.size()) {
        say(next_place_message(*held_task));
        return;
    }
    floor.board.complete(*held_task);
    task.reset();
    legs.clear();
    tasks_done += 1;
}

// Only a SEAT has a table chosen for it: the group follows the Manager there. Everything else
// is an item carried to its place.
std::string ManagerControlComponent::next_place_message(const Task& held_task) const {
    if (held_task.chosen_table) {
        return "Lead them to table " + std::to_string(held_task.chosen_table->number) +
               " and press " + key_of(Input::Interact);
    }
    const std::string place =
        held_task.type == TaskType::RESET ? "reset station" : held_task.where();
    return "Now take it to the " + place + " and press " + key_of(Input::Interact);
}

// Nothing is lost by stopping before the first leg is done; after it the Manager holds something
// (a group, a plate, dishes) and keeps the task to resume it.
void ManagerControlComponent::cancel_work() {
    if (!working) return;
    working = false;
    if (calm_target) {
        calm_target->calming = false;
        calm_target = nullptr;
    } else if (task && task->leg == 0) {
        floor.board.release(*task);
        drop_task();
    }
    say("Cancelled (you moved)");
}

void ManagerControlComponent::task_invalidated(Task& t) {
    if (task.get() != &t) return;
    drop_task();
    // A calm under way has nothing to do with the task; stopping it would leave the group
    // marked as being calmed for good.
    if (work_kind == kTaskLeg) working = false;
    carry = Carry::Nothing;
    if (!finishing) say("Task cancelled: the group has gone");
}

void ManagerControlComponent::drop_task() {
    task.reset();
    legs.clear();
}

std::shared_ptr<ManagerControlComponent> make_manager(Entity& entity, Service& service) {
    entity.set_position(
        LevelSystem::get_tile_centre(service.floor().restaurant.plan.manager_start));
    auto physics = entity.add_component<PhysicsComponent>(true);
    physics->create_circle_shape(kBodyRadius, kDensity, 0.f, 0.f);
    physics->set_filter(Physics::make_filter(kManagerCategory, kWallCategory));
    physics->set_fixed_rotation(true);
    service.sensors_.probe =
        physics->add_probe(ManagerControlComponent::kProbeRadius,
                           Physics::make_filter(kProbeCategory, kSensorCategory));
    entity.add_component<AgentTagComponent>();
    auto shape = entity.add_component<ShapeComponent>();
    shape->set_shape<sf::RectangleShape>(sf::Vector2f(kSquare, kSquare));
    shape->get_shape().setOrigin(kSquare / 2.f, kSquare / 2.f);
    shape->get_shape().setFillColor(kManagerColour);
    shape->get_shape().setOutlineColor(sf::Color::White);
    shape->get_shape().setOutlineThickness(kOutline);
    return entity.add_component<ManagerControlComponent>(service, physics.get());
}

void ManagerControlComponent::digest(StateDigest& d) const {
    d.kind(carry);
    d.i32(task ? task->id : -1);
    digest_legs(d, legs);
    d.flag(working);
    d.i32(work_kind);
    d.i32(digest_id(calm_target));
    d.f32(work_elapsed);
    d.f32(work_duration);
    d.i32(tasks_done);
    d.i32(calms);
    d.flag(finishing);
}
