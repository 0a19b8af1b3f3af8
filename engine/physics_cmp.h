#pragma once

#include "engine/ecm.h"
#include "engine/physics.h"
#include "engine/state_digest.h"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <vector>

class b2Body;
struct b2FixtureDef;

// One body for its entity in the current physics world. A dynamic body moves and drives the
// entity's position and rotation; a static one stays put. Sizes and positions are view units.
//
// The body is held as a raw pointer tagged with the number of the world it was made in: once that
// world is gone (shutdown or re-initialise), the tag no longer matches and every operation skips
// the body, so a component that outlives its world never touches freed memory.
class PhysicsComponent : public Component {
public:
    static constexpr std::size_t kMaxContacts = 10;

    PhysicsComponent(Entity* p, bool dynamic);
    ~PhysicsComponent() override;

    void update(const float& dt) override;
    void render() override {}

    // Shapes that become the recorded shape (the one set_filter, set_friction and
    // set_restitution act on). Density only counts for a dynamic body.
    ShapeId create_circle_shape(float radius, float density, float friction, float restitution);
    ShapeId create_box_shape(const sf::Vector2f& size, float density, float friction,
                             float restitution);
    // Vertical capsule filling a box of the given size, made of two circles and a box.
    ShapeId create_capsule_shape(const sf::Vector2f& size, float density, float friction,
                                 float restitution);
    ShapeId add_box_shape(const sf::Vector2f& size, const sf::Vector2f& offset);
    // Shapes that are not recorded: a sensor box reporting overlaps (its outline, skin included,
    // is exactly `size`), and a small solid circle that sensors can see.
    ShapeId add_sensor_box(const sf::Vector2f& size, const sf::Vector2f& offset,
                           const CollisionFilter& filter, std::uintptr_t user_data);
    ShapeId add_probe(float radius, const CollisionFilter& filter);

    void set_filter(const CollisionFilter& filter);
    void set_restitution(float restitution);
    void set_friction(float friction);
    void set_fixed_rotation(bool fixed);
    void set_linear_damping(float damping);
    // Replaces the mass, keeping the rotational inertia about the centre and the centre itself.
    void set_mass(float mass);

    void set_velocity(const sf::Vector2f& v);
    sf::Vector2f get_velocity() const;
    void impulse(const sf::Vector2f& v);
    // Velocity times the factor, axis by axis.
    void dampen(const sf::Vector2f& factor);
    // Moves body and entity at once, also while the body is disabled.
    void teleport(const sf::Vector2f& position);
    void set_enabled(bool enabled);
    bool is_enabled() const;
    // Touching contacts of the body, at most kMaxContacts; returns how many were written.
    int get_contacts(std::array<ContactData, kMaxContacts>& out) const;

    bool is_dynamic() const { return dynamic; }
    ShapeId get_shape() const { return shape; }
    // The body while its world lives, else null.
    b2Body* get_body() const;
    // The body as the world holds it: where, how turned, how fast, awake and enabled.
    void digest(StateDigest& d) const;

private:
    ShapeId attach(const std::vector<b2FixtureDef>& defs, std::uintptr_t user_data,
                   bool sensor_events);
    ShapeId record(ShapeId id);
    float density_for(float density) const;
    template <typename Fn>
    void for_each_fixture(Fn fn);

    b2Body* body = nullptr;
    std::uint32_t world = 0;
    ShapeId shape;
    bool dynamic;
};
