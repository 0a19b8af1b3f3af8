#include "engine/ecm.h"
#include "engine/physics.h"
#include "engine/physics_cmp.h"
#include "game/floor/restaurant.h"
#include "game/service/reach_sensors.h"
#include "tests/support/todays_plan.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
        // Overlaps are tested against the outline with the polygon's skin around it.
        const b2Vec2 skin(poly->m_radius, poly->m_radius);
        boxes.push_back(
            {Physics::bv2_to_sv2(0.5f * (lo + hi)), Physics::bv2_to_sv2(hi - lo + 2.f * skin)});
    }
    const Box expected[] = {
        {{360.f, 270.f}, {238.f, 178.f}},   // table 1
        {{1470.f, 270.f}, {178.f, 178.f}},  // table 2
        {centre_of(todays_plan().bar_work), {178.f, 178.f}},
        {centre_of(todays_plan().bar_pickup), {178.f, 178.f}},
        {centre_of(todays_plan().pass_pickup), {178.f, 178.f}},
        {centre_of(todays_plan().reset_drop), {178.f, 178.f}},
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
        EXPECT_EQ(sensors.tile_in_reach(todays_plan().bar_work, known), c.bar_work);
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

// The check repeats its last answer while the tile and the touched sensors stay the same; the
// events of a step change the sensors, and the answer must follow them on the same tile.
TEST_F(ReachTest, TheSameTileIsJudgedAgainOnceTheSensorsChange) {
    manager_body->teleport(centre_of({5, 3}));
    sensors.check_against_grid({5, 3}, restaurant);
    EXPECT_EQ(sensors.mismatches, 1u);
    stand_at({5, 3});
    EXPECT_EQ(sensors.checks, 2u);
    EXPECT_EQ(sensors.mismatches, 1u);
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

struct BorderCase {
    const char* name;
    sf::Vector2f at;
    bool table_one;
};

// Table 1's reach covers cells 4 to 7 across and 3 to 5 down: x from 240 to 480, y from 180 to 360.
TEST_F(ReachTest, ReachEndsExactlyAtTheCellBorder) {
    const BorderCase cases[] = {
        {"just inside the left border", {240.2f, 270.f}, true},
        {"just outside the left border", {239.8f, 270.f}, false},
        {"just inside the right border", {479.8f, 270.f}, true},
        {"just outside the right border", {480.2f, 270.f}, false},
        {"just outside the bottom border", {330.f, 360.2f}, false},
        {"just inside the top border", {330.f, 180.2f}, true},
    };
    for (const BorderCase& c : cases) {
        SCOPED_TRACE(c.name);
        manager_body->teleport(c.at);
        Physics::update(Physics::kStepSeconds);
        EXPECT_EQ(sensors.table_in_reach(1), c.table_one);
    }
}

struct WalkCase {
    const char* name;
    Cell from;
    sf::Vector2f velocity;  // view units per second; odd values so no step ends on a border
    int steps;
};

// The probe walks by velocity, as the Manager does: after every step the sensors must give the
// grid's answer for where it stands now, entering and leaving table and work-tile areas.
TEST_F(ReachTest, WalkingProbeAgreesWithTheGridAfterEveryStep) {
    const WalkCase cases[] = {
        {"left along the row above table 1", {9, 3}, {-97.f, 0.f}, 240},
        {"right along table 1's row", {2, 4}, {103.f, 0.f}, 240},
        {"up past the bar pickup and the bar", {26, 10}, {0.f, -131.f}, 250},
        {"down across table 1", {6, 1}, {0.f, 89.f}, 200},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        manager_body->set_velocity({0.f, 0.f});
        stand_at(c.from);
        const auto checks = sensors.checks;
        const auto mismatches = sensors.mismatches;
        const auto events = sensors.events;
        for (int i = 0; i < c.steps; ++i) {
            manager_body->set_velocity(c.velocity);
            Physics::update(Physics::kStepSeconds);
            manager->update(Physics::kStepSeconds);
            const sf::Vector2f p = manager->get_position();
            const Cell tile{int(std::floor(p.x / 60.f)), int(std::floor(p.y / 60.f))};
            const bool table_one = tile.x >= 4 && tile.x <= 7 && tile.y >= 3 && tile.y <= 5;
            ASSERT_EQ(sensors.table_in_reach(1), table_one)
                << "step " << i << " at " << p.x << "," << p.y;
            sensors.check_against_grid(tile, restaurant);
        }
        EXPECT_EQ(sensors.checks - checks, std::uint32_t(c.steps));
        EXPECT_EQ(sensors.mismatches, mismatches);
        EXPECT_GE(sensors.events - events, 2u);  // the walk entered and left some area
    }
}

}  // namespace
