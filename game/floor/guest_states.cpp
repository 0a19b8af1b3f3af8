/*
 * Forwards state entries and frames to the group component; a group that is gone fades instead of
 * stepping.
 */
#include "game/floor/guest_states.h"

#include "game/floor/cmp_guest.h"

namespace guest_state {

void Base::execute(Entity*, const float& dt) { group.step(dt); }

void Seated::enter(Entity*) { group.on_seated(); }

void Gone::enter(Entity*) { group.on_seated(); }

void Gone::execute(Entity*, const float& dt) { group.fade_step(dt); }

}  // namespace guest_state
