#include "game/floor/staff_states.h"

#include "engine/astar.h"
#include "game/floor/cmp_staff.h"
#include "game/floor/floor.h"

namespace staff_state {

namespace {

// True once per quarter second of the brain's select timer, which then starts again.
bool select_due(StaffBrainComponent& brain) {
    if (brain.select_timer < StaffBrainComponent::kSelectEvery) return false;
    brain.select_timer = 0.f;
    return true;
}

}  // namespace

void Idle::execute(Entity*, const float&) {
    if (!select_due(brain) || brain.select_task()) return;
    brain.status = "idle";
    if (brain.tile() == brain.home) return;
    brain.status = "no rule matches: to station";
    auto path = a_star::path_find(brain.tile(), brain.home);
    if (path.empty()) return;
    brain.route = std::move(path);
    brain.machine->change_state(kReturning);
}

void Thinking::execute(Entity*, const float& dt) {
    brain.think_elapsed += dt;
    brain.floor.events().add_thinking_time(dt);
    if (brain.think_elapsed >= brain.think_time) brain.machine->change_state(kWalking);
}

void Walking::enter(Entity*) { brain.pathing->set_path(brain.route); }

void Walking::execute(Entity*, const float&) {
    if (brain.task && brain.pathing->is_done()) brain.machine->change_state(kWorking);
}

void Working::enter(Entity*) {
    brain.work_elapsed = 0.f;
    brain.work_time = brain.current_leg() ? brain.work_time_for(*brain.current_leg()) : 0.f;
}

void Working::execute(Entity*, const float& dt) { brain.work_step(dt); }

void Returning::enter(Entity*) { brain.pathing->set_path(brain.route); }

// A task found on the way has already changed the state and cleared the path, so the arrival
// check must not run after it.
void Returning::execute(Entity*, const float&) {
    if (select_due(brain) && brain.select_task()) return;
    if (brain.pathing->is_done()) brain.machine->change_state(kIdle);
}

}  // namespace staff_state
