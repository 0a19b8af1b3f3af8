#pragma once

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Vector2.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/ecm.h"
#include "game/floor/rule_account.h"
#include "game/floor/task_board.h"
#include "game/floor/worker.h"
#include "game/rules/rules.h"

class PathfindingComponent;
class Floor;
class StateMachineComponent;

namespace staff_state {
constexpr const char* kIdle = "idle";
constexpr const char* kThinking = "thinking";
constexpr const char* kWalking = "walking";
constexpr const char* kWorking = "working";
constexpr const char* kReturning = "returning";
}  // namespace staff_state

sf::Color role_colour(Role role);

// Draws what a worker carries beside it; the Manager uses it too.
void draw_carried(Carry carry, sf::Vector2f position, sf::RectangleShape& rectangle,
                  sf::CircleShape& circle, sf::CircleShape& small_circle);

// The mind of one AI staff member: walks its rule list top-down when free, takes the most urgent
// task the first fruitful rule offers, decides, walks, works each leg, and goes home when idle.
class StaffBrainComponent : public Component, public Worker {
public:
    static constexpr float kSelectEvery = 0.25f;
    static constexpr float kUnreachableCooldown = 3.f;
    static constexpr float kSpeed = 240.f;

    // One task a rule offers, with what its ranking needs.
    struct Candidate {
        TaskPtr task;
        const std::vector<Leg>* legs = nullptr;  // the task's own, kept by the board
        sf::Vector2<int> tile;
        float urgency;
        float distance;
    };
    // The patience of the task's group; a task without a group ranks behind every group task.
    static float urgency_of(const Task& task);
    // The group nearest to walking out first; then the nearer task; then the older one.
    static bool ranks_before(const Candidate& a, const Candidate& b);

    StaffBrainComponent(Entity* p, Floor& floor, Role role, const RuleSet& rules);

    void update(const float& dt) override;
    void render() override;

    Role role() const override { return role_; }
    Entity* body() const override { return parent; }
    void task_invalidated(Task& task) override;
    bool on_cooldown(const Task& task) const override;
    const RuleSet* rule_set() const override { return &rules; }

    bool select_task();
    void drop_task();
    float work_time_for(const Leg& leg) const;
    // The leg work step of the "working" state.
    void work_step(float dt);
    void set_rules(const RuleSet& set);
    std::string debug_text() const;
    // The text over the worker's head.
    std::string status_line() const;
    const std::string& state_name() const;
    // The leg of the held task under way; null without a task.
    const Leg* current_leg() const;
    // Called by make_staff once the machine and the path follower are attached.
    void add_states();
    // The worker's mind and walk: state, timers, task and legs, route, cooldowns, what it
    // carries, the counts of rules fired. The account kept for the inspect panel stays out.
    void digest(StateDigest& d) const;

    Floor& floor;
    Role role_;
    RuleSet rules;
    sf::Vector2<int> home;
    StateMachineComponent* machine = nullptr;
    PathfindingComponent* pathing = nullptr;
    TaskPtr task;
    std::vector<Leg> legs;
    int rule_index = -1;
    std::string rule_label;
    std::vector<sf::Vector2<int>> route;
    std::map<int, float> cooldowns;
    float select_timer = 0.f;
    float think_elapsed = 0.f;
    float think_time = 0.f;
    float work_elapsed = 0.f;
    float work_time = 0.f;
    std::string status = "idle";
    std::map<std::string, int> fired_counts;
    // Why the last selection went as it did; read by the inspect panel, never by the selection.
    RuleAccount account;
    bool keep_account = true;
    std::map<int, int> fired_by_rule;  // by place in the list, for the rule lab

private:
    bool rule_applies(const Rule& rule) const;
    std::vector<Candidate> candidates_for(const Rule& rule);
    void take(Candidate& chosen, std::vector<sf::Vector2<int>> path, int index);
    void cool_down(const Task& t);
    RuleLine* kept_line(int index);
    void note(int index, RuleVerdict verdict, FalseReason why, float number = 0.f);
    void note_refused(int index, const Task& refused);
    void walk_to_next_leg();
    void build_drawing();
    void draw_status(sf::Vector2f at);
    void draw_progress(sf::Vector2f at);
    void draw_route(sf::Vector2f at);

    sf::Text status_text;
    sf::RectangleShape status_back;
    sf::RectangleShape bar_back;
    sf::RectangleShape bar_fill;
    sf::VertexArray route_line;
    sf::RectangleShape target_square;
    sf::RectangleShape carried_rect;
    sf::CircleShape carried_circle;
    sf::CircleShape carried_small;
    sf::CircleShape think_dot;
};

// Turns an empty entity into a staff member at its home tile and returns its brain.
StaffBrainComponent* make_staff(Entity& entity, Floor& floor, Role role, const RuleSet& rules);
