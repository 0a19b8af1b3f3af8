#pragma once

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/ecm.h"
#include "engine/state_digest.h"
#include "game/floor/task_board.h"
#include "game/floor/worker.h"

class GuestGroupComponent;
class PhysicsComponent;
class Floor;
class Service;

// The character the player steers. It takes tasks by hand and calms waiting groups.
class ManagerControlComponent : public Component, public Worker {
public:
    static constexpr float kProbeRadius = 1.f;
    static constexpr float kSpeed = 270.f;
    static constexpr float kCalmSeconds = 3.f;
    static constexpr float kCalmPatience = 20.f;
    static constexpr float kMessageSeconds = 2.5f;

    enum WorkKind : int { kTaskLeg = 0, kCalming = 1 };

    // What E would act on now.
    struct Highlight {
        TaskPtr task;
        bool own = false;
        bool has_tile = false;
        sf::Vector2<int> tile{0, 0};
    };

    ManagerControlComponent(Entity* p, Service& service, PhysicsComponent* physics);

    void update(const float& dt) override;
    // The square's highlight, what it carries and the work bar, among the entities.
    void render() override;
    // The "You" tag and the lines that say what E and Q would do, over every entity.
    void queue_labels();

    Role role() const override { return Role::Manager; }
    Entity* body() const override { return parent; }
    void task_invalidated(Task& task) override;

    void say(const std::string& text);
    bool in_reach(const Task& task, const Leg& leg) const;
    Highlight find_highlight() const;
    GuestGroupComponent* find_calm_target() const;
    void interact();
    void calm();
    void finish_work();
    void cancel_work();
    // Past the first leg the Manager holds a group, a plate or dishes.
    bool hands_full() const { return task && task->leg > 0; }
    // The lines shown under the Manager, top to bottom.
    std::vector<std::string> label_lines() const;
    // The Manager's hands and work: task, legs, calming, timers, counts. The highlight and the
    // message are what the player is shown (kept up only while watched), so they stay out.
    void digest(StateDigest& d) const;

    Service& service;
    // The same service's floor, which the Manager's hands change as the staff's do.
    Floor& floor;
    PhysicsComponent* physics;
    TaskPtr task;
    std::vector<Leg> legs;
    bool working = false;
    int work_kind = kTaskLeg;
    GuestGroupComponent* calm_target = nullptr;
    float work_elapsed = 0.f;
    float work_duration = 0.f;
    Highlight highlight;
    std::string message;
    float message_time = 0.f;
    int tasks_done = 0;
    int calms = 0;

private:
    // in_reach with the Manager's tile already known.
    bool in_reach_from(sf::Vector2<int> here, const Task& task, const Leg& leg) const;
    void steer();
    void start_leg();
    void finish_calm();
    void finish_leg();
    void drop_task();
    // A calmed group may pay and leave meanwhile; its component must not be touched after that.
    void forget_departed_calm_target();
    std::string next_place_message(const Task& held) const;
    // While the hands are full: what is held and where it goes, for as long as it is held.
    std::string carrying_line(const Task& held) const;
    void draw_work_bar(sf::Vector2f at);
    void draw_labels(sf::Vector2f at);
    void draw_you_tag(sf::Vector2f at);

    // Set while a leg's own action runs: a group that leaves because of it (a bill paid) is no
    // news to the player.
    bool finishing = false;

    sf::RectangleShape highlight_box;
    sf::RectangleShape bar_back;
    sf::RectangleShape bar_fill;
    sf::RectangleShape carried_rect;
    sf::CircleShape carried_circle;
    sf::CircleShape carried_small;
    std::vector<sf::Text> label_texts;
    std::vector<sf::RectangleShape> label_backs;
    sf::Text you_text;
    sf::RectangleShape you_back;
};

std::shared_ptr<ManagerControlComponent> make_manager(Entity& entity, Service& service);
