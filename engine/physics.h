#pragma once

#include <box2d/b2_math.h>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class b2Body;
class b2Fixture;
class b2World;
namespace sf {
class RenderTarget;
}

// Two shapes meet when each one's category is in the other's mask. The fields are 64 bits wide so
// callers never have to care about the library's width; the world itself keeps the low 16 bits,
// which covers every category the game uses (1 to 16).
struct CollisionFilter {
    std::uint64_t category_bits = 1;
    std::uint64_t mask_bits = ~std::uint64_t{0};
    int group_index = 0;
};

// A weak handle to a shape. Indices are never reused, and `world` names the world the shape was
// made in, so a handle kept after its shape or its whole world is gone compares and tests safely
// instead of pointing into freed memory. Index 0 is no shape.
struct ShapeId {
    std::uint64_t index = 0;
    std::uint32_t world = 0;

    bool is_null() const { return index == 0; }
    bool operator==(const ShapeId& o) const { return index == o.index && world == o.world; }
    bool operator!=(const ShapeId& o) const { return !(*this == o); }
};

// The probe (or any shape with sensor events on) `visitor` started or stopped overlapping
// the sensor shape `sensor`.
struct SensorEvent {
    ShapeId sensor;
    ShapeId visitor;

    bool operator==(const SensorEvent& o) const {
        return sensor == o.sensor && visitor == o.visitor;
    }
};

// One touching contact of a body, with the normal pointing from shape_a to shape_b.
struct ContactData {
    ShapeId shape_a;
    ShapeId shape_b;
    b2Vec2 normal{0.f, 0.f};
    int point_count = 0;
};

// The one physics world of the process, stepped at a fixed rate from the variable frame time.
// Inside the world lengths are metres; everywhere else they are view units, 30 to the metre.
class Physics {
public:
    static constexpr float kStepSeconds = 1.f / 60.f;
    // Box2D 2.4 has no sub-steps; its velocity and position iterations do the same job of
    // making one 60 Hz step accurate enough for characters sliding along walls.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    // More steps than this in one update would make a slow frame slower still, so the rest of
    // a long frame is dropped instead of being caught up.
    static constexpr int kMaxStepsPerUpdate = 4;
    static constexpr float kScale = 30.f;
    static constexpr float kInvScale = 1.f / 30.f;

    // Replaces any world (and its bodies and listener) with a fresh one.
    static void initialise(const b2Vec2& gravity);
    static void shutdown();
    static bool is_initialised();
    // Number of the current world, 0 without one; every world gets a new number.
    static std::uint32_t get_world_id() { return _world_id; }
    // Null without a world. Never keep the pointer past `shutdown` or `initialise`.
    static b2World* get_world();

    // Called after every fixed step, once the step's sensor events are available.
    static void set_step_listener(std::function<void()> listener);
    static void update(const float& dt);
    static std::uint64_t get_steps() { return _steps; }
    static float get_accumulator() { return _accumulator; }

    // Sensor overlaps that began or ended in the last fixed step, judged on the positions after
    // it; a pair appears at most once, and not at all when it ends the step as it began it.
    // Overlaps that end between steps (a body disabled or destroyed) are reported with the next
    // step.
    static const std::vector<SensorEvent>& sensor_begin_events() { return _begin_events; }
    static const std::vector<SensorEvent>& sensor_end_events() { return _end_events; }
    // The shape still exists in the current world.
    static bool is_valid(ShapeId shape);
    // The number stored with the shape, 0 when it has none or is no longer valid.
    static std::uintptr_t get_user_data(ShapeId shape);

    static CollisionFilter make_filter(std::uint64_t category, std::uint64_t mask);
    // Inline: every body is converted both ways every frame.
    static sf::Vector2f bv2_to_sv2(const b2Vec2& v) { return {v.x * kScale, v.y * kScale}; }
    static b2Vec2 sv2_to_bv2(const sf::Vector2f& v) { return {v.x * kInvScale, v.y * kInvScale}; }
    static sf::Vector2f invert_height(const sf::Vector2f& v, float height);
    // Outlines and fills every shape of the world in view units; nothing without a world.
    static void debug_draw(sf::RenderTarget& target);

private:
    friend class PhysicsComponent;
    class ContactCollector;

    // A shape may be several fixtures (a capsule is two circles and a box); they share one id.
    struct ShapeRecord {
        std::vector<b2Fixture*> fixtures;
        std::uintptr_t user_data = 0;
        bool sensor_events = false;
    };

    struct PendingEvent {
        SensorEvent event;
        bool begin = false;
    };

    static void step_once();
    static void update_contacts_after_step();
    static void settle_sensor_events();
    static ShapeId register_shape(const std::vector<b2Fixture*>& fixtures, std::uintptr_t user_data,
                                  bool sensor_events);
    static ShapeRecord* find_record(ShapeId shape);
    static ShapeId id_of(b2Fixture* fixture);
    static std::vector<std::uint64_t> shapes_of(b2Body* body);
    static void forget_shapes(const std::vector<std::uint64_t>& indices);

    static std::unique_ptr<b2World> _world;
    static std::unique_ptr<ContactCollector> _collector;
    static std::uint32_t _world_id;
    static std::uint32_t _last_world_id;
    static float _accumulator;
    static std::uint64_t _steps;
    static std::function<void()> _listener;
    static std::unordered_map<std::uint64_t, ShapeRecord> _shapes;
    static std::uint64_t _next_shape;
    static std::vector<PendingEvent> _pending;
    static std::vector<SensorEvent> _begin_events;
    static std::vector<SensorEvent> _end_events;
};
