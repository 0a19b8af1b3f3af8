#include "game/service/cmp_manager.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include "engine/ai_cmps.h"
#include "engine/cmp_shape.h"
#include "engine/level_system.h"
#include "engine/physics.h"
#include "engine/physics_cmp.h"
#include "game/floor/restaurant.h"
#include "game/service/service_scene.h"

namespace {

constexpr float kBodyRadius = 20.f;
constexpr float kDensity = 1.f;
constexpr std::uint64_t kManagerCategory = 2;
constexpr std::uint64_t kWallCategory = 1;
constexpr std::uint64_t kProbeCategory = 16;
constexpr std::uint64_t kSensorCategory = 8;
constexpr float kSquare = 44.f;
constexpr float kOutline = 4.f;
const sf::Color kManagerColour(142, 68, 173);

}  // namespace

ManagerControlComponent::ManagerControlComponent(Entity* p, ServiceScene& scene,
                                                 PhysicsComponent* physics)
    : Component(p), scene(scene), physics(physics) {}

// The player's control of the Manager arrives with the heads-up display; until then the Manager
// stands at its start tile and only its reach probe is live.
void ManagerControlComponent::update(const float&) {}

void ManagerControlComponent::render() {}

void ManagerControlComponent::task_invalidated(Task& t) {
    if (task.get() != &t) return;
    task.reset();
    legs.clear();
    carry = Carry::Nothing;
}

std::shared_ptr<ManagerControlComponent> make_manager(Entity& entity, ServiceScene& scene) {
    entity.set_position(LevelSystem::get_tile_centre(Layout::manager_start));
    auto physics = entity.add_component<PhysicsComponent>(true);
    physics->create_circle_shape(kBodyRadius, kDensity, 0.f, 0.f);
    physics->set_filter(Physics::make_filter(kManagerCategory, kWallCategory));
    physics->set_fixed_rotation(true);
    scene.sensors.probe = physics->add_probe(ManagerControlComponent::kProbeRadius,
                                             Physics::make_filter(kProbeCategory, kSensorCategory));
    entity.add_component<AgentTagComponent>();
    auto shape = entity.add_component<ShapeComponent>();
    shape->set_shape<sf::RectangleShape>(sf::Vector2f(kSquare, kSquare));
    shape->get_shape().setOrigin(kSquare / 2.f, kSquare / 2.f);
    shape->get_shape().setFillColor(kManagerColour);
    shape->get_shape().setOutlineColor(sf::Color::White);
    shape->get_shape().setOutlineThickness(kOutline);
    return entity.add_component<ManagerControlComponent>(scene, physics.get());
}
