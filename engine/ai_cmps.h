#pragma once

#include "engine/ecm.h"
#include "engine/state_digest.h"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class PhysicsComponent;

// ---------------------------------------------------------------------------------------------
// Steering primitives
// ---------------------------------------------------------------------------------------------

struct SteeringOutput {
    sf::Vector2f linear{0.f, 0.f};
    float angular = 0.f;
};

// Direction vectors of length at most 1; callers multiply by their own speed.
class SteeringBehaviours {
public:
    // Callables of (target a, own position b).
    using Behaviour = std::function<SteeringOutput(const sf::Vector2f&, const sf::Vector2f&)>;
    static const Behaviour seek;        // unit(a - b)
    static const Behaviour flee;        // unit(b - a)
    static const Behaviour stationary;  // zero

    // Full length outside slow_radius, shrinking linearly inside it, zero within half a unit.
    static sf::Vector2f arrive(const sf::Vector2f& target, const sf::Vector2f& position,
                               float slow_radius);
    // As above, but never below min_factor, and zero from stop_radius inwards.
    static sf::Vector2f arrive(const sf::Vector2f& target, const sf::Vector2f& position,
                               float slow_radius, float min_factor, float stop_radius);
    // Push away from neighbours nearer than radius, stronger the nearer, at most length 1.
    static sf::Vector2f separation(const sf::Vector2f& position,
                                   const std::vector<sf::Vector2f>& neighbours, float radius);
    // Adds the push to the desired direction; the part of the push pointing backwards is turned
    // sideways so that a character pushed head-on steps aside rather than stopping.
    static sf::Vector2f blend(const sf::Vector2f& desired, const sf::Vector2f& push, float weight);
};

// What the steering did during one service (reset at every service start).
struct SteeringStats {
    std::uint32_t moving_frames = 0;
    std::uint32_t separation_pushes = 0;
    double push_total = 0.0;
    std::uint32_t replans = 0;
    std::uint32_t unstuck_nudges = 0;
    float longest_stall = 0.f;

    static SteeringStats& get();
    static void reset() { get() = SteeringStats{}; }
};

// ---------------------------------------------------------------------------------------------
// Agents and path following
// ---------------------------------------------------------------------------------------------

// Marks a moving character that others keep their distance from.
class AgentTagComponent : public Component {
public:
    explicit AgentTagComponent(Entity* p);
    ~AgentTagComponent() override;

    void update(const float&) override {}
    void render() override {}

    Entity* get_entity() const { return parent; }
    // Every live tag, in creation order.
    static const std::vector<AgentTagComponent*>& all() { return agent_list(); }

    // Cleared when the character should no longer be avoided (a seated group).
    bool active = true;

private:
    static std::vector<AgentTagComponent*>& agent_list();
};

// Walks a grid path: moves the entity directly, or steers its physics body when it has one.
class PathfindingComponent : public Component {
public:
    // Indices into `tuning`.
    enum Tune : std::size_t {
        kWaypointRadius = 0,
        kArrivalRadius,
        kSlowRadius,
        kMinSpeedFactor,
        kSeparationRadius,
        kSeparationWeight,
        kSeparationOff,
        kSeparationFull,
        kReplanAfter,
        kUnstuckAfter,
        kTuneCount
    };
    // Shared by every path follower; the service scene resets the separation values at load.
    static std::array<float, kTuneCount> tuning;

    PathfindingComponent(Entity* p, float speed);

    void update(const float& dt) override;
    void render() override {}

    // The first cell is where the character stands, so walking starts at the second one.
    // Returns whether there is anywhere to walk to.
    bool set_path(const std::vector<sf::Vector2<int>>& cells);
    void clear_path();
    bool is_done() const { return index >= path.size(); }
    // Searches again from the current cell to the same goal; keeps the old path on failure.
    void replan();

    void set_body(PhysicsComponent* b) { body = b; }
    const std::vector<sf::Vector2<int>>& get_path() const { return path; }
    std::size_t get_index() const { return index; }
    float get_speed() const { return speed; }
    void set_speed(float s) { speed = s; }
    // The path, the way along it and the progress watch that decides a replan.
    void digest(StateDigest& d) const;

private:
    static constexpr float kNoBest = 1e9f;
    // Getting this much closer to the waypoint counts as progress.
    static constexpr float kProgressStep = 0.5f;

    void move_directly(float dt);
    void update_body(float dt);
    bool advance_waypoint(sf::Vector2f& target, float& d, bool& last);
    bool check_progress(const sf::Vector2f& target, float d, float dt);
    sf::Vector2f separated(const sf::Vector2f& desired, const sf::Vector2f& position) const;
    // The velocity, slowed if needed so that one frame of dt does not carry the character
    // past a target d away.
    static sf::Vector2f within_reach(const sf::Vector2f& velocity, float d, float dt);
    const std::vector<sf::Vector2f>& neighbours_of(const sf::Vector2f& position) const;

    std::vector<sf::Vector2<int>> path;
    std::size_t index = 0;
    float speed;
    PhysicsComponent* body = nullptr;
    float best = kNoBest;
    float no_progress = 0.f;
    float stall = 0.f;
    // Set by a replan: the next distance only sets a new baseline and must not count as
    // progress, or a character pinned on a route that replans to itself would never be nudged.
    bool rebaseline = false;
    // Refilled by neighbours_of() each frame; kept to spare an allocation per frame.
    mutable std::vector<sf::Vector2f> neighbours;
};

// ---------------------------------------------------------------------------------------------
// Named-state machines
// ---------------------------------------------------------------------------------------------

class State {
public:
    virtual ~State() = default;
    virtual void enter(Entity*) {}
    virtual void execute(Entity*, const float& dt) = 0;
    virtual void exit(Entity*) {}
};

class StateMachineComponent : public Component {
public:
    explicit StateMachineComponent(Entity* p);

    void update(const float& dt) override;
    void render() override {}

    // Replaces a stored state of that name; a state that is current keeps running until the
    // next change_state.
    void add_state(const std::string& name, std::shared_ptr<State> state);
    void remove_state(const std::string& name);
    std::shared_ptr<State> get_state(const std::string& name) const;
    // Throws std::runtime_error("No such state: " + name) for an unknown name, changing nothing.
    // Asked for from inside a state's exit, the change is refused with a warning.
    void change_state(const std::string& name);

    const std::string& current_name() const { return current_state_name; }
    float state_time() const { return time_in_state; }
    // Counts the changes made: whoever derives something from the current name can tell when to
    // derive it again without comparing names.
    std::uint64_t change_count() const { return changes; }
    // The current state's name, its time and the changes made.
    void digest(StateDigest& d) const;

private:
    class RunningGuard;
    // Keeps a state let go of while a state runs until that run is over.
    void retire(std::shared_ptr<State> state);

    std::unordered_map<std::string, std::shared_ptr<State>> states;
    std::shared_ptr<State> current;
    std::vector<std::shared_ptr<State>> retired;
    int running_depth = 0;
    std::string current_state_name;
    float time_in_state = 0.f;
    std::uint64_t changes = 0;
    // Set while the current state's exit runs.
    bool exiting = false;
};
