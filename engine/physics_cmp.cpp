#include "engine/physics_cmp.h"

#include "engine/log.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRadiansToDegrees = 180.f / 3.1415927f;
// Below this half-length (metres) a capsule is just a circle: a box of no height is degenerate.
constexpr float kMinCapsuleHalfSegment = 0.001f;

b2Filter to_b2_filter(const CollisionFilter& filter) {
    b2Filter out;
    out.categoryBits = static_cast<uint16>(filter.category_bits & 0xFFFFu);
    out.maskBits = static_cast<uint16>(filter.mask_bits & 0xFFFFu);
    out.groupIndex = static_cast<int16>(filter.group_index);
    return out;
}

b2FixtureDef fixture_def(const b2Shape* shape, float density, float friction, float restitution) {
    b2FixtureDef def;
    def.shape = shape;
    def.density = density;
    def.friction = friction;
    def.restitution = restitution;
    return def;
}

b2PolygonShape box_of(const sf::Vector2f& size, const sf::Vector2f& offset) {
    b2PolygonShape box;
    const b2Vec2 half = Physics::sv2_to_bv2(size * 0.5f);
    box.SetAsBox(half.x, half.y, Physics::sv2_to_bv2(offset), 0.f);
    return box;
}

b2CircleShape circle_of(float radius, const b2Vec2& centre) {
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p = centre;
    return circle;
}

}  // namespace

PhysicsComponent::PhysicsComponent(Entity* p, bool dyn) : Component(p), dynamic(dyn) {
    b2World* w = Physics::get_world();
    if (!w) {
        // Every later call skips a missing body, so the entity simply stands still.
        Log::error("[physics] a body was requested without a physics world");
        return;
    }
    b2BodyDef def;
    def.type = dynamic ? b2_dynamicBody : b2_staticBody;
    def.position = Physics::sv2_to_bv2(parent->get_position());
    body = w->CreateBody(&def);
    world = Physics::get_world_id();
}

PhysicsComponent::~PhysicsComponent() {
    b2Body* b = get_body();
    if (!b) return;
    // The shapes are forgotten only after the body is gone: destroying it ends its sensor
    // overlaps, and those end events still need to know the shapes.
    const auto shapes = Physics::shapes_of(b);
    Physics::get_world()->DestroyBody(b);
    Physics::forget_shapes(shapes);
}

b2Body* PhysicsComponent::get_body() const {
    return (body && world != 0 && world == Physics::get_world_id()) ? body : nullptr;
}

void PhysicsComponent::digest(StateDigest& d) const {
    d.flag(dynamic);
    const b2Body* b = get_body();
    d.flag(b != nullptr);
    if (!b) return;
    // The world's own units, unconverted: a conversion could round two states alike.
    d.f32(b->GetPosition().x);
    d.f32(b->GetPosition().y);
    d.f32(b->GetAngle());
    d.f32(b->GetLinearVelocity().x);
    d.f32(b->GetLinearVelocity().y);
    d.f32(b->GetAngularVelocity());
    d.flag(b->IsAwake());
    d.flag(b->IsEnabled());
}

void PhysicsComponent::update(const float&) {
    const b2Body* b = get_body();
    if (!dynamic || !b || !b->IsEnabled()) return;
    parent->set_position(Physics::bv2_to_sv2(b->GetPosition()));
    const b2Rot& q = b->GetTransform().q;
    // A body that never turns (every character) has a sine of exactly zero: its angle is that
    // zero, sign and all, as atan2 would say, without the call.
    const float radians = (q.s == 0.f && q.c > 0.f) ? q.s : std::atan2(q.s, q.c);
    parent->set_rotation(radians * kRadiansToDegrees);
}

float PhysicsComponent::density_for(float density) const { return dynamic ? density : 0.f; }

ShapeId PhysicsComponent::attach(const std::vector<b2FixtureDef>& defs, std::uintptr_t user_data,
                                 bool sensor_events) {
    b2Body* b = get_body();
    if (!b) return {};
    std::vector<b2Fixture*> fixtures;
    for (const b2FixtureDef& def : defs) fixtures.push_back(b->CreateFixture(&def));
    return Physics::register_shape(fixtures, user_data, sensor_events);
}

ShapeId PhysicsComponent::record(ShapeId id) {
    shape = id;
    return id;
}

ShapeId PhysicsComponent::create_circle_shape(float radius, float density, float friction,
                                              float restitution) {
    const b2CircleShape circle = circle_of(radius * Physics::kInvScale, b2Vec2(0.f, 0.f));
    return record(
        attach({fixture_def(&circle, density_for(density), friction, restitution)}, 0, false));
}

ShapeId PhysicsComponent::create_box_shape(const sf::Vector2f& size, float density, float friction,
                                           float restitution) {
    const b2PolygonShape box = box_of(size, {0.f, 0.f});
    return record(
        attach({fixture_def(&box, density_for(density), friction, restitution)}, 0, false));
}

ShapeId PhysicsComponent::create_capsule_shape(const sf::Vector2f& size, float density,
                                               float friction, float restitution) {
    const float r = size.x * 0.5f * Physics::kInvScale;
    const float half = (size.y * 0.5f - size.x * 0.5f) * Physics::kInvScale;
    if (half < kMinCapsuleHalfSegment)
        return create_circle_shape(size.x * 0.5f, density, friction, restitution);
    const b2CircleShape top = circle_of(r, b2Vec2(0.f, half));
    const b2CircleShape bottom = circle_of(r, b2Vec2(0.f, -half));
    b2PolygonShape middle;
    middle.SetAsBox(r, half);
    // The end circles overlap the box by half each, so one circle's area would be counted twice;
    // scaling the density keeps the capsule's mass that of the true outline.
    const float true_area = 4.f * r * half + b2_pi * r * r;
    const float summed_area = true_area + b2_pi * r * r;
    const float d = density_for(density) * true_area / summed_area;
    return record(attach({fixture_def(&top, d, friction, restitution),
                          fixture_def(&bottom, d, friction, restitution),
                          fixture_def(&middle, d, friction, restitution)},
                         0, false));
}

ShapeId PhysicsComponent::add_box_shape(const sf::Vector2f& size, const sf::Vector2f& offset) {
    const b2PolygonShape box = box_of(size, offset);
    return record(attach({fixture_def(&box, density_for(1.f), 0.f, 0.f)}, 0, false));
}

ShapeId PhysicsComponent::add_sensor_box(const sf::Vector2f& size, const sf::Vector2f& offset,
                                         const CollisionFilter& filter, std::uintptr_t user_data) {
    // Box2D wraps every polygon in a skin of b2_polygonRadius and tests overlaps against the
    // skinned outline. Solid boxes want the skin (it keeps bodies from sinking into each other),
    // but a sensor would reach that far (0.3 view units) past the size asked for, so the box is
    // made smaller by the skin and its outline is exactly the size given.
    const float skin = 2.f * b2_polygonRadius * Physics::kScale;
    const sf::Vector2f core{std::max(size.x - skin, 0.f), std::max(size.y - skin, 0.f)};
    const b2PolygonShape box = box_of(core, offset);
    b2FixtureDef def = fixture_def(&box, 0.f, 0.f, 0.f);
    def.isSensor = true;
    def.filter = to_b2_filter(filter);
    return attach({def}, user_data, true);
}

ShapeId PhysicsComponent::add_probe(float radius, const CollisionFilter& filter) {
    const b2CircleShape circle = circle_of(radius * Physics::kInvScale, b2Vec2(0.f, 0.f));
    b2FixtureDef def = fixture_def(&circle, 0.f, 0.f, 0.f);
    def.filter = to_b2_filter(filter);
    return attach({def}, 0, true);
}

template <typename Fn>
void PhysicsComponent::for_each_fixture(Fn fn) {
    if (const Physics::ShapeRecord* rec = Physics::find_record(shape)) {
        for (b2Fixture* f : rec->fixtures) fn(*f);
    }
}

void PhysicsComponent::set_filter(const CollisionFilter& filter) {
    for_each_fixture([&](b2Fixture& f) { f.SetFilterData(to_b2_filter(filter)); });
}

void PhysicsComponent::set_restitution(float restitution) {
    for_each_fixture([&](b2Fixture& f) { f.SetRestitution(restitution); });
}

void PhysicsComponent::set_friction(float friction) {
    for_each_fixture([&](b2Fixture& f) { f.SetFriction(friction); });
}

void PhysicsComponent::set_fixed_rotation(bool fixed) {
    if (b2Body* b = get_body()) b->SetFixedRotation(fixed);
}

void PhysicsComponent::set_linear_damping(float damping) {
    if (b2Body* b = get_body()) b->SetLinearDamping(damping);
}

void PhysicsComponent::set_mass(float mass) {
    b2Body* b = get_body();
    if (!b) return;
    // Box2D reports the inertia about the body origin; move it to the centre, keep it there, and
    // move it back with the new mass.
    b2MassData data;
    b->GetMassData(&data);
    const float centre_sq = b2Dot(data.center, data.center);
    const float inertia_at_centre = data.I - data.mass * centre_sq;
    data.mass = mass;
    data.I = inertia_at_centre + mass * centre_sq;
    b->SetMassData(&data);
}

void PhysicsComponent::set_velocity(const sf::Vector2f& v) {
    if (b2Body* b = get_body()) b->SetLinearVelocity(Physics::sv2_to_bv2(v));
}

sf::Vector2f PhysicsComponent::get_velocity() const {
    const b2Body* b = get_body();
    return b ? Physics::bv2_to_sv2(b->GetLinearVelocity()) : sf::Vector2f{0.f, 0.f};
}

void PhysicsComponent::impulse(const sf::Vector2f& v) {
    if (b2Body* b = get_body()) b->ApplyLinearImpulseToCenter(Physics::sv2_to_bv2(v), true);
}

void PhysicsComponent::dampen(const sf::Vector2f& factor) {
    const sf::Vector2f v = get_velocity();
    set_velocity({v.x * factor.x, v.y * factor.y});
}

void PhysicsComponent::teleport(const sf::Vector2f& position) {
    parent->set_position(position);
    b2Body* b = get_body();
    if (!b) return;
    b->SetTransform(Physics::sv2_to_bv2(position), 0.f);
    // A sleeping body would not notice the sensors at its new place until something woke it.
    if (b->IsEnabled() && dynamic) b->SetAwake(true);
}

void PhysicsComponent::set_enabled(bool enabled) {
    b2Body* b = get_body();
    if (b && b->IsEnabled() != enabled) b->SetEnabled(enabled);
}

bool PhysicsComponent::is_enabled() const {
    const b2Body* b = get_body();
    return b && b->IsEnabled();
}

int PhysicsComponent::get_contacts(std::array<ContactData, kMaxContacts>& out) const {
    b2Body* b = get_body();
    if (!b) return 0;
    int count = 0;
    for (b2ContactEdge* e = b->GetContactList(); e && count < int(kMaxContacts); e = e->next) {
        b2Contact* c = e->contact;
        // Sensor overlaps are not contacts: they push nothing and have no points.
        if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) {
            continue;
        }
        b2WorldManifold manifold;
        c->GetWorldManifold(&manifold);
        out[std::size_t(count++)] =
            ContactData{Physics::id_of(c->GetFixtureA()), Physics::id_of(c->GetFixtureB()),
                        manifold.normal, c->GetManifold()->pointCount};
    }
    return count;
}
