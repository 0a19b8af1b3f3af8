#include "engine/physics.h"

#include <box2d/box2d.h>
#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

std::unique_ptr<b2World> Physics::_world;
std::unique_ptr<Physics::ContactCollector> Physics::_collector;
std::uint32_t Physics::_world_id = 0;
std::uint32_t Physics::_last_world_id = 0;
float Physics::_accumulator = 0.f;
std::uint64_t Physics::_steps = 0;
std::function<void()> Physics::_listener;
std::unordered_map<std::uint64_t, Physics::ShapeRecord> Physics::_shapes;
std::uint64_t Physics::_next_shape = 1;
std::vector<Physics::PendingEvent> Physics::_pending;
std::vector<SensorEvent> Physics::_begin_events;
std::vector<SensorEvent> Physics::_end_events;

// Box2D 2.4 reports sensor overlaps as contacts that begin and end, possibly in the middle of a
// step or while a body is being destroyed. They are turned into handles at once (the fixtures may
// be freed right after), kept in the order they happened, and handed out only after the step.
class Physics::ContactCollector : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override { collect(contact, true); }
    void EndContact(b2Contact* contact) override { collect(contact, false); }

private:
    static void collect(b2Contact* contact, bool begin) {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        // Sensors do not detect each other, and ordinary contacts are no sensor events.
        if (a->IsSensor() == b->IsSensor()) return;
        b2Fixture* sensor = a->IsSensor() ? a : b;
        b2Fixture* visitor = a->IsSensor() ? b : a;
        const ShapeRecord* record = find_record(id_of(visitor));
        if (!record || !record->sensor_events) return;
        _pending.push_back({{id_of(sensor), id_of(visitor)}, begin});
    }
};

namespace {

constexpr sf::Uint8 kPolygonFillAlpha = 40;
constexpr sf::Uint8 kPolygonOutlineAlpha = 200;
constexpr sf::Uint8 kCircleFillAlpha = 50;
constexpr sf::Uint8 kOutlineAlpha = 230;
// Negative: the outline is drawn inside the edge, so touching shapes stay distinguishable.
constexpr float kOutlineThickness = -1.5f;
constexpr std::size_t kCirclePoints = 30;

sf::Color to_colour(const b2Color& c, sf::Uint8 alpha) {
    auto byte = [](float v) { return static_cast<sf::Uint8>(std::lround(v * 255.f)); };
    return sf::Color(byte(c.r), byte(c.g), byte(c.b), alpha);
}

// Draws the world's shapes in view units onto one target; lives only for one debug_draw call.
class SfmlDebugDraw : public b2Draw {
public:
    explicit SfmlDebugDraw(sf::RenderTarget& target) : target_(target) { SetFlags(e_shapeBit); }

    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override {
        sf::ConvexShape shape(static_cast<std::size_t>(count));
        for (int32 i = 0; i < count; ++i) {
            shape.setPoint(static_cast<std::size_t>(i), Physics::bv2_to_sv2(vertices[i]));
        }
        shape.setFillColor(to_colour(color, kPolygonFillAlpha));
        shape.setOutlineColor(to_colour(color, kPolygonOutlineAlpha));
        shape.setOutlineThickness(kOutlineThickness);
        target_.draw(shape);
    }
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2&,
                         const b2Color& color) override {
        const float r = radius * Physics::kScale;
        sf::CircleShape shape(r, kCirclePoints);
        shape.setOrigin(r, r);
        shape.setPosition(Physics::bv2_to_sv2(centre));
        shape.setFillColor(to_colour(color, kCircleFillAlpha));
        shape.setOutlineColor(to_colour(color, kOutlineAlpha));
        shape.setOutlineThickness(kOutlineThickness);
        target_.draw(shape);
    }
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override {
        const sf::Color c = to_colour(color, kOutlineAlpha);
        const sf::Vertex line[] = {{Physics::bv2_to_sv2(p1), c}, {Physics::bv2_to_sv2(p2), c}};
        target_.draw(line, 2, sf::Lines);
    }
    // Only joints, bounding boxes and centres of mass use these, and none of them is switched on.
    void DrawPolygon(const b2Vec2*, int32, const b2Color&) override {}
    void DrawCircle(const b2Vec2&, float, const b2Color&) override {}
    void DrawTransform(const b2Transform&) override {}
    void DrawPoint(const b2Vec2&, float, const b2Color&) override {}

private:
    sf::RenderTarget& target_;
};

}  // namespace

void Physics::initialise(const b2Vec2& gravity) {
    // Only a world that goes takes its listener along: one installed beforehand is for the new
    // world.
    if (_world) shutdown();
    if (!_collector) _collector = std::make_unique<ContactCollector>();
    _world = std::make_unique<b2World>(gravity);
    _world->SetContactListener(_collector.get());
    _world_id = ++_last_world_id;
    _accumulator = 0.f;
    _steps = 0;
}

void Physics::shutdown() {
    _listener = nullptr;
    if (!_world) return;
    // Destroying the world frees every body and fixture; the handles recorded for them must go
    // with it, and events still waiting refer to shapes that no longer exist.
    _world->SetContactListener(nullptr);
    _world.reset();
    _world_id = 0;
    _shapes.clear();
    _pending.clear();
    _begin_events.clear();
    _end_events.clear();
}

bool Physics::is_initialised() { return _world != nullptr; }
b2World* Physics::get_world() { return _world.get(); }

void Physics::set_step_listener(std::function<void()> listener) { _listener = std::move(listener); }

void Physics::update(const float& dt) {
    // A NaN or negative frame time would poison the accumulator for the rest of the world's life.
    if (!_world || !std::isfinite(dt) || dt < 0.f) return;
    _accumulator += dt;
    if (_accumulator < kStepSeconds) return;
    int taken = 0;
    while (_accumulator >= kStepSeconds && taken < kMaxStepsPerUpdate) {
        step_once();
        ++taken;
        _accumulator -= kStepSeconds;
        if (!_world) return;  // the listener shut the world down
    }
    if (taken == kMaxStepsPerUpdate) _accumulator = 0.f;
}

void Physics::step_once() {
    _world->Step(kStepSeconds, kVelocityIterations, kPositionIterations);
    update_contacts_after_step();
    ++_steps;
    settle_sensor_events();
    // A copy, so a listener that replaces itself is not destroyed while it runs.
    if (auto listener = _listener) listener();
}

// Box2D 2.4 updates its contacts at the start of a step, before the bodies move, so the overlaps
// a step reports are those of the positions it started from: a probe walking into a sensor was
// told so one step late. Two ways out were weighed:
// - testing every sensor against every probe ourselves after the step: exact, but a second
//   overlap bookkeeping next to the world's own, which would also have to follow bodies being
//   switched off or destroyed between steps;
// - running the world's contact update once more after the step (this): the same narrow phase
//   the next step would run first, on the same positions, so contacts, manifolds and the impulses
//   carried over are exactly what the next step would compute. That step's own update then finds
//   changes only from between steps (a teleport, a body switched off or made), which it reports
//   with that step as before. The cost is one more narrow phase per step.
// The world lends its contact manager out only read-only, but the manager is no const object.
void Physics::update_contacts_after_step() {
    const_cast<b2ContactManager&>(_world->GetContactManager()).Collide();
}

// A batch can hold several events of one pair: an end when a body is switched off between steps,
// then what the update at the start of the step and the one after it found. A listener only needs
// how each pair changed over the whole step, so each pair keeps at most its last event, and none
// when it ends the step as it started it (an overlap that ended and resumed never stopped;
// listeners applying begins before ends would otherwise get it wrong).
void Physics::settle_sensor_events() {
    _begin_events.clear();
    _end_events.clear();
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        const SensorEvent& pair = _pending[i].event;
        const auto seen = [&](const PendingEvent& p) { return p.event == pair; };
        if (std::any_of(_pending.begin(), _pending.begin() + i, seen)) continue;
        const auto last = std::find_if(_pending.rbegin(), _pending.rend(), seen);
        // The first event tells the state before the step: a begin means it was not touching.
        const bool touched_before = !_pending[i].begin;
        if (last->begin == touched_before) continue;
        (last->begin ? _begin_events : _end_events).push_back(pair);
    }
    _pending.clear();
}

bool Physics::is_valid(ShapeId shape) { return find_record(shape) != nullptr; }

std::uintptr_t Physics::get_user_data(ShapeId shape) {
    const ShapeRecord* record = find_record(shape);
    return record ? record->user_data : 0;
}

CollisionFilter Physics::make_filter(std::uint64_t category, std::uint64_t mask) {
    CollisionFilter filter;
    filter.category_bits = category;
    filter.mask_bits = mask;
    return filter;
}

sf::Vector2f Physics::invert_height(const sf::Vector2f& v, float height) {
    return {v.x, height - v.y};
}

void Physics::debug_draw(sf::RenderTarget& target) {
    if (!_world) return;
    SfmlDebugDraw drawer(target);
    _world->SetDebugDraw(&drawer);
    _world->DebugDraw();
    _world->SetDebugDraw(nullptr);
}

ShapeId Physics::register_shape(const std::vector<b2Fixture*>& fixtures, std::uintptr_t user_data,
                                bool sensor_events) {
    const ShapeId id{_next_shape++, _world_id};
    for (b2Fixture* f : fixtures) f->GetUserData().pointer = static_cast<std::uintptr_t>(id.index);
    _shapes[id.index] = ShapeRecord{fixtures, user_data, sensor_events};
    return id;
}

Physics::ShapeRecord* Physics::find_record(ShapeId shape) {
    if (shape.is_null() || !_world || shape.world != _world_id) return nullptr;
    const auto it = _shapes.find(shape.index);
    return it == _shapes.end() ? nullptr : &it->second;
}

ShapeId Physics::id_of(b2Fixture* fixture) {
    return ShapeId{static_cast<std::uint64_t>(fixture->GetUserData().pointer), _world_id};
}

std::vector<std::uint64_t> Physics::shapes_of(b2Body* body) {
    std::vector<std::uint64_t> indices;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        indices.push_back(static_cast<std::uint64_t>(f->GetUserData().pointer));
    }
    return indices;
}

void Physics::forget_shapes(const std::vector<std::uint64_t>& indices) {
    for (const std::uint64_t i : indices) _shapes.erase(i);
}
