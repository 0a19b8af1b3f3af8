/*
 * Drives the Physics world and the PhysicsComponent bodies attached to entities, checking
 * stepping, collisions, sensor events, lifetimes and units. The world is shared static state:
 * initialise() must come before bodies are created, and tests that replace or end the world do so
 * through the same calls. A frame first advances the world in fixed steps, calling the step
 * listener after each, and then updates the entities so that they take over their bodies'
 * positions. Lengths and speeds are in view units, 30 to the metre, while Box2D itself works in
 * metres.
 */
#include "engine/ecm.h"
#include "engine/physics.h"
#include "engine/physics_cmp.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Feeding exactly this much time to a world with an empty accumulator runs one step, which lets
// the tests below count steps by counting frames.
constexpr float kStep = Physics::kStepSeconds;

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { Physics::initialise({0.f, 0.f}); }
    // Entities go first so that their components let go of their bodies while the world still
    // exists. Some tests have already shut the world down, so shutdown() must also accept being
    // called without one.
    void TearDown() override {
        entities.clear();
        Physics::shutdown();
    }

    // A dynamic character body of the given radius and category, colliding with walls only.
    std::shared_ptr<PhysicsComponent> character(sf::Vector2f at, float radius,
                                                std::uint64_t category) {
        // The position is set before the component is added, so that the body starts there.
        auto e = std::make_shared<Entity>();
        e->set_position(at);
        entities.push_back(e);
        auto body = e->add_component<PhysicsComponent>(true);
        body->create_circle_shape(radius, 1.f, 0.f, 0.f);
        body->set_filter(Physics::make_filter(category, 1));
        body->set_fixed_rotation(true);
        return body;
    }

    // The entity takes a slot in entities like any character, so a test that creates it first
    // finds its first character at index 1.
    std::shared_ptr<PhysicsComponent> static_body() {
        auto e = std::make_shared<Entity>();
        entities.push_back(e);
        return e->add_component<PhysicsComponent>(false);
    }

    // One frame as the game runs it: physics first, then the entities.
    void frame(float dt) {
        Physics::update(dt);
        for (auto& e : entities) e->update(dt);
    }

    std::vector<std::shared_ptr<Entity>> entities;
};

// The expected step count and leftover time hold after all of dts has been fed in, one update per
// entry.
struct StepCase {
    const char* name;
    std::vector<float> dts;
    std::uint64_t steps;
    float accumulator;
};

TEST_F(PhysicsTest, FixedStepAccumulatorTakesWholeStepsAndCapsAtFour) {
    const StepCase cases[] = {
        {"less than a step waits", {0.01f}, 0, 0.01f},
        {"two small frames make one step", {0.01f, 0.01f}, 1, 0.02f - kStep},
        {"exactly one step", {kStep}, 1, 0.f},
        // In float, 0.05 - 2/60 lands a hair under 1/60: the third step waits for the next frame.
        {"clamped frame of the loop", {0.05f}, 2, 0.05f - 2 * kStep},
        {"long frame is cut at four and the rest dropped", {0.1f}, 4, 0.f},
        {"after the cap the next frame starts clean", {0.1f, 0.01f}, 4, 0.01f},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty accumulator and a step count of zero. The listener has to be
        // set afterwards, because replacing a live world drops it.
        Physics::initialise({0.f, 0.f});
        std::uint64_t heard = 0;
        Physics::set_step_listener([&] { ++heard; });
        for (float dt : c.dts) Physics::update(dt);
        EXPECT_EQ(Physics::get_steps(), c.steps);
        EXPECT_EQ(heard, c.steps);
        EXPECT_NEAR(Physics::get_accumulator(), c.accumulator, 1e-6f);
    }
}

// A NaN or infinity added to the accumulator would never be worked off by subtracting steps. The
// final count of 1 also shows that none of the three bad values caused a step of its own.
TEST_F(PhysicsTest, BadFrameTimesDoNotStallTheWorld) {
    Physics::update(std::numeric_limits<float>::quiet_NaN());
    Physics::update(-1.f);
    Physics::update(std::numeric_limits<float>::infinity());
    EXPECT_EQ(Physics::get_accumulator(), 0.f);
    Physics::update(kStep);
    EXPECT_EQ(Physics::get_steps(), 1u);
}

TEST_F(PhysicsTest, ListenerMayReplaceItselfOrEndTheWorld) {
    int first = 0, second = 0;
    Physics::set_step_listener([&] {
        ++first;
        Physics::set_step_listener([&] { ++second; });
    });
    // Three steps are due, with a small margin so that rounding cannot lose the third. The first
    // step calls the original listener and the other two its replacement, so a change takes effect
    // within the same update.
    Physics::update(3 * kStep + 1e-4f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // More than one step is due here, so update() has to stop once the listener has ended the
    // world instead of stepping on.
    Physics::set_step_listener([] { Physics::shutdown(); });
    Physics::update(0.05f);
    EXPECT_FALSE(Physics::is_initialised());
}

TEST_F(PhysicsTest, InitialiseDropsTheOldWorldsListenerAndCounters) {
    int heard = 0;
    Physics::set_step_listener([&] { ++heard; });
    Physics::update(0.03f);
    Physics::initialise({0.f, 0.f});
    // The first 0.03 s ran one step and left about 0.013 s over. Had that been kept, this update
    // would reach 0.043 s and run two steps.
    Physics::update(0.03f);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Physics::get_steps(), 1u);

    // Without a world to replace, a listener installed beforehand stays.
    Physics::shutdown();
    Physics::set_step_listener([&] { ++heard; });
    Physics::initialise({0.f, 0.f});
    Physics::update(0.03f);
    EXPECT_EQ(heard, 2);
}

TEST_F(PhysicsTest, CharactersPassThroughEachOtherAndStopAtWalls) {
    // A corridor 300 units long with walls 20 thick at both ends.
    auto walls = static_body();
    walls->add_box_shape({20.f, 200.f}, {0.f, 100.f});
    walls->add_box_shape({20.f, 200.f}, {300.f, 100.f});
    auto staff = character({100.f, 100.f}, 18.f, 4);
    auto guest = character({200.f, 100.f}, 14.f, 4);
    auto manager = character({150.f, 100.f}, 20.f, 2);
    // 240 steps are 4 seconds, enough for 480 units at this speed, while the longest way to a wall
    // is under 180. Setting the velocity every step keeps the bodies pressed against the walls, so
    // the contact still exists when it is counted.
    for (int i = 0; i < 240; ++i) {
        staff->set_velocity({120.f, 0.f});
        guest->set_velocity({-120.f, 0.f});
        manager->set_velocity({0.f, 0.f});
        frame(kStep);
    }
    const auto x = [](const std::shared_ptr<Entity>& e) { return e->get_position().x; };
    // The walls are centred on x = 0 and x = 300 and reach 10 units inwards, so a body rests at
    // 290 or 10 less or plus its own radius: 272 for the staff and 24 for the guest.
    EXPECT_NEAR(x(entities[1]), 300.f - 10.f - 18.f, 1.f);  // crossed the guest and the Manager
    EXPECT_NEAR(x(entities[2]), 0.f + 10.f + 14.f, 1.f);
    EXPECT_NEAR(x(entities[3]), 150.f, 0.01f);
    std::array<ContactData, PhysicsComponent::kMaxContacts> contacts;
    EXPECT_EQ(staff->get_contacts(contacts), 1);
    EXPECT_EQ(manager->get_contacts(contacts), 0);
}

TEST_F(PhysicsTest, ProbeReportsSensorBeginAndEndWithUserData) {
    auto level = static_body();
    // The box is 100 wide around (300, 300), so it starts at x = 250, clear of both characters at
    // x = 100. Its filter and the probe's name each other's category; both sides must agree for an
    // overlap to be reported.
    const ShapeId sensor =
        level->add_sensor_box({100.f, 100.f}, {300.f, 300.f}, Physics::make_filter(8, 16), 7);
    auto walker = character({100.f, 300.f}, 20.f, 2);
    const ShapeId probe = walker->add_probe(1.f, Physics::make_filter(16, 8));
    auto staff = character({100.f, 300.f}, 18.f, 4);  // no probe: never seen by sensors

    std::vector<SensorEvent> begins, ends;
    // The listener copies the events after every step, so the vectors collect the whole history
    // and the sizes below are running totals.
    Physics::set_step_listener([&] {
        for (const auto& e : Physics::sensor_begin_events()) begins.push_back(e);
        for (const auto& e : Physics::sensor_end_events()) ends.push_back(e);
    });
    walker->teleport({300.f, 300.f});
    staff->teleport({300.f, 300.f});
    frame(kStep);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].sensor, sensor);
    EXPECT_EQ(begins[0].visitor, probe);
    EXPECT_EQ(Physics::get_user_data(begins[0].sensor), 7u);
    EXPECT_TRUE(ends.empty());

    // Disabling the body ends the overlap between steps; the event comes with the next step.
    walker->set_enabled(false);
    EXPECT_TRUE(ends.empty());
    frame(kStep);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].visitor, probe);

    // Destroying the body ends the overlap too; the probe's handle is no longer valid then.
    walker->set_enabled(true);
    frame(kStep);
    ASSERT_EQ(begins.size(), 2u);
    entities.erase(entities.begin() + 1);
    // The component is shared, so the body goes only when this reference is released as well as
    // the entity's.
    walker.reset();
    frame(kStep);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1].visitor, probe);
    EXPECT_FALSE(Physics::is_valid(probe));
    EXPECT_EQ(Physics::get_user_data(ends[1].sensor), 7u);
}

// 60 units per second give 1 unit per step, hence 101 after the first frame and 401 after the
// teleport to 400.
TEST_F(PhysicsTest, DisabledBodyHoldsItsEntityButTeleportStillMovesIt) {
    auto body = character({100.f, 100.f}, 18.f, 4);
    body->set_velocity({60.f, 0.f});
    frame(kStep);
    EXPECT_NEAR(entities[0]->get_position().x, 101.f, 1e-3f);
    body->set_enabled(false);
    EXPECT_FALSE(body->is_enabled());
    for (int i = 0; i < 10; ++i) frame(kStep);
    EXPECT_NEAR(entities[0]->get_position().x, 101.f, 1e-3f);

    body->teleport({400.f, 250.f});
    // No frame has run since the teleport, so the entity must have been moved by the call itself.
    EXPECT_EQ(entities[0]->get_position(), sf::Vector2f(400.f, 250.f));
    body->set_enabled(true);
    frame(kStep);
    EXPECT_NEAR(entities[0]->get_position().x, 401.f, 1e-3f);  // keeps its velocity
    EXPECT_NEAR(entities[0]->get_position().y, 250.f, 1e-3f);
}

TEST_F(PhysicsTest, ComponentsOutlivingTheirWorldAreHarmless) {
    auto old_body = character({100.f, 100.f}, 18.f, 4);
    const ShapeId old_shape = old_body->get_shape();
    Physics::initialise({0.f, 0.f});  // frees the old body with its world
    EXPECT_FALSE(Physics::is_valid(old_shape));
    EXPECT_FALSE(old_body->is_enabled());
    EXPECT_EQ(old_body->get_body(), nullptr);
    // Setters on a component whose world is gone do nothing, and the velocity reads back as zero.
    old_body->set_velocity({10.f, 0.f});
    old_body->set_filter(Physics::make_filter(4, 1));
    EXPECT_EQ(old_body->get_velocity(), sf::Vector2f(0.f, 0.f));

    auto fresh = character({50.f, 50.f}, 18.f, 4);
    Physics::shutdown();
    entities.clear();  // destroys both components after their worlds are gone
    EXPECT_FALSE(Physics::is_initialised());
}

struct MassCase {
    const char* name;
    bool dynamic;
    int shape;  // 0 circle, 1 box, 2 capsule
    // For a circle x is the radius and y is unused; for the other shapes these are the full width
    // and height.
    sf::Vector2f size;
    float mass;  // density 1, in square metres
};

// The capsule of 60 by 120 is 2 m by 4 m: its two round ends make a circle of area pi, and the
// straight part between them is 2 by 2 = 4. When the height is below the width no straight part is
// left, and the width alone sets the circle.
TEST_F(PhysicsTest, ShapesGiveTheMassOfTheirOutline) {
    const float pi = b2_pi;
    const MassCase cases[] = {
        {"circle of one metre", true, 0, {30.f, 0.f}, pi},
        {"box of two by one metres", true, 1, {60.f, 30.f}, 2.f},
        {"capsule two wide, four tall", true, 2, {60.f, 120.f}, 4.f + pi},
        {"squat capsule is a circle", true, 2, {60.f, 40.f}, pi},
        {"static body has no mass", false, 1, {60.f, 30.f}, 0.f},
    };
    for (const MassCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = std::make_shared<Entity>();
        auto body = e->add_component<PhysicsComponent>(c.dynamic);
        if (c.shape == 0) body->create_circle_shape(c.size.x, 1.f, 0.f, 0.f);
        if (c.shape == 1) body->create_box_shape(c.size, 1.f, 0.f, 0.f);
        if (c.shape == 2) body->create_capsule_shape(c.size, 1.f, 0.f, 0.f);
        EXPECT_NEAR(body->get_body()->GetMass(), c.mass, 1e-3f);
    }
}

TEST_F(PhysicsTest, VelocityAndImpulseAreInViewUnits) {
    auto body = character({0.f, 0.f}, 30.f, 4);  // one metre: mass pi
    body->set_velocity({30.f, -60.f});
    EXPECT_NEAR(body->get_body()->GetLinearVelocity().x, 1.f, 1e-6f);
    // The factors apply per axis: x halves from 30 to 15 and y drops to 0.
    body->dampen({0.5f, 0.f});
    EXPECT_NEAR(body->get_velocity().x, 15.f, 1e-4f);
    EXPECT_NEAR(body->get_velocity().y, 0.f, 1e-4f);
    body->set_velocity({0.f, 0.f});
    // An impulse changes the velocity by its amount divided by the mass: 30 pi / pi = 30, and
    // after the mass is doubled 30 pi / 2 pi = 15. The velocity is zeroed before each one so that
    // only this change is measured.
    body->impulse({30.f * b2_pi, 0.f});
    EXPECT_NEAR(body->get_velocity().x, 30.f, 1e-3f);
    body->set_mass(2.f * b2_pi);
    body->set_velocity({0.f, 0.f});
    body->impulse({30.f * b2_pi, 0.f});
    EXPECT_NEAR(body->get_velocity().x, 15.f, 1e-3f);
}

}  // namespace
