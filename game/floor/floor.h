#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

#include "game/floor/floor_look.h"
#include "game/floor/floor_view.h"
#include "game/floor/restaurant.h"
#include "game/floor/task_board.h"
#include "game/floor/visit.h"
#include "game/rules/actions.h"

class GuestGroupComponent;
struct Rule;

// What the staff and the guests hand on to whoever runs the floor: the queue, a visit's end, the
// kitchen's pace, the rule trace, and the flashes and sounds only a watcher would notice. The
// floor decides none of it, so a test can run the floor with a stand-in.
class FloorEvents {
public:
    virtual ~FloorEvents() = default;

    // A group left its queue spot (seated or gone); the queue behind it moves up.
    virtual void release_spot(GuestGroupComponent* group) = 0;
    // A paid visit is judged: its mood, then its tip (which may read the mood).
    virtual void judge_visit(VisitRecord& record) = 0;
    // The group's record is final and it stands in its leaving state.
    virtual void on_group_left(GuestGroupComponent& group, const std::string& reason) = 0;
    // How long the kitchen takes over an order. It may draw from the run's random source, so
    // the floor asks exactly once per order, in the order the orders are taken.
    virtual float kitchen_delay() = 0;
    virtual void record_reset_drop(Role role) = 0;
    // A worker took a task through rule `index` (-1 for the Manager's own hands).
    virtual void rule_fired(Worker& worker, int index, const Rule& rule, const Task& task) = 0;
    virtual void add_thinking_time(float seconds) = 0;

    // Only seen or heard; nothing of these reaches the simulation back.
    virtual void flash(sf::Vector2f position, const std::string& text, sf::Color colour,
                       float seconds, unsigned size) const = 0;
    virtual void play_sound(const char* id) const = 0;
    virtual void play_sound_varied(const char* id) const = 0;
};

// The part of a service its staff and guests live in: the clock, the task board, the tables and
// the groups, with the events they raise. The components hold this and nothing of the service
// around it.
class Floor {
public:
    explicit Floor(FloorEvents& events) : events_(events) {}
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    bool is_drawing() const { return look.font != nullptr; }
    // The floor at this moment, as the condition tests read it.
    FloorView floor_view() const { return {time, board, restaurant, groups}; }

    // Only a floor that may change hands out its events: raising one changes the service
    // around it (a kitchen wait draws from the random source), so a reader holding the floor
    // as const cannot.
    FloorEvents& events() { return events_; }

    FloorLook look;
    TaskBoard board{*this};
    Restaurant restaurant;
    float time = 0.f;
    std::vector<GroupRef> groups;

private:
    FloorEvents& events_;
};
