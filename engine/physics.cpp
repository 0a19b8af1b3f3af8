#include "engine/physics.h"

bool Physics::is_initialised() { return false; }
void Physics::update(const double&) {}
