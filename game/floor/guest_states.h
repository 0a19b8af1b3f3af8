#pragma once

#include "engine/ai_cmps.h"

class GuestGroupComponent;

// The states of a guest group's machine. The waiting states differ only in name: the group's
// shared per-frame step reads the state name where it matters.
namespace guest_state {

class Base : public State {
public:
    explicit Base(GuestGroupComponent& group) : group(group) {}
    void execute(Entity*, const float& dt) override;

protected:
    GuestGroupComponent& group;
};

class AtDoor : public Base {
public:
    using Base::Base;
};

class Greeted : public Base {
public:
    using Base::Base;
};

// Sitting down stops the body; from here the group glides onto its table.
class Seated : public Base {
public:
    using Base::Base;
    void enter(Entity*) override;
};

class Ordered : public Base {
public:
    using Base::Base;
};

class Eating : public Base {
public:
    using Base::Base;
};

class Bill : public Base {
public:
    using Base::Base;
};

// Paid or walked out: the body stops, the group fades and its entity goes.
class Gone : public State {
public:
    explicit Gone(GuestGroupComponent& group) : group(group) {}
    void enter(Entity*) override;
    void execute(Entity*, const float& dt) override;

private:
    GuestGroupComponent& group;
};

}  // namespace guest_state
