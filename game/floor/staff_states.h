#pragma once

#include "engine/ai_cmps.h"

class StaffBrainComponent;

// The five states of a staff member's machine. Each holds its brain; the brain owns the data.
namespace staff_state {

class BrainState : public State {
public:
    explicit BrainState(StaffBrainComponent& brain) : brain(brain) {}

protected:
    StaffBrainComponent& brain;
};

// Looks for work every quarter second, and walks home when there is none.
class Idle : public BrainState {
public:
    using BrainState::BrainState;
    void execute(Entity*, const float& dt) override;
};

// The pause a longer rule list costs before every task.
class Thinking : public BrainState {
public:
    using BrainState::BrainState;
    void execute(Entity*, const float& dt) override;
};

class Walking : public BrainState {
public:
    using BrainState::BrainState;
    void enter(Entity*) override;
    void execute(Entity*, const float& dt) override;
};

class Working : public BrainState {
public:
    using BrainState::BrainState;
    void enter(Entity*) override;
    void execute(Entity*, const float& dt) override;
};

// The walk home, which a task turning up interrupts.
class Returning : public BrainState {
public:
    using BrainState::BrainState;
    void enter(Entity*) override;
    void execute(Entity*, const float& dt) override;
};

}  // namespace staff_state
