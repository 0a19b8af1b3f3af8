#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ecm.h"
#include "engine/level_system.h"
#include "engine/physics.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/floor.h"
#include "game/floor/restaurant.h"
#include "game/floor/task_board.h"
#include "game/floor/worker.h"
#include "game/rules/rules.h"
#include "tests/support/fake_floor_events.h"
#include "tests/support/todays_plan.h"

namespace floor_test {

// A worker that only records what the board tells it, standing wherever the test puts it.
struct FakeWorker : Worker {
    explicit FakeWorker(Role r = Role::Host) : role_(r) {}

    Role role() const override { return role_; }
    Entity* body() const override { return &body_; }
    void task_invalidated(Task& task) override {
        invalidated.push_back(task.id);
        carry = Carry::Nothing;
    }
    bool on_cooldown(const Task& task) const override { return task.id == cooling; }
    const RuleSet* rule_set() const override { return rules.rules.empty() ? nullptr : &rules; }

    void stand_at(sf::Vector2<int> cell) { body_.set_position(LevelSystem::get_tile_centre(cell)); }

    Role role_;
    mutable Entity body_;
    std::vector<int> invalidated;
    int cooling = -1;
    RuleSet rules;
};

// The shipped restaurant's floor with a stand-in for the service around it: its tables, its
// board and the physics world the groups' bodies live in. No director and no staff: tests drive
// the floor.
class FloorTest : public ::testing::Test {
protected:
    static constexpr float kTile = 60.f;
    static constexpr float kFrame = 0.05f;

    void SetUp() override {
        LevelSystem::set_offset({0.f, 0.f});
        LevelSystem::load_level("res/restaurants/tavolune/level.txt", kTile);
        Physics::initialise(b2Vec2(0.f, 0.f));
        floor.restaurant.build();
        staff.stand_at(todays_plan().manager_start);
    }

    void TearDown() override {
        floor.groups.clear();
        floor.board.clear();
        ents.list.clear();
        Physics::shutdown();
    }

    // A group by the door with the first free queue spot, as the spawner makes one.
    GuestGroupComponent& add_group(int size = 2, GuestType type = GuestType::Normal,
                                   float drain = 2.f) {
        auto entity = std::make_shared<Entity>();
        ents.list.push_back(entity);
        entity->set_position(LevelSystem::get_tile_centre(todays_plan().door) +
                             sf::Vector2f(40.f, 0.f));
        GuestGroupComponent* g = make_guest_group(*entity, floor, next_id++, size, type, drain);
        take_free_spot(floor, *g);
        floor.groups.push_back({entity, g});
        return *g;
    }

    // Runs the service clock and every entity, as the service's frame does.
    void advance(float seconds) {
        for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) {
            floor.time += kFrame;
            ents.update(kFrame);
            floor.board.prune();
        }
    }

    Table& table(int number) { return floor.restaurant.tables.at(number - 1); }

    // The open task of that kind for the group (null for none).
    TaskPtr task_of(TaskType type, const GuestGroupComponent* group = nullptr) const {
        for (const TaskPtr& t : floor.board.tasks) {
            if (t->type == type && (!group || t->group == group)) return t;
        }
        return nullptr;
    }

    // Claims the task and runs every leg's work as a worker would, without walking.
    void work(const TaskPtr& task, Worker& worker) {
        ASSERT_TRUE(task);
        ASSERT_TRUE(floor.board.claim(*task, worker));
        const std::vector<Leg> legs = floor.board.legs(task);
        for (std::size_t i = 0; i < legs.size(); ++i) {
            task->leg = static_cast<int>(i);
            const Leg step = legs[i];
            step.on_done(worker);
            if (!floor.board.contains(*task)) return;
        }
        floor.board.complete(*task);
    }

    // Greets, seats and takes the order of a new group.
    GuestGroupComponent& ordered_group(int size = 2, GuestType type = GuestType::Normal) {
        GuestGroupComponent& g = add_group(size, type);
        work(task_of(TaskType::GREET, &g), staff);
        work(task_of(TaskType::SEAT, &g), staff);
        work(task_of(TaskType::ORDER, &g), staff);
        return g;
    }

    FakeFloorEvents events;
    Floor floor{events};
    EntityManager ents;
    FakeWorker staff{Role::Waiter};
    int next_id = 1;
};

}  // namespace floor_test
