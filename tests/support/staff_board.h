#pragma once

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/flow_field.h"
#include "engine/level_system.h"
#include "engine/physics.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/floor/restaurant.h"
#include "game/rules/rules.h"
#include "game/service/service.h"

namespace staff_board {

// A rule at `value` (0 unless given), as the tests write them.
inline Rule rule(const char* condition, TaskType action, float value = 0.f, bool enabled = true) {
    Rule r = Rule::make(condition, action, enabled);
    r.value = value;
    return r;
}

// A service on the shipped map that is never started or stepped as a whole: staff are hired one
// by one and groups sent in by hand, so each test drives exactly what it looks at.
class StaffBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelSystem::load_level("res/levels/restaurant.txt", 60.f);
        service.restaurant.build();
        Physics::initialise(b2Vec2(0.f, 0.f));
        flow_field::clear();
        std::srand(1);
    }

    void TearDown() override {
        service.board.clear();
        service.ents.list.clear();
        Physics::shutdown();
    }

    StaffBrainComponent* hire(Role role, std::vector<Rule> rules) {
        RuleSet set;
        set.role = role;
        set.rules = std::move(rules);
        return make_staff(*service.make_entity(), service, role, set);
    }

    GuestGroupComponent* arrive(int size = 2) {
        service.spawn_group(next_id++, size, GuestType::Normal, 1.f);
        return service.groups.back().group;
    }

    Service service{ServiceConfig{}};
    int next_id = 1;
};

}  // namespace staff_board
