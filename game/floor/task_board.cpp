#include "game/floor/task_board.h"

// Placeholder bodies; the board is being written.

std::string Task::where() const { return "door"; }
TaskPtr TaskBoard::post(TaskType, GuestGroupComponent*, Table*) { return nullptr; }
bool TaskBoard::is_valid(const Task&) const { return false; }
std::vector<TaskPtr> TaskBoard::find_eligible(const Rule&, const Worker&) const { return {}; }
bool TaskBoard::claim(Task&, Worker&) { return false; }
void TaskBoard::release(Task&) {}
void TaskBoard::complete(Task&) {}
void TaskBoard::prune() {}
void TaskBoard::cancel_tasks_for(GuestGroupComponent&) {}
std::vector<Leg> TaskBoard::legs(const TaskPtr&) const { return {}; }
bool TaskBoard::leg_tile(const Task&, const Leg&, sf::Vector2<int>&) const { return false; }
bool TaskBoard::first_leg_tile(const Task&, sf::Vector2<int>&) const { return false; }
bool TaskBoard::contains(const Task&) const { return false; }
TaskPtr TaskBoard::find(const Task&) const { return nullptr; }
Table* task_table(const Task&) { return nullptr; }
