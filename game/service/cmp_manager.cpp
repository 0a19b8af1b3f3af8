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
#include "game/service/service_scene.h"
#include "game/service/sounds.h"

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
const sf::Vector2f kBarOffset(-25.f, 27.f);
const sf::Vector2f kFillOffset(-24.f, 28.f);
constexpr float kFillWidth = 48.f;
constexpr float kFillHeight = 5.f;
const sf::Color kBarBack(17, 17, 17);
const sf::Color kBarFill(255, 238, 88);
constexpr std::size_t kCirclePoints = 30;

constexpr unsigned kLabelSize = 15;
constexpr float kLabelTop = 36.f;
constexpr float kLabelSpacing = 22.f;
constexpr float kLabelPad = 6.f;
constexpr float kLabelBackHeight = 20.f;
const sf::Color kLabelBack(40, 20, 60, 230);
// The tag that tells the player's square from the staff's, above it where the staff show their
// status: clear of the square's outline and of the labels under it.
constexpr const char* kYouText = "You";
constexpr float kYouTop = 50.f;

// Next to, or on: the tile itself and its eight neighbours.
bool is_near(sf::Vector2<int> a, sf::Vector2<int> b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)) <= 1;
}

float distance(sf::Vector2f a, sf::Vector2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

float held(const ManagerInput& input, ManagerInput::Bit bit) { return input.has(bit) ? 1.f : 0.f; }

// The key bound now, as the player reads it in the options.
std::string key_of(Input::Action action) { return Input::key_name(Input::primary_key(action)); }

}  // namespace

ManagerControlComponent::ManagerControlComponent(Entity* p, ServiceScene& scene,
                                                 PhysicsComponent* physics)
    : Component(p), scene(scene), physics(physics) {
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
    scene.sensors.check_against_grid(tile(), scene.restaurant);
    if (task && !scene.board.is_valid(*task)) {
        const TaskPtr held_task = task;
        scene.board.release(*held_task);
        task_invalidated(*held_task);
    }
    forget_departed_calm_target();
    if (working) {
        work_elapsed += dt;
        if (work_elapsed >= work_duration) finish_work();
    }
    highlight = working ? Highlight{} : find_highlight();
    if (working) return;
    if (scene.input.has(ManagerInput::kInteract)) interact();
    if (!working && scene.input.has(ManagerInput::kCalm)) calm();
}

// Opposite keys cancel out, and only a real step cancels the work under way.
void ManagerControlComponent::steer() {
    const ManagerInput& in = scene.input;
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
    for (const ServiceScene::GroupRef& ref : scene.groups) {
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
        if (scene.sensors.touching.empty()) return false;
        const Table* table = leg.table_of ? leg.table_of() : nullptr;
        return table && scene.sensors.table_in_reach(table->number);
    }
    if (leg.kind == LegKind::AtGroup && t.group &&
        is_near(LevelSystem::get_grid_position(t.group->position()), here)) {
        return true;
    }
    sf::Vector2<int> place;
    if (!scene.board.leg_tile(t, leg, place)) return false;
    if (leg.kind == LegKind::AtTile) {
        bool known = false;
        const bool reached = scene.sensors.tile_in_reach(place, known);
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
        found.has_tile = scene.board.leg_tile(*task, legs[index], found.tile);
        return found;
    }
    const sf::Vector2f at = parent->get_position();
    const sf::Vector2<int> here = tile();
    float best = std::numeric_limits<float>::infinity();
    for (const TaskPtr& t : scene.board.tasks) {
        // Reach first: most tasks are out of it, and both tests only read.
        const std::vector<Leg>& steps = scene.board.legs(t);
        sf::Vector2<int> place;
        if (steps.empty() || !in_reach_from(here, *t, steps.front()) || !scene.board.is_valid(*t) ||
            !scene.board.leg_tile(*t, steps.front(), place)) {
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
    for (const ServiceScene::GroupRef& ref : scene.groups) {
        GuestGroupComponent* g = ref.group;
        if (!g || !g->is_active() || !g->is_waiting()) continue;
        sf::Vector2f point;
        if (!g->table || g->escort) {
            point = g->position();
            if (!is_near(LevelSystem::get_grid_position(point), here)) continue;
        } else {
            if (!scene.sensors.table_in_reach(g->table->number)) continue;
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
            Sounds::play("refused");
            say(std::string("Refused: claimed by ") + role_name(t.worker->role()));
            return;
        }
        if (!scene.board.claim(t, *this)) {
            Sounds::play("refused");
            say(t.type == TaskType::SEAT ? "No free table that fits" : "Cannot take that task");
            return;
        }
        task = highlight.task;
        legs = scene.board.legs(task);
        scene.rule_fired(*this, -1, Rule{}, *task);
        Sounds::play("claim");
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
    Sounds::play("calm");
    calms += 1;
    scene.flash(calm_target->position(), "+20 patience", kCalmFlashColour, kCalmFlashSeconds,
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
        scene.board.complete(*held_task);
        tasks_done += 1;
        return;
    }
    held_task->leg += 1;
    if (static_cast<std::size_t>(held_task->leg) < legs.size()) {
        say(next_place_message(*held_task));
        return;
    }
    scene.board.complete(*held_task);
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
        scene.board.release(*task);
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

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

std::vector<std::string> ManagerControlComponent::label_lines() const {
    std::vector<std::string> lines;
    if (highlight.task) {
        const Task& t = *highlight.task;
        std::string line = key_of(Input::Interact) + ": " + action_info(t.type).label;
        if (highlight.own && t.leg > 0) line += " (deliver)";
        line += " - " + t.where();
        if (t.worker && t.worker != this)
            line += std::string(" (claimed by ") + role_name(t.worker->role()) + ")";
        lines.push_back(line);
    }
    if (!working) {
        const GuestGroupComponent* target = find_calm_target();
        // Calming is refused while the Manager holds something, so it is not offered then.
        if (target && !target->calmed && !hands_full())
            lines.push_back(key_of(Input::Calm) + ": Calm group (+20)");
    } else if (calm_target) {
        lines.emplace_back("Calming...");
    } else if (task) {
        lines.push_back(std::string(action_info(task->type).label) + "...");
    }
    if (message_time > 0.f && !message.empty()) lines.push_back(message);
    return lines;
}

void ManagerControlComponent::render() {
    if (!scene.is_drawing()) return;
    const sf::Vector2f at = parent->get_position();
    if (highlight.task && highlight.has_tile) {
        highlight_box.setPosition(LevelSystem::get_tile_centre(highlight.tile));
        Renderer::queue(&highlight_box);
    }
    draw_carried(carry, at, carried_rect, carried_circle, carried_small);
    draw_work_bar(at);
}

// Queued by the scene after every entity: the groups that gather round the Manager at the door
// would otherwise cover what E and Q would do.
void ManagerControlComponent::queue_labels() {
    if (!scene.is_drawing()) return;
    const sf::Vector2f at = parent->get_position();
    draw_you_tag(at);
    draw_labels(at);
}

void ManagerControlComponent::draw_you_tag(sf::Vector2f at) {
    if (you_text.getString().isEmpty()) {
        you_text = sf::Text(kYouText, scene.font, kLabelSize);
        you_text.setFillColor(sf::Color::White);
        you_back.setFillColor(kLabelBack);
    }
    const sf::FloatRect b = you_text.getLocalBounds();
    const float top = at.y - kYouTop;
    you_text.setPosition(at.x - b.width / 2.f - b.left, top - b.top);
    you_back.setSize({b.width + 2.f * kLabelPad, kLabelBackHeight});
    you_back.setPosition(at.x - b.width / 2.f - kLabelPad, top - 1.f);
    Renderer::queue(&you_back);
    Renderer::queue(&you_text);
}

void ManagerControlComponent::draw_work_bar(sf::Vector2f at) {
    if (!working || work_duration <= 0.f) return;
    bar_back.setPosition(at + kBarOffset);
    bar_fill.setPosition(at + kFillOffset);
    bar_fill.setSize({kFillWidth * std::min(work_elapsed / work_duration, 1.f), kFillHeight});
    Renderer::queue(&bar_back);
    Renderer::queue(&bar_fill);
}

// The lists keep their shapes between frames and only grow or shrink with the number of lines.
void ManagerControlComponent::draw_labels(sf::Vector2f at) {
    const std::vector<std::string> lines = label_lines();
    label_texts.resize(lines.size(), sf::Text("", scene.font, kLabelSize));
    label_backs.resize(lines.size(), sf::RectangleShape());
    for (std::size_t j = 0; j < lines.size(); ++j) {
        sf::Text& text = label_texts[j];
        sf::RectangleShape& back = label_backs[j];
        const float top = at.y + kLabelTop + kLabelSpacing * static_cast<float>(j);
        text.setString(sf::String::fromUtf8(lines[j].begin(), lines[j].end()));
        text.setFillColor(sf::Color::White);
        const sf::FloatRect b = text.getLocalBounds();
        text.setPosition(at.x - b.width / 2.f - b.left, top - b.top);
        back.setSize({b.width + 2.f * kLabelPad, kLabelBackHeight});
        back.setPosition(at.x - b.width / 2.f - kLabelPad, top - 1.f);
        back.setFillColor(kLabelBack);
        Renderer::queue(&back);
        Renderer::queue(&text);
    }
}

std::shared_ptr<ManagerControlComponent> make_manager(Entity& entity, ServiceScene& scene) {
    entity.set_position(LevelSystem::get_tile_centre(Layout::manager_start));
    auto physics = entity.add_component<PhysicsComponent>(true);
    physics->create_circle_shape(kBodyRadius, kDensity, 0.f, 0.f);
    physics->set_filter(Physics::make_filter(kManagerCategory, kWallCategory));
    physics->set_fixed_rotation(true);
    scene.sensors.probe = physics->add_probe(ManagerControlComponent::kProbeRadius,
                                             Physics::make_filter(kProbeCategory, kSensorCategory));
    entity.add_component<AgentTagComponent>();
    auto shape = entity.add_component<ShapeComponent>();
    shape->set_shape<sf::RectangleShape>(sf::Vector2f(kSquare, kSquare));
    shape->get_shape().setOrigin(kSquare / 2.f, kSquare / 2.f);
    shape->get_shape().setFillColor(kManagerColour);
    shape->get_shape().setOutlineColor(sf::Color::White);
    shape->get_shape().setOutlineThickness(kOutline);
    return entity.add_component<ManagerControlComponent>(scene, physics.get());
}
