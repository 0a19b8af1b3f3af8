// The level turned into physics walls: as few boxes as possible, all on one static body.

#include <string>
#include <vector>

#include "engine/level_system.h"
#include "engine/log.h"
#include "engine/physics_cmp.h"
#include "game/service/level_boxes.h"
#include "game/service/service.h"

namespace {

// Reads the size and walkable tiles of the loaded level, so it must run after the level is loaded
// and the physics world is initialised; the body that carries the walls is then handed to the
// reach sensors.
constexpr float kTile = 60.f;
}  // namespace

void Service::build_static_colliders() {
    auto walls = make_entity();
    auto body = walls->add_component<PhysicsComponent>(false);
    const std::vector<LevelBox> boxes = level_boxes(
        LevelSystem::get_width(), LevelSystem::get_height(),
        [](sf::Vector2<int> tile) { return LevelSystem::is_walkable(tile); }, kTile);
    for (const LevelBox& box : boxes) body->add_box_shape(box.size, box.centre);
    // Kept because the digest's clock part includes it: two services with different numbers of
    // walls differ there.
    static_boxes_ = static_cast<int>(boxes.size());
    sensors_.build(restaurant, *body);
    Log::info("[physics] level: " + std::to_string(static_boxes_) + " static boxes on one body, " +
              std::to_string(sensors_.entries.size()) + " reach sensors");
}
