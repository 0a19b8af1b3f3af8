#pragma once

#include <SFML/System/Vector2.hpp>

#include "game/rules/actions.h"

class Entity;
struct RuleSet;
struct Task;

// What a worker has in hand.
enum class Carry : int { Nothing = 0, Drinks = 1, Food = 2, Dishes = 3 };

// Anything that takes tasks from the board: the four staff brains and the Manager.
class Worker {
public:
    virtual ~Worker() = default;
    virtual Role role() const = 0;
    virtual Entity* body() const = 0;
    // The board tells the holder of a task that the task is gone (its group left).
    virtual void task_invalidated(Task& task) = 0;
    virtual bool on_cooldown(const Task&) const { return false; }
    // None for the Manager, who has no rules.
    virtual const RuleSet* rule_set() const { return nullptr; }

    // The grid tile under the body.
    sf::Vector2<int> tile() const;

    Carry carry = Carry::Nothing;
};
