/*
 * Gives a staff member its decisions: it goes down a rule list, claims a task from the shared
 * board and carries it through its legs until it is completed or released. select_task() ranks
 * what a rule offers, take() stores the choice and starts the state machine, and work_step() ends
 * a leg and either sends the worker to the next or completes the task. The task object is shared
 * with the board, so its leg index is progress both can see. The machine and the path follower
 * must be attached before a task is taken or dropped, since both steps use them unchecked;
 * make_staff() sees to that order.
 */
#include "game/floor/cmp_staff.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/ai_cmps.h"
#include "engine/astar.h"
#include "engine/cmp_shape.h"
#include "engine/flow_field.h"
#include "engine/level_system.h"
#include "engine/physics.h"
#include "engine/physics_cmp.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/floor.h"
#include "game/floor/restaurant.h"
#include "game/floor/staff_states.h"

namespace {

// Above the most patience a group can have.
constexpr float kNoGroupUrgency = 101.f;
// The remainder is 0 to 99, so the timer starts between 0 and 0.2475 s; 37 gives 0.0925 s.
constexpr int kRandomSpread = 100;

constexpr float kBodyRadius = 18.f;
constexpr float kBodyDensity = 1.f;
constexpr std::uint64_t kStaffCategory = 4;
constexpr std::uint64_t kWallCategory = 1;
constexpr float kSquare = 40.f;
constexpr float kSquareOutline = 2.f;
const sf::Color kSquareEdge(27, 27, 27);

// Fixed rotation keeps contacts from turning the body. The caller gets a bare pointer and does not
// own the component.
PhysicsComponent* add_staff_body(Entity& entity) {
    auto physics = entity.add_component<PhysicsComponent>(true);
    physics->create_circle_shape(kBodyRadius, kBodyDensity, 0.f, 0.f);
    physics->set_filter(Physics::make_filter(kStaffCategory, kWallCategory));
    physics->set_fixed_rotation(true);
    return physics.get();
}

// The agent tag puts the worker in the list that guest groups read in neighbour_positions(), so
// they steer apart from it unless it is their escort. The origin is the square's middle, so the
// shape is centred on its position.
void add_staff_shape(Entity& entity, Role role) {
    entity.add_component<AgentTagComponent>();
    auto shape = entity.add_component<ShapeComponent>();
    shape->set_shape<sf::RectangleShape>(sf::Vector2f(kSquare, kSquare));
    shape->get_shape().setOrigin(kSquare / 2.f, kSquare / 2.f);
    shape->get_shape().setFillColor(role_colour(role));
    shape->get_shape().setOutlineColor(kSquareEdge);
    shape->get_shape().setOutlineThickness(kSquareOutline);
}

}  // namespace

StaffBrainComponent::StaffBrainComponent(Entity* p, Floor& floor, Role role, const RuleSet& set)
    : Component(p),
      floor(floor),
      role_(role),
      rules(set),
      home(floor.restaurant.plan.home(role)),
      // Spread over one selection period so the four staff do not all decide on the same frame.
      select_timer(static_cast<float>(std::rand() % kRandomSpread) /
                   static_cast<float>(kRandomSpread) * kSelectEvery) {
    // The copied set may carry another role; the worker's own wins, as in set_rules().
    rules.role = role;
    build_drawing();
}

float StaffBrainComponent::urgency_of(const Task& t) {
    return t.group ? t.group->patience : kNoGroupUrgency;
}

// A tie on distance goes to the older task so that no task waits forever behind newer equals.
bool StaffBrainComponent::ranks_before(const Candidate& a, const Candidate& b) {
    // A smaller value ranks first: patience 20 at distance 9 beats patience 35 at distance 2.
    // Distance counts only when the urgencies are exactly equal.
    if (a.urgency != b.urgency) return a.urgency < b.urgency;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.task->id < b.task->id;
}

// Only advances the selection timer; it does not select. A task that is no longer valid is
// released first, because drop_task() clears the pointer the release needs.
void StaffBrainComponent::update(const float& dt) {
    select_timer += dt;
    if (task && !floor.board.is_valid(*task)) {
        floor.board.release(*task);
        drop_task();
    }
}

// Compares identity, so news about a task this worker does not hold is ignored. Nothing is
// released to the board here.
void StaffBrainComponent::task_invalidated(Task& t) {
    if (task.get() == &t) drop_task();
}

// Expired entries are left in place; they simply stop counting.
bool StaffBrainComponent::on_cooldown(const Task& t) const {
    const auto it = cooldowns.find(t.id);
    return it != cooldowns.end() && it->second > floor.time;
}

void StaffBrainComponent::cool_down(const Task& t) {
    // The entry holds the end time, not a duration: cooled at 10 s, the task is free again at 13
    // s. Cooling it once more overwrites the entry and starts the wait afresh.
    cooldowns[t.id] = floor.time + kUnreachableCooldown;
}

bool StaffBrainComponent::rule_applies(const Rule& rule) const {
    if (!rule.enabled) return false;
    return !action_info(rule.action).bartender_only || role_ == Role::Bartender;
}

// The candidates of one rule; unreachable tasks are cooled down on the way.
std::vector<StaffBrainComponent::Candidate> StaffBrainComponent::candidates_for(const Rule& rule) {
    std::vector<Candidate> out;
    const sf::Vector2<int> from = tile();
    for (const TaskPtr& t : floor.board.find_eligible(rule, *this)) {
        const std::vector<Leg>& task_legs = floor.board.legs(t);
        sf::Vector2<int> target;
        // A task without legs, or whose first leg has no tile at present, is passed over without a
        // cooldown, so it can be considered again at the next selection.
        if (task_legs.empty() || !floor.board.leg_tile(*t, task_legs.front(), target)) continue;
        const float distance = flow_field::distance(from, target);
        // An infinite distance means no way there, and the cooldown spares the worker from asking
        // again at once.
        if (std::isinf(distance)) {
            cool_down(*t);
            continue;
        }
        // The legs are only pointed to, so a candidate is meant for use within one selection;
        // take() copies them.
        out.push_back({t, &task_legs, target, urgency_of(*t), distance});
    }
    return out;
}

// The list order is the priority: a lower rule is asked only when every rule above it has no
// reachable, claimable task. Within one rule the choice goes by urgency, not by board order.
bool StaffBrainComponent::select_task() {
    // The account is a record for display. Switching it off changes no choice, only what is noted.
    if (keep_account) account.begin(floor.time, static_cast<int>(rules.rules.size()));
    for (std::size_t i = 0; i < rules.rules.size(); ++i) {
        const Rule& rule = rules.rules[i];
        const int index = static_cast<int>(i);
        if (!rule_applies(rule)) {
            note(index, RuleVerdict::Disabled,
                 rule.enabled ? FalseReason::NotForRole : FalseReason::None);
            continue;
        }
        std::vector<Candidate> found = candidates_for(rule);
        if (found.empty()) {
            if (RuleLine* line = kept_line(index)) explain_empty_rule(rule, *this, floor, *line);
            continue;
        }
        // Points into found, which must not grow or be reordered while best is in use.
        Candidate* best = &found.front();
        for (Candidate& c : found) {
            if (ranks_before(c, *best)) best = &c;
        }
        // Only the best is tried: if it cannot be reached or claimed, the next rule gets its turn.
        auto path = a_star::path_find(tile(), best->tile);
        // The path is sought before claiming, so a failure leaves no claim to undo. The cooldown
        // applies to this task alone.
        if (path.empty()) {
            cool_down(*best->task);
            note(index, RuleVerdict::Unreachable, FalseReason::None);
            continue;
        }
        if (!floor.board.claim(*best->task, *this)) {
            note_refused(index, *best->task);
            continue;
        }
        note(index, RuleVerdict::Chosen, FalseReason::None, static_cast<float>(best->task->id));
        account.chosen = keep_account ? index : -1;
        take(*best, std::move(path), index);
        return true;
    }
    return false;
}

RuleLine* StaffBrainComponent::kept_line(int index) {
    return keep_account ? account.line(index) : nullptr;
}

void StaffBrainComponent::note(int index, RuleVerdict verdict, FalseReason why, float number) {
    // With the account off there is no line, and the note is silently dropped.
    RuleLine* line = kept_line(index);
    if (!line) return;
    line->verdict = verdict;
    line->why = why;
    line->number = number;
}

// A claim fails for a seating when the last table that fitted went to someone else meanwhile.
void StaffBrainComponent::note_refused(int index, const Task& refused) {
    if (refused.type == TaskType::SEAT && refused.group) {
        note(index, RuleVerdict::ConditionFalse, FalseReason::NoTableFits,
             static_cast<float>(refused.group->size));
    } else {
        note(index, RuleVerdict::ConditionFalse, FalseReason::NoRoute);
    }
}

void StaffBrainComponent::take(Candidate& chosen, std::vector<sf::Vector2<int>> path, int index) {
    const Rule& rule = rules.rules[static_cast<std::size_t>(index)];
    // The task must be set before the legs, as the fallback asks the board for the legs of task.
    // The copy in legs stays the worker's own for the whole job.
    task = chosen.task;
    legs = chosen.legs ? *chosen.legs : floor.board.legs(task);
    rule_index = index;
    rule_label = rule.label();
    route = std::move(path);
    pathing->clear_path();
    // Thinking starts from zero, and its length depends on how many rules are enabled. A length of
    // zero skips the thinking state and goes straight to walking.
    think_elapsed = 0.f;
    think_time = decision_time(rules.enabled_count());
    status = "P" + std::to_string(index + 1) + " " + action_info(rule.action).label;
    // Counted twice on purpose of use: rules with the same label share one count here, while
    // fired_by_rule keeps them apart by their place in the list.
    fired_counts[rule_label] += 1;
    fired_by_rule[index] += 1;
    floor.events().rule_fired(*this, index, rule, *task);
    // Changing state comes last, so the new state finds the task, legs, route and times already
    // set.
    machine->change_state(think_time > 0.f ? staff_state::kThinking : staff_state::kWalking);
}

// Does not tell the board anything: a caller that still holds a claim must release or complete the
// task itself. The route and rule_label keep their last values.
void StaffBrainComponent::drop_task() {
    task.reset();
    carry = Carry::Nothing;
    legs.clear();
    pathing->clear_path();
    rule_index = -1;
    machine->change_state(staff_state::kIdle);
}

const Leg* StaffBrainComponent::current_leg() const {
    // The leg index can equal the number of legs once the last is done, so it is checked against
    // both ends.
    if (!task || task->leg < 0 || static_cast<std::size_t>(task->leg) >= legs.size())
        return nullptr;
    return &legs[static_cast<std::size_t>(task->leg)];
}

float StaffBrainComponent::work_time_for(const Leg& leg) const {
    // The multiplier depends on the task's type and this worker's role: a 4 s leg with a factor of
    // 1.5 takes 6 s.
    return task ? leg.seconds * cross_role_mul(task->type, role_) : leg.seconds;
}

void StaffBrainComponent::work_step(float dt) {
    if (!task) return;
    work_elapsed += dt;
    if (work_elapsed < work_time) return;
    // Held here: the leg's action may make the group leave, which drops the task from the brain.
    const TaskPtr held = task;
    if (const Leg* leg = current_leg(); leg && leg->on_done) {
        // A copy: dropping the task inside the action clears `legs`, and with it this function.
        const auto on_done = leg->on_done;
        on_done(*this);
    }
    // The action has already dropped the task, so legs may be empty and must not be read; the held
    // pointer still lets the board mark the task complete.
    if (task != held) {
        floor.board.complete(*held);
        return;
    }
    held->leg += 1;
    // With two legs, finishing leg 0 makes the index 1 and the worker walks on; finishing leg 1
    // makes it 2, which completes the task. Completion comes before the drop here, while the
    // worker still holds the task.
    if (static_cast<std::size_t>(held->leg) >= legs.size()) {
        floor.board.complete(*held);
        drop_task();
        return;
    }
    walk_to_next_leg();
}

// A later leg whose place vanished or cannot be reached goes back to the board.
void StaffBrainComponent::walk_to_next_leg() {
    // Needs a held task with a valid leg index, because current_leg() is dereferenced unchecked;
    // work_step() has tested both.
    sf::Vector2<int> target;
    if (floor.board.leg_tile(*task, *current_leg(), target)) {
        auto path = a_star::path_find(tile(), target);
        if (!path.empty()) {
            route = std::move(path);
            machine->change_state(staff_state::kWalking);
            return;
        }
    }
    // Released, not completed, and before drop_task() clears the pointer.
    floor.board.release(*task);
    drop_task();
}

void StaffBrainComponent::set_rules(const RuleSet& set) {
    // A task in hand goes on under its old rule_index and label, even if that place in the new
    // list holds another rule.
    rules = set;
    rules.role = role_;
}

const std::string& StaffBrainComponent::state_name() const {
    // Static, so the returned reference stays valid even when there is no machine yet.
    static const std::string kNone;
    return machine ? machine->current_name() : kNone;
}

StaffBrainComponent* make_staff(Entity& entity, Floor& floor, Role role, const RuleSet& rules) {
    // The position is set before the body is made, so the entity is already at home when physics
    // is attached.
    entity.set_position(LevelSystem::get_tile_centre(floor.restaurant.plan.home(role)));
    auto physics = add_staff_body(entity);
    add_staff_shape(entity, role);
    auto brain = entity.add_component<StaffBrainComponent>(floor, role, rules);
    brain->machine = entity.add_component<StateMachineComponent>().get();
    auto pathing = entity.add_component<PathfindingComponent>(StaffBrainComponent::kSpeed);
    pathing->set_body(physics);
    brain->pathing = pathing.get();
    brain->add_states();
    return brain.get();
}

// The states are registered before the machine is asked to enter idle.
void StaffBrainComponent::add_states() {
    machine->add_state(staff_state::kIdle, std::make_shared<staff_state::Idle>(*this));
    machine->add_state(staff_state::kThinking, std::make_shared<staff_state::Thinking>(*this));
    machine->add_state(staff_state::kWalking, std::make_shared<staff_state::Walking>(*this));
    machine->add_state(staff_state::kWorking, std::make_shared<staff_state::Working>(*this));
    machine->add_state(staff_state::kReturning, std::make_shared<staff_state::Returning>(*this));
    machine->change_state(staff_state::kIdle);
}

// The order of the fields is part of the result, so digests are comparable only between runs that
// write them alike. A missing task is written as -1.
void StaffBrainComponent::digest(StateDigest& d) const {
    d.kind(role_);
    d.kind(carry);
    d.tile(home);
    if (machine) machine->digest(d);
    if (pathing) pathing->digest(d);
    d.i32(task ? task->id : -1);
    digest_legs(d, legs);
    d.i32(rule_index);
    d.text(rule_label);
    // The length goes in before the cells, so a route of another length cannot pass its cells off
    // as the fields that follow; the maps below do the same.
    d.count(route.size());
    for (const sf::Vector2<int>& cell : route) d.tile(cell);
    // std::map: in key order, the same in every run.
    d.count(cooldowns.size());
    for (const auto& [id, until] : cooldowns) {
        d.i32(id);
        d.f32(until);
    }
    d.f32(select_timer);
    d.f32(think_elapsed);
    d.f32(think_time);
    d.f32(work_elapsed);
    d.f32(work_time);
    d.text(status);
    d.count(fired_counts.size());
    for (const auto& [name, n] : fired_counts) {
        d.text(name);
        d.i32(n);
    }
    d.count(fired_by_rule.size());
    for (const auto& [index, n] : fired_by_rule) {
        d.i32(index);
        d.i32(n);
    }
}
