#include "engine/ai_cmps.h"
#include "engine/astar.h"
#include "engine/ecm.h"
#include "engine/level_system.h"
#include "engine/physics.h"
#include "engine/physics_cmp.h"
#include "game/floor/restaurant.h"
#include "tests/support/todays_plan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using Cell = sf::Vector2<int>;

float length(sf::Vector2f v) { return std::hypot(v.x, v.y); }

void expect_near(sf::Vector2f actual, sf::Vector2f expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// --- primitives --------------------------------------------------------------------------------

TEST(SteeringBehaviours, SeekFleeAndStationaryGiveUnitDirections) {
    expect_near(SteeringBehaviours::seek({0.f, 10.f}, {0.f, 0.f}).linear, {0.f, 1.f});
    expect_near(SteeringBehaviours::flee({0.f, 10.f}, {0.f, 0.f}).linear, {0.f, -1.f});
    expect_near(SteeringBehaviours::seek({5.f, 5.f}, {5.f, 5.f}).linear, {0.f, 0.f});
    expect_near(SteeringBehaviours::stationary({9.f, 9.f}, {0.f, 0.f}).linear, {0.f, 0.f});
}

struct ArriveCase {
    float distance;
    float factor;
};

TEST(SteeringBehaviours, ArriveSlowsToTheFloorAndStopsAtTheStopRadius) {
    // The path follower's final cell: full speed from 12, half at 6, half down to 2, then stop.
    const ArriveCase cases[] = {{40.f, 1.f}, {12.f, 1.f}, {9.f, 0.75f}, {6.f, 0.5f},
                                {3.f, 0.5f}, {2.f, 0.f},  {0.f, 0.f}};
    for (const ArriveCase& c : cases) {
        SCOPED_TRACE(c.distance);
        const sf::Vector2f v =
            SteeringBehaviours::arrive({c.distance, 0.f}, {0.f, 0.f}, 12.f, 0.5f, 2.f);
        expect_near(v, {c.factor, 0.f});
    }
}

TEST(SteeringBehaviours, PlainArriveScalesLinearlyWithADeadZone) {
    const ArriveCase cases[] = {{80.f, 1.f}, {20.f, 0.5f}, {1.f, 0.025f}, {0.4f, 0.f}};
    for (const ArriveCase& c : cases) {
        SCOPED_TRACE(c.distance);
        expect_near(SteeringBehaviours::arrive({0.f, c.distance}, {0.f, 0.f}, 40.f),
                    {0.f, c.factor});
    }
    expect_near(SteeringBehaviours::arrive({0.f, 3.f}, {0.f, 0.f}, 0.f), {0.f, 1.f});
}

TEST(SteeringBehaviours, SeparationWeighsNearNeighboursAndIsCappedAtOne) {
    const sf::Vector2f me{100.f, 100.f};
    expect_near(SteeringBehaviours::separation(me, {{121.f, 100.f}}, 42.f), {-0.5f, 0.f});
    expect_near(SteeringBehaviours::separation(me, {{142.f, 100.f}, {100.f, 50.f}}, 42.f),
                {0.f, 0.f});
    // Two close neighbours on the same side add up past 1 and are scaled back.
    const sf::Vector2f crowded =
        SteeringBehaviours::separation(me, {{100.f, 105.f}, {100.f, 104.f}}, 42.f);
    expect_near(crowded, {0.f, -1.f});
    // Standing on the same spot still gives a direction to part in.
    expect_near(SteeringBehaviours::separation(me, {me}, 42.f), {1.f, 0.f});
}

TEST(SteeringBehaviours, BlendTurnsTheBackwardPartOfAPushSideways) {
    const sf::Vector2f desired{2.f, 0.f};
    // A push along the way is added as it is.
    expect_near(SteeringBehaviours::blend(desired, {0.5f, 0.5f}, 0.6f), {2.6f, 0.6f});
    // Head-on: the push would stop the character; turned, it steps aside at full strength.
    expect_near(SteeringBehaviours::blend(desired, {-1.f, 0.f}, 0.5f), {2.f, 1.f});
    // The backward part always turns to the same side of the heading (+y for a walker going +x),
    // so two walkers meeting head-on both veer to their own side and pass.
    expect_near(SteeringBehaviours::blend(desired, {-0.6f, -0.8f}, 1.f), {2.f, -0.4f});
    expect_near(SteeringBehaviours::blend(desired, {-1.f, 0.f}, 0.f), desired);
    expect_near(SteeringBehaviours::blend({0.f, 0.f}, {-1.f, 0.f}, 1.f), {0.f, 0.f});
}

// --- path following ----------------------------------------------------------------------------

// An open 10 x 6 room walled all round; cell (x, y) has its centre at (60x + 30, 60y + 30).
class PathTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        // Tests run as parallel processes: each needs its own level file.
        const auto file = std::filesystem::temp_directory_path() /
                          ("tavolune_path_test_" + std::to_string(::getpid()) + ".txt");
        std::ofstream(file) << "##########\n#........#\n#........#\n#........#\n#........#\n"
                               "##########\n";
        LevelSystem::load_level(file.string(), 60.f);
        std::filesystem::remove(file);
        Physics::initialise({0.f, 0.f});
        SteeringStats::reset();
    }
    void TearDown() override {
        entities.clear();
        Physics::shutdown();
    }

    struct Walker {
        Entity* entity;
        PhysicsComponent* body;
        PathfindingComponent* path;
        AgentTagComponent* tag;
    };

    // A staff member as the game makes one: body, tag, then the path follower.
    Walker walker(Cell at, bool with_body = true) {
        auto e = std::make_shared<Entity>();
        entities.push_back(e);
        e->set_position(LevelSystem::get_tile_centre(at));
        Walker w{e.get(), nullptr, nullptr, nullptr};
        if (with_body) {
            w.body = e->add_component<PhysicsComponent>(true).get();
            w.body->create_circle_shape(18.f, 1.f, 0.f, 0.f);
            w.body->set_filter(Physics::make_filter(4, 1));
            w.body->set_fixed_rotation(true);
        }
        w.tag = e->add_component<AgentTagComponent>().get();
        w.path = e->add_component<PathfindingComponent>(240.f).get();
        w.path->set_body(w.body);
        return w;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Physics::update(kDt);
            for (auto& e : entities) e->update(kDt);
        }
    }

    std::vector<std::shared_ptr<Entity>> entities;
};

TEST_F(PathTest, WithoutABodyMovesAtExactlyItsSpeedThroughCellCentres) {
    Walker w = walker({1, 1}, false);
    w.path->set_speed(60.f);
    ASSERT_TRUE(w.path->set_path({{1, 1}, {2, 1}, {2, 2}}));
    w.entity->update(0.5f);
    expect_near(w.entity->get_position(), {120.f, 90.f});
    w.entity->update(1.f);  // through the corner at (150, 90)
    expect_near(w.entity->get_position(), {150.f, 120.f});
    EXPECT_FALSE(w.path->is_done());
    w.entity->update(1.f);
    expect_near(w.entity->get_position(), {150.f, 150.f});
    EXPECT_TRUE(w.path->is_done());
}

TEST_F(PathTest, OneCellAndEmptyPaths) {
    Walker w = walker({1, 1});
    w.path->set_path({{1, 1}, {2, 1}});
    w.body->set_velocity({100.f, 0.f});
    EXPECT_FALSE(w.path->set_path({}));
    EXPECT_TRUE(w.path->is_done());
    frames(1);
    expect_near(w.body->get_velocity(), {0.f, 0.f});

    // A single cell is walked to as a final cell: the character settles on its centre.
    w.body->teleport({75.f, 100.f});
    EXPECT_FALSE(w.path->set_path({{2, 2}}));
    EXPECT_EQ(w.path->get_index(), 0u);
    frames(120);
    EXPECT_TRUE(w.path->is_done());
    EXPECT_LE(length(w.entity->get_position() - sf::Vector2f{150.f, 150.f}), 2.f);
}

struct ApproachCase {
    float distance;
    float speed;
    bool done;
};

TEST_F(PathTest, FinalCellApproachSlowsToHalfThenStops) {
    Walker w = walker({1, 1});
    const ApproachCase cases[] = {
        {30.f, 240.f, false}, {9.f, 180.f, false}, {4.f, 120.f, false}, {1.5f, 0.f, true}};
    for (const ApproachCase& c : cases) {
        SCOPED_TRACE(c.distance);
        w.body->teleport({210.f - c.distance, 150.f});
        w.path->set_path({{2, 2}, {3, 2}});
        w.entity->update(0.f);
        EXPECT_NEAR(length(w.body->get_velocity()), c.speed, 1e-2f);
        EXPECT_EQ(w.path->is_done(), c.done);
    }
}

TEST_F(PathTest, HeadOnWalkersStepAsideAtFullSpeed) {
    Walker a = walker({1, 2});
    Walker b = walker({8, 2});
    a.path->set_path({{3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}});
    b.path->set_path({{4, 2}, {3, 2}, {2, 2}, {1, 2}});
    a.body->teleport({230.f, 150.f});
    b.body->teleport({250.f, 150.f});
    a.entity->update(0.f);
    b.entity->update(0.f);
    const sf::Vector2f va = a.body->get_velocity();
    const sf::Vector2f vb = b.body->get_velocity();
    EXPECT_NEAR(length(va), 240.f, 1e-2f);
    EXPECT_NEAR(length(vb), 240.f, 1e-2f);
    EXPECT_GT(va.x, 0.f);  // still heading on, but no longer straight at each other
    EXPECT_LT(vb.x, 0.f);
    EXPECT_GT(va.y, 20.f);  // each to its own right: they pass instead of blocking
    EXPECT_LT(vb.y, -20.f);
    EXPECT_EQ(SteeringStats::get().separation_pushes, 2u);
    EXPECT_EQ(SteeringStats::get().moving_frames, 2u);
}

TEST_F(PathTest, NoSeparationNearTheGoalOrFromInactiveAgents) {
    Walker a = walker({1, 2});
    Walker other = walker({4, 2}, false);
    a.path->set_path({{3, 2}, {4, 2}});
    // 25 units from its goal a character walks straight even with someone standing there.
    other.entity->set_position({255.f, 160.f});
    a.body->teleport({245.f, 150.f});
    a.entity->update(0.f);
    EXPECT_NEAR(a.body->get_velocity().y, 0.f, 1e-3f);

    // Far from the goal, only an active agent pushes.
    a.path->set_path({{1, 2}, {8, 2}});
    a.body->teleport({150.f, 150.f});
    other.entity->set_position({170.f, 160.f});
    other.tag->active = false;
    a.entity->update(0.f);
    EXPECT_NEAR(a.body->get_velocity().y, 0.f, 1e-3f);
    other.tag->active = true;
    a.entity->update(0.f);
    EXPECT_GT(std::abs(a.body->get_velocity().y), 1.f);
    EXPECT_EQ(SteeringStats::get().separation_pushes, 1u);
}

TEST_F(PathTest, PinnedWalkerReplansThenIsMovedOntoItsWaypoint) {
    // A wall the grid does not know about blocks the way to the next cell.
    auto wall_entity = std::make_shared<Entity>();
    entities.push_back(wall_entity);
    auto wall = wall_entity->add_component<PhysicsComponent>(false);
    wall->add_box_shape({10.f, 200.f}, {150.f, 150.f});
    Walker w = walker({1, 2});
    w.path->set_path({{1, 2}, {3, 2}, {4, 2}});

    frames(80);  // a little over one second pressed against the wall
    EXPECT_GE(SteeringStats::get().replans, 1u);
    EXPECT_EQ(SteeringStats::get().unstuck_nudges, 0u);
    EXPECT_LT(w.entity->get_position().x, 150.f);

    frames(130);  // past three seconds: replanning gave the same route, so it is nudged
    EXPECT_EQ(SteeringStats::get().unstuck_nudges, 1u);
    EXPECT_GT(SteeringStats::get().longest_stall, 3.f);
    EXPECT_GT(w.entity->get_position().x, 150.f);
}

TEST_F(PathTest, NewPathRightAfterAReplanStartsItsStallClockAfresh) {
    auto wall_entity = std::make_shared<Entity>();
    entities.push_back(wall_entity);
    wall_entity->add_component<PhysicsComponent>(false)->add_box_shape({10.f, 200.f},
                                                                       {150.f, 150.f});
    Walker w = walker({1, 2});
    const std::vector<Cell> route{{1, 2}, {3, 2}, {4, 2}};
    w.path->set_path(route);
    while (SteeringStats::get().replans == 0) frames(1);
    // The owner hands over a new path before the walker's next update: its stall starts at 0.
    w.path->set_path(route);
    frames(150);  // 2.5 s: pinned, but not yet for 3 s on this path
    EXPECT_EQ(SteeringStats::get().unstuck_nudges, 0u);
}

TEST_F(PathTest, ReplanKeepsThePathWhenTheGoalIsUnreachable) {
    Walker w = walker({1, 1});
    const std::vector<Cell> to_wall{{1, 1}, {2, 1}, {2, 0}};  // (2, 0) is a wall
    w.path->set_path(to_wall);
    w.path->replan();
    EXPECT_EQ(w.path->get_path(), to_wall);
    EXPECT_EQ(SteeringStats::get().replans, 1u);

    const std::vector<Cell> detour{{1, 1}, {8, 4}};
    w.path->set_path(detour);
    w.path->replan();
    EXPECT_EQ(w.path->get_path().front(), Cell(1, 1));
    EXPECT_EQ(w.path->get_path().back(), Cell(8, 4));
    EXPECT_GT(w.path->get_path().size(), 2u);
    EXPECT_EQ(w.path->get_index(), 1u);
}

// --- walks on the shipped map ------------------------------------------------------------------

// A staff member walks from every working place of the restaurant to every other one, between
// walls made of the map's blocked cells, one frame length for the whole run.
class ShippedMapWalks : public ::testing::Test {
protected:
    static constexpr float kSpeed = 240.f;
    // Far longer than the longest walk across the room takes.
    static constexpr float kGiveUpSeconds = 20.f;
    // A 0.05 s frame is three of 1/60 s. Longer frames may finish a walk a little later (the
    // last ones are spent landing), but by no more than three of them.
    static constexpr int kShortFramesPerLong = 3;
    static constexpr int kSettleFrames = 3 * kShortFramesPerLong;

    struct Outcome {
        std::size_t walks = 0;
        std::size_t finished = 0;
        std::uint32_t replans = 0;
        std::uint32_t nudges = 0;
        // Where every walk ended and after how many frames, in walking order.
        std::vector<sf::Vector2f> ends;
        std::vector<int> frames;
    };

    void SetUp() override {
        LevelSystem::set_offset({0.f, 0.f});
        LevelSystem::load_level("res/restaurants/tavolune/level.txt", 60.f);
        Physics::initialise({0.f, 0.f});
        walls = std::make_shared<Entity>();
        auto body = walls->add_component<PhysicsComponent>(false);
        for (int y = 0; y < LevelSystem::get_height(); ++y) {
            for (int x = 0; x < LevelSystem::get_width(); ++x) {
                if (LevelSystem::is_walkable({x, y})) continue;
                body->add_box_shape({60.f, 60.f}, LevelSystem::get_tile_centre({x, y}));
            }
        }
        body->set_filter(Physics::make_filter(1, ~std::uint64_t{0}));
        Restaurant restaurant;
        restaurant.build();
        places = {todays_plan().door, todays_plan().bar_work, todays_plan().bar_pickup,
                  todays_plan().pass_pickup, todays_plan().reset_drop};
        for (Role role : staff_roles) places.push_back(todays_plan().home(role));
        for (const Table& t : restaurant.tables) places.push_back(t.spot);
    }
    void TearDown() override {
        walls.reset();
        Physics::shutdown();
    }

    Outcome walk_all(float dt) {
        SteeringStats::reset();
        Outcome out;
        for (const Cell from : places) {
            for (const Cell to : places) {
                if (from == to) continue;
                ++out.walks;
                walk(from, to, dt, out);
            }
        }
        out.replans = SteeringStats::get().replans;
        out.nudges = SteeringStats::get().unstuck_nudges;
        return out;
    }

    std::vector<Cell> places;

private:
    void walk(Cell from, Cell to, float dt, Outcome& out) {
        auto e = std::make_shared<Entity>();
        e->set_position(LevelSystem::get_tile_centre(from));
        auto body = e->add_component<PhysicsComponent>(true);
        body->create_circle_shape(18.f, 1.f, 0.f, 0.f);
        body->set_filter(Physics::make_filter(4, 1));
        body->set_fixed_rotation(true);
        e->add_component<AgentTagComponent>();
        auto path = e->add_component<PathfindingComponent>(kSpeed);
        path->set_body(body.get());
        path->set_path(a_star::path_find(from, to));
        int frame = 0;
        for (; !path->is_done() && frame * dt < kGiveUpSeconds; ++frame) {
            Physics::update(dt);
            e->update(dt);
        }
        if (path->is_done()) ++out.finished;
        out.ends.push_back(e->get_position());
        out.frames.push_back(frame);
    }

    std::shared_ptr<Entity> walls;
};

// Recorded before arrival learnt to slow down for a frame it cannot finish: where a few walks
// ended, after how many frames, and the sum of all end coordinates.
struct WalkEnd {
    std::size_t walk;
    int frames;
    sf::Vector2f end;
};

TEST_F(ShippedMapWalks, AtSixtyFramesASecondEveryWalkIsAsBefore) {
    const WalkEnd recorded[] = {
        {0, 403, {1588.64807f, 270.007843f}},   {37, 167, {931.329651f, 390.f}},
        {74, 247, {1050.00842f, 270.007019f}},  {111, 135, {989.917969f, 869.983643f}},
        {148, 372, {1709.36816f, 929.368103f}}, {185, 137, {511.332947f, 270.f}},
        {222, 116, {570.194031f, 869.991577f}}, {259, 127, {1469.10608f, 930.f}},
    };
    const Outcome o = walk_all(1.f / 60.f);
    ASSERT_EQ(o.walks, 272u);
    EXPECT_EQ(o.finished, o.walks);
    EXPECT_EQ(o.replans, 0u);
    for (const WalkEnd& r : recorded) {
        SCOPED_TRACE(r.walk);
        EXPECT_EQ(o.frames[r.walk], r.frames);
        EXPECT_EQ(o.ends[r.walk], r.end);
    }
    double sum = 0.0;
    for (const sf::Vector2f& e : o.ends) sum += double(e.x) + double(e.y);
    EXPECT_EQ(sum, 413756.91025543213);
}

TEST_F(ShippedMapWalks, AtTwentyFramesASecondEveryWalkArrivesWithoutReplanning) {
    const Outcome slow = walk_all(0.05f);
    const Outcome fast = walk_all(1.f / 60.f);
    ASSERT_EQ(slow.walks, 272u);
    EXPECT_EQ(slow.finished, slow.walks);
    EXPECT_EQ(slow.replans, 0u);
    EXPECT_EQ(slow.nudges, 0u);
    // A character pacing back and forth over its goal takes longer than the same walk in
    // shorter frames; one that lands on it needs no more than a frame or two extra.
    for (std::size_t i = 0; i < slow.walks; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(slow.frames[i] * kShortFramesPerLong, fast.frames[i] + kSettleFrames);
    }
}

}  // namespace
