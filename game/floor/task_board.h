#pragma once

#include <SFML/System/Vector2.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/state_digest.h"
#include "game/floor/worker.h"
#include "game/rules/actions.h"

class GuestGroupComponent;
class Floor;
struct Rule;
struct Table;
class TaskBoard;

enum class LegKind : int { AtGroup = 0, AtTable = 1, AtTile = 2 };

// One step of a task: where to go, how long to work there, what the work achieves.
struct Leg {
    LegKind kind = LegKind::AtTile;
    float seconds = 0.f;
    std::function<Table*()> table_of;
    sf::Vector2<int> tile{0, 0};
    std::function<void(Worker&)> on_done;
};

// One posted job. The board and the worker doing it share it, so a worker may keep using a task
// for the rest of a frame after the board has dropped it.
struct Task {
    Task() = default;
    // Its steps point back at it: a copy would act on the original.
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    int id = 0;
    TaskType type = TaskType::GREET;
    GuestGroupComponent* group = nullptr;  // none for RESET
    Table* table = nullptr;                // RESET only: the table to clear
    float posted_at = 0.f;
    Worker* worker = nullptr;
    int leg = 0;
    Table* chosen_table = nullptr;  // SEAT only: picked when claimed
    bool dishes_taken = false;      // RESET only
    // The board the task is on, null once it has left it.
    const TaskBoard* posted_on = nullptr;
    // Its steps, made on first use: they depend only on the kind and read the task when they run.
    mutable std::vector<Leg> steps;
    mutable bool steps_made = false;

    // "table N" or "door", for logs and the display.
    std::string where() const;
};

using TaskPtr = std::shared_ptr<Task>;

// The open and claimed tasks of one service, in posting order.
class TaskBoard {
public:
    explicit TaskBoard(Floor& floor) : floor(floor) {}
    TaskBoard(const TaskBoard&) = delete;
    TaskBoard& operator=(const TaskBoard&) = delete;
    ~TaskBoard() { clear(); }

    TaskPtr post(TaskType type, GuestGroupComponent* group, Table* table);
    bool is_valid(const Task& task) const;
    // Unclaimed, valid tasks of the rule's action that its condition accepts, oldest first.
    std::vector<TaskPtr> find_eligible(const Rule& rule, const Worker& worker) const;
    bool claim(Task& task, Worker& worker);
    // Puts a claimed task back unfinished, undoing a half-carried dish or an escort.
    void release(Task& task);
    void complete(Task& task);
    // Drops RESET tasks nobody holds whose table is clean again.
    void prune();
    void cancel_tasks_for(GuestGroupComponent& group);
    // Made once per task and kept with it; empty for a value outside the nine kinds. The steps
    // refer to the task itself, so they are used only while the task is held.
    const std::vector<Leg>& legs(const TaskPtr& task) const;
    bool leg_tile(const Task& task, const Leg& leg, sf::Vector2<int>& out) const;
    bool first_leg_tile(const Task& task, sf::Vector2<int>& out) const;
    bool contains(const Task& task) const;
    TaskPtr find(const Task& task) const;
    // Forgets every task (end of service).
    void clear();
    // Every task in posting order: its kind, who claimed it, how far along it is.
    void digest(StateDigest& d) const;

    Floor& floor;
    std::vector<TaskPtr> tasks;
    int next_id = 1;
};

// The table a task happens at: its own, else its group's, else the one chosen for seating.
Table* task_table(const Task& task);

// A digest names what a task or leg points at by its number (group id, table number, the
// claimant's role), never by address. A task's steps are made on first use, which a display may
// trigger, so only the copies a worker holds count (digest_legs).
void digest_task(StateDigest& d, const Task& task);
void digest_legs(StateDigest& d, const std::vector<Leg>& legs);
// -1 for none.
int digest_id(const GuestGroupComponent* group);
int digest_id(const Table* table);
