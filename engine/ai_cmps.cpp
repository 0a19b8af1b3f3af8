#include "engine/ai_cmps.h"

#include "engine/astar.h"
#include "engine/level_system.h"
#include "engine/log.h"
#include "engine/physics_cmp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Below half a unit a character is on its target; arrive gives no direction any more.
constexpr float kArriveDeadZone = 0.5f;
// Characters standing on the same spot still need some direction to part in.
constexpr float kMinSeparationDistance = 0.01f;
const sf::Vector2f kCoincidentPush{100.f, 0.f};

float length(const sf::Vector2f& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

sf::Vector2f unit(const sf::Vector2f& v) {
    const float l = length(v);
    return l > 0.f ? v / l : sf::Vector2f{0.f, 0.f};
}

float dot(const sf::Vector2f& a, const sf::Vector2f& b) { return a.x * b.x + a.y * b.y; }

// Raises a flag for one scope, lowering it again however the scope is left.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Steering primitives
// ---------------------------------------------------------------------------------------------

const SteeringBehaviours::Behaviour SteeringBehaviours::seek = [](const sf::Vector2f& a,
                                                                  const sf::Vector2f& b) {
    return SteeringOutput{unit(a - b), 0.f};
};
const SteeringBehaviours::Behaviour SteeringBehaviours::flee = [](const sf::Vector2f& a,
                                                                  const sf::Vector2f& b) {
    return SteeringOutput{unit(b - a), 0.f};
};
const SteeringBehaviours::Behaviour SteeringBehaviours::stationary =
    [](const sf::Vector2f&, const sf::Vector2f&) { return SteeringOutput{}; };

sf::Vector2f SteeringBehaviours::arrive(const sf::Vector2f& target, const sf::Vector2f& position,
                                        float slow_radius) {
    const sf::Vector2f d = target - position;
    const float dist = length(d);
    if (dist < kArriveDeadZone) return {0.f, 0.f};
    const float factor = (slow_radius > 0.f && dist < slow_radius) ? dist / slow_radius : 1.f;
    return d / dist * factor;
}

sf::Vector2f SteeringBehaviours::arrive(const sf::Vector2f& target, const sf::Vector2f& position,
                                        float slow_radius, float min_factor, float stop_radius) {
    const sf::Vector2f d = target - position;
    const float dist = length(d);
    if (dist <= stop_radius || dist <= 0.f) return {0.f, 0.f};
    const float factor = (slow_radius > 0.f && dist < slow_radius) ? dist / slow_radius : 1.f;
    return d / dist * std::max(min_factor, factor);
}

sf::Vector2f SteeringBehaviours::separation(const sf::Vector2f& position,
                                            const std::vector<sf::Vector2f>& neighbours,
                                            float radius) {
    sf::Vector2f sum{0.f, 0.f};
    if (radius <= 0.f) return sum;
    for (const sf::Vector2f& n : neighbours) {
        const sf::Vector2f away = position - n;
        const float dist = length(away);
        if (dist >= radius) continue;
        const sf::Vector2f dir = dist < kMinSeparationDistance ? kCoincidentPush : away / dist;
        sum += dir * (1.f - std::max(dist, kMinSeparationDistance) / radius);
    }
    const float l = length(sum);
    return l > 1.f ? sum / l : sum;
}

sf::Vector2f SteeringBehaviours::blend(const sf::Vector2f& desired, const sf::Vector2f& push,
                                       float weight) {
    const float speed = length(desired);
    if (speed <= 0.f || weight <= 0.f) return desired;
    const sf::Vector2f u = desired / speed;
    const float along = dot(push, u);
    sf::Vector2f turned = push;
    if (along < 0.f) {
        // Drop the backward part and add it back rotated a quarter turn: the push keeps its
        // strength but can only slow a character by steering it round the obstacle.
        const sf::Vector2f side = push - u * along;
        turned = {side.x + u.y * along, side.y - u.x * along};
    }
    return desired + turned * (weight * speed);
}

SteeringStats& SteeringStats::get() {
    static SteeringStats stats;
    return stats;
}

// ---------------------------------------------------------------------------------------------
// Agents
// ---------------------------------------------------------------------------------------------

std::vector<AgentTagComponent*>& AgentTagComponent::agent_list() {
    static std::vector<AgentTagComponent*> list;
    return list;
}

AgentTagComponent::AgentTagComponent(Entity* p) : Component(p) { agent_list().push_back(this); }

AgentTagComponent::~AgentTagComponent() {
    auto& list = agent_list();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// ---------------------------------------------------------------------------------------------
// Path following
// ---------------------------------------------------------------------------------------------

std::array<float, PathfindingComponent::kTuneCount> PathfindingComponent::tuning = {
    15.f, 2.f, 12.f, 0.5f, 42.f, 0.6f, 30.f, 60.f, 1.f, 3.f};

PathfindingComponent::PathfindingComponent(Entity* p, float s) : Component(p), speed(s) {}

void PathfindingComponent::digest(StateDigest& d) const {
    d.count(path.size());
    for (const sf::Vector2<int>& cell : path) d.tile(cell);
    d.count(index);
    d.f32(speed);
    d.f32(best);
    d.f32(no_progress);
    d.f32(stall);
    d.flag(rebaseline);
}

bool PathfindingComponent::set_path(const std::vector<sf::Vector2<int>>& cells) {
    path = cells;
    index = path.size() > 1 ? 1 : 0;
    best = kNoBest;
    no_progress = 0.f;
    // A new route is not a replan: its first distance is progress and restarts the stall clock.
    rebaseline = false;
    return path.size() > 1;
}

void PathfindingComponent::clear_path() {
    path.clear();
    index = 0;
}

void PathfindingComponent::replan() {
    if (path.empty()) return;
    ++SteeringStats::get().replans;
    const sf::Vector2<int> from = LevelSystem::get_grid_position(parent->get_position());
    auto fresh = a_star::path_find(from, path.back());
    if (fresh.empty()) return;
    path = std::move(fresh);
    index = path.size() > 1 ? 1 : 0;
    best = kNoBest;
    rebaseline = true;
}

void PathfindingComponent::update(const float& dt) {
    if (body) {
        update_body(dt);
    } else {
        move_directly(dt);
    }
}

void PathfindingComponent::move_directly(float dt) {
    sf::Vector2f pos = parent->get_position();
    float budget = dt * speed;
    while (budget > 0.f && index < path.size()) {
        const sf::Vector2f target = LevelSystem::get_tile_centre(path[index]);
        const float d = length(target - pos);
        if (d > budget) {
            pos += (target - pos) / d * budget;
            break;
        }
        pos = target;
        ++index;
        budget -= d;
    }
    parent->set_position(pos);
}

// Skips waypoints already close enough. Returns false when the walk ended this frame.
bool PathfindingComponent::advance_waypoint(sf::Vector2f& target, float& d, bool& last) {
    const sf::Vector2f position = parent->get_position();
    while (true) {
        target = LevelSystem::get_tile_centre(path[index]);
        d = length(target - position);
        last = index + 1 == path.size();
        if (last) {
            if (d > tuning[kArrivalRadius]) return true;
            index = path.size();
            return false;
        }
        if (d >= tuning[kWaypointRadius]) return true;
        ++index;
        best = kNoBest;
        rebaseline = false;  // reaching a waypoint is progress, whatever came before
    }
}

// Returns false when the frame was spent on a replan or an unstuck move.
bool PathfindingComponent::check_progress(const sf::Vector2f& target, float d, float dt) {
    if (d < best - kProgressStep) {
        best = d;
        no_progress = 0.f;
        if (!rebaseline) stall = 0.f;
        rebaseline = false;
        return true;
    }
    SteeringStats& stats = SteeringStats::get();
    no_progress += dt;
    stall += dt;
    stats.longest_stall = std::max(stats.longest_stall, stall);
    if (stall > tuning[kUnstuckAfter]) {
        // Last resort for a body wedged on a corner: replanning gives the same route again.
        body->teleport(target);
        no_progress = 0.f;
        stall = 0.f;
        ++stats.unstuck_nudges;
        return false;
    }
    if (no_progress > tuning[kReplanAfter]) {
        replan();
        no_progress = 0.f;
        return false;
    }
    return true;
}

void PathfindingComponent::update_body(float dt) {
    if (is_done()) {
        body->set_velocity({0.f, 0.f});
        return;
    }
    sf::Vector2f target;
    float d = 0.f;
    bool last = false;
    if (!advance_waypoint(target, d, last)) {
        body->set_velocity({0.f, 0.f});
        return;
    }
    if (!check_progress(target, d, dt)) return;
    const sf::Vector2f position = parent->get_position();
    const sf::Vector2f desired =
        last ? SteeringBehaviours::arrive(target, position, tuning[kSlowRadius],
                                          tuning[kMinSpeedFactor], tuning[kArrivalRadius])
             : SteeringBehaviours::seek(target, position).linear;
    ++SteeringStats::get().moving_frames;
    // Separation changes only the direction, never the speed the path asks for.
    const sf::Vector2f velocity = unit(separated(desired, position)) * length(desired) * speed;
    body->set_velocity(within_reach(velocity, d, dt));
}

// The velocity holds until the next update, about one frame of the same length away. At 60 frames
// a second no speed the path asks for covers the distance to the target in a frame, but at 20 half
// speed covers 6 units against an arrival radius of 2: a character 2 to 4 units short would land
// as far past, turn, overshoot again and never arrive. Slowing to land on the target instead
// never happens at 60 frames a second, so there every walk is exactly what it was.
sf::Vector2f PathfindingComponent::within_reach(const sf::Vector2f& velocity, float d, float dt) {
    if (dt <= 0.f) return velocity;
    const float v = length(velocity);
    if (v * dt <= d) return velocity;
    return velocity / v * (d / dt);
}

sf::Vector2f PathfindingComponent::separated(const sf::Vector2f& desired,
                                             const sf::Vector2f& position) const {
    // Fades out near the destination so characters can stand close together when they arrive.
    const float to_goal = length(LevelSystem::get_tile_centre(path.back()) - position);
    const float off = tuning[kSeparationOff];
    const float full = tuning[kSeparationFull];
    const float f = full > off ? std::clamp((to_goal - off) / (full - off), 0.f, 1.f)
                               : (to_goal >= full ? 1.f : 0.f);
    if (f <= 0.f) return desired;
    const sf::Vector2f push = SteeringBehaviours::separation(position, neighbours_of(position),
                                                             tuning[kSeparationRadius]);
    if (push.x == 0.f && push.y == 0.f) return desired;
    SteeringStats& stats = SteeringStats::get();
    ++stats.separation_pushes;
    stats.push_total += length(push);
    return SteeringBehaviours::blend(desired, push, tuning[kSeparationWeight] * f);
}

const std::vector<sf::Vector2f>& PathfindingComponent::neighbours_of(
    const sf::Vector2f& position) const {
    std::vector<sf::Vector2f>& out = neighbours;
    out.clear();
    const float r = tuning[kSeparationRadius];
    for (const AgentTagComponent* agent : AgentTagComponent::all()) {
        if (!agent->active || agent->get_entity() == parent) continue;
        const sf::Vector2f p = agent->get_entity()->get_position();
        if (std::abs(p.x - position.x) < r && std::abs(p.y - position.y) < r) out.push_back(p);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Named-state machines
// ---------------------------------------------------------------------------------------------

StateMachineComponent::StateMachineComponent(Entity* p) : Component(p) {}

void StateMachineComponent::digest(StateDigest& d) const {
    d.text(current_state_name);
    d.f32(time_in_state);
    d.u64(changes);
}

// A state that changes, replaces or removes itself must survive its own execute. Rather than
// holding a counted copy of the running state every frame, whatever lets go of a state while
// one runs hands it to `retired`, emptied once the outermost execute has returned.
class StateMachineComponent::RunningGuard {
public:
    explicit RunningGuard(StateMachineComponent& machine) : machine_(machine) {
        ++machine_.running_depth;
    }
    ~RunningGuard() {
        if (--machine_.running_depth == 0) machine_.retired.clear();
    }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

private:
    StateMachineComponent& machine_;
};

void StateMachineComponent::update(const float& dt) {
    time_in_state += dt;
    if (!current) return;
    const RunningGuard guard(*this);
    current->execute(parent, dt);
}

void StateMachineComponent::retire(std::shared_ptr<State> state) {
    if (running_depth > 0 && state) retired.push_back(std::move(state));
}

void StateMachineComponent::add_state(const std::string& name, std::shared_ptr<State> state) {
    std::shared_ptr<State>& slot = states[name];
    retire(std::move(slot));
    slot = std::move(state);
}

void StateMachineComponent::remove_state(const std::string& name) {
    const auto it = states.find(name);
    if (it == states.end()) return;
    retire(std::move(it->second));
    states.erase(it);
}

std::shared_ptr<State> StateMachineComponent::get_state(const std::string& name) const {
    const auto it = states.find(name);
    return it == states.end() ? nullptr : it->second;
}

// A change asked for from inside an exit is refused rather than deferred. Run at once it would
// exit the same state again, whose exit asks again, without end. Deferred until the change under
// way is done, it would overrule the caller's choice a moment after it was entered, and a pair of
// exits that each ask for the other (or one asking for its own state) would loop as surely, only
// without a stack to run out of. An exit is the state being left, not a place to decide where to
// go: that decision belongs to whoever called change_state.
void StateMachineComponent::change_state(const std::string& name) {
    if (exiting) {
        Log::warn("State machine: change to \"" + name + "\" asked while leaving \"" +
                  current_state_name + "\" was ignored");
        return;
    }
    const auto it = states.find(name);
    if (it == states.end() || !it->second) throw std::runtime_error("No such state: " + name);
    const std::shared_ptr<State> next = it->second;
    // The old state may drop the machine's last reference to itself in its exit.
    if (const std::shared_ptr<State> old = current) {
        const ScopedFlag guard(exiting);
        old->exit(parent);
    }
    retire(std::move(current));
    current = next;
    current_state_name = name;
    ++changes;
    time_in_state = 0.f;
    next->enter(parent);
}
