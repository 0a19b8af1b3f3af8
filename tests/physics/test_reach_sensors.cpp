#include "engine/ecm.h"
#include "engine/physics.h"
#include "engine/physics_cmp.h"
#include "game/floor/restaurant.h"
#include "game/service/reach_sensors.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Cell = sf::Vector2<int>;

sf::Vector2f centre_of(Cell c) { return {(c.x + 0.5f) * 60.f, (c.y + 0.5f) * 60.f}; }

// Table 1 is 2 x 1 at (5, 4)-(6, 4); table 2 is one cell at (24, 4), its ring touching the bar
// work tile's area at (26, 4).
class ReachTest : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::initialise({0.f, 0.f});
        Table one;
        one.number = 1;
        one.min_x = 5, one.max_x = 6, one.min_y = one.max_y = 4;
        Table two;
        two.number = 2;
        two.min_x = two.max_x = 24, two.min_y = two.max_y = 4;
        restaurant.tables = {one, two};

        level = std::make_shared<Entity>();
        level_body = level->add_component<PhysicsComponent>(false);
        sensors.build(restaurant, *level_body);
        manager = std::make_shared<Entity>();
        manager->set_position(centre_of({15, 11}));
        manager_body = manager->add_component<PhysicsComponent>(true);
        manager_body->create_circle_shape(20.f, 1.f, 0.f, 0.f);
        manager_body->set_filter(Physics::make_filter(2, 1));
        sensors.probe = manager_body->add_probe(1.f, Physics::make_filter(16, 8));
        Physics::set_step_listener([this] { sensors.on_step(); });
    }
    void TearDown() override {
        manager.reset();
        level_body.reset();
        level.reset();
        Physics::shutdown();
    }

    void stand_at(Cell c) {
        manager_body->teleport(centre_of(c));
        Physics::update(Physics::kStepSeconds);
        sensors.check_against_grid(c, restaurant);
    }

    Restaurant restaurant;
    ReachSensors sensors;
    std::shared_ptr<Entity> level;
    std::shared_ptr<PhysicsComponent> level_body;
    std::shared_ptr<Entity> manager;
    std::shared_ptr<PhysicsComponent> manager_body;
};

TEST_F(ReachTest, SensorsCoverTheTableWithItsRingAndThreeCellsAroundWorkTiles) {
    struct Box {
        sf::Vector2f centre, size;
    };
    std::vector<Box> boxes;
    b2Body* body = level_body->get_body();
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        ASSERT_TRUE(f->IsSensor());
        const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
        b2Vec2 lo = poly->m_vertices[0], hi = lo;
        for (int i = 1; i < poly->m_count; ++i) {
            lo = b2Min(lo, poly->m_vertices[i]);
            hi = b2Max(hi, poly->m_vertices[i]);
        }
        boxes.push_back({Physics::bv2_to_sv2(0.5f * (lo + hi)), Physics::bv2_to_sv2(hi - lo)});
    }
    const Box expected[] = {
        {{360.f, 270.f}, {238.f, 178.f}},   // table 1
        {{1470.f, 270.f}, {178.f, 178.f}},  // table 2
        {centre_of(Layout::bar_work), {178.f, 178.f}},
        {centre_of(Layout::bar_pickup), {178.f, 178.f}},
        {centre_of(Layout::pass_pickup), {178.f, 178.f}},
        {centre_of(Layout::reset_drop), {178.f, 178.f}},
    };
    ASSERT_EQ(boxes.size(), std::size(expected));
    ASSERT_EQ(sensors.entries.size(), std::size(expected));
    for (const Box& e : expected) {
        const bool found = std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
            return std::abs(b.centre.x - e.centre.x) < 0.01f &&
                   std::abs(b.centre.y - e.centre.y) < 0.01f &&
                   std::abs(b.size.x - e.size.x) < 0.01f && std::abs(b.size.y - e.size.y) < 0.01f;
        });
        EXPECT_TRUE(found) << "no sensor at " << e.centre.x << "," << e.centre.y;
    }
}

struct ReachCase {
    const char* name;
    Cell stand;
    bool table_one;
    bool table_two;
    bool bar_work;
};

TEST_F(ReachTest, ProbeIsInReachExactlyWithinOneCell) {
    const ReachCase cases[] = {
        {"on the table", {6, 4}, true, false, false},
        {"diagonal to a corner", {4, 3}, true, false, false},
        {"below, one cell out", {7, 5}, true, false, false},
        {"two cells out", {3, 2}, false, false, false},
        {"two cells right", {8, 4}, false, false, false},
        {"between table and bar: both", {25, 4}, false, true, true},
        {"on the bar work tile", {26, 4}, false, false, true},
        {"far away", {15, 11}, false, false, false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        stand_at(c.stand);
        bool known = false;
        EXPECT_EQ(sensors.table_in_reach(1), c.table_one);
        EXPECT_EQ(sensors.table_in_reach(2), c.table_two);
        EXPECT_EQ(sensors.tile_in_reach(Layout::bar_work, known), c.bar_work);
        EXPECT_TRUE(known);
    }
    EXPECT_EQ(sensors.checks, std::size(cases));
    EXPECT_EQ(sensors.mismatches, 0u);
    EXPECT_GT(sensors.events, 0u);
}

TEST_F(ReachTest, TileWithoutSensorIsUnknown) {
    stand_at({3, 3});
    bool known = true;
    EXPECT_FALSE(sensors.tile_in_reach({3, 3}, known));
    EXPECT_FALSE(known);
}

TEST_F(ReachTest, StandingStillKeepsTheAnswerAndCountsNoMismatch) {
    stand_at({5, 3});
    const auto events = sensors.events;
    for (int i = 0; i < 30; ++i) stand_at({5, 3});
    EXPECT_TRUE(sensors.table_in_reach(1));
    EXPECT_EQ(sensors.events, events);
    EXPECT_EQ(sensors.checks, 31u);
    EXPECT_EQ(sensors.mismatches, 0u);
}

TEST_F(ReachTest, DisagreementWithTheGridCountsOncePerCheck) {
    manager_body->teleport(centre_of({5, 3}));
    // No step yet: the events have not said so, while the grid puts two sensors in reach.
    sensors.check_against_grid({5, 3}, restaurant);
    sensors.check_against_grid({5, 3}, restaurant);
    EXPECT_EQ(sensors.checks, 2u);
    EXPECT_EQ(sensors.mismatches, 2u);
}

TEST_F(ReachTest, AfterClearStepsAreIgnoredUntilANewProbe) {
    const ShapeId probe = sensors.probe;
    sensors.clear();
    Physics::set_step_listener([this] { sensors.on_step(); });
    manager_body->teleport(centre_of({5, 3}));
    Physics::update(Physics::kStepSeconds);
    EXPECT_EQ(sensors.events, 0u);
    EXPECT_TRUE(sensors.touching.empty());

    sensors.probe = probe;
    manager_body->teleport(centre_of({15, 11}));
    Physics::update(Physics::kStepSeconds);
    EXPECT_EQ(sensors.events, 1u);  // the end event of the old overlap: no sensors, nothing kept
    EXPECT_TRUE(sensors.touching.empty());
}

TEST_F(ReachTest, ProbeSwitchedOffAndOnBetweenStepsStaysInReach) {
    stand_at({5, 3});
    ASSERT_TRUE(sensors.table_in_reach(1));
    // The world ends the overlap at once and begins it again only in the next step: one batch
    // holds both, and the probe must still count as touching afterwards.
    manager_body->set_enabled(false);
    manager_body->set_enabled(true);
    stand_at({5, 3});
    EXPECT_TRUE(sensors.table_in_reach(1));
    EXPECT_EQ(sensors.mismatches, 0u);
}

}  // namespace
