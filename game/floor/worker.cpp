/*
 * Derives a worker's tile from its body's position on each call.
 */
#include "game/floor/worker.h"

#include "engine/ecm.h"
#include "engine/level_system.h"

// Requires body() to be non-null.
sf::Vector2<int> Worker::tile() const {
    return LevelSystem::get_grid_position(body()->get_position());
}
