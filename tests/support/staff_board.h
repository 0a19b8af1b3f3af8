#pragma once

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "engine/flow_field.h"
#include "engine/level_system.h"
#include "engine/physics.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/floor/floor.h"
#include "game/floor/restaurant.h"
#include "game/rules/rules.h"
#include "tests/support/fake_floor_events.h"
#include "tests/support/todays_plan.h"

namespace staff_board {

// A rule at `value` (0 unless given), as the tests write them.
inline Rule rule(const char* condition, TaskType action, float value = 0.f, bool enabled = true) {
    Rule r = Rule::make(condition, action, enabled);
    r.value = value;
    return r;
}

// The floor of the shipped map with a stand-in for the service, never stepped as a whole: staff
// are hired one by one and groups sent in by hand, so each test drives exactly what it looks at.
class StaffBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelSystem::load_level("res/restaurants/tavolune/level.txt", 60.f);
        floor.restaurant.build();
        Physics::initialise(b2Vec2(0.f, 0.f));
        flow_field::clear();
        std::srand(1);
    }

    void TearDown() override {
        floor.groups.clear();
        floor.board.clear();
        ents.list.clear();
        Physics::shutdown();
    }

    StaffBrainComponent* hire(Role role, std::vector<Rule> rules) {
        RuleSet set;
        set.role = role;
        set.rules = std::move(rules);
        return make_staff(*make_entity(), floor, role, set);
    }

    // A group just inside the door with the first free queue spot, where the service puts one.
    GuestGroupComponent* arrive(int size = 2) {
        const sf::Vector2f kSpawnOffset(-40.f, 30.f);
        auto entity = make_entity();
        entity->set_position(LevelSystem::get_tile_centre(todays_plan().door) + kSpawnOffset);
        GuestGroupComponent* group =
            make_guest_group(*entity, floor, next_id++, size, GuestType::Normal, 1.f);
        floor_test::take_free_spot(floor, *group);
        floor.groups.push_back({entity, group});
        return group;
    }

    std::shared_ptr<Entity> make_entity() {
        auto entity = std::make_shared<Entity>();
        ents.list.push_back(entity);
        return entity;
    }

    floor_test::FakeFloorEvents events;
    Floor floor{events};
    EntityManager ents;
    int next_id = 1;
};

}  // namespace staff_board
