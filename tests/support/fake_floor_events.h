#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <map>
#include <string>
#include <vector>

#include "game/floor/cmp_guest.h"
#include "game/floor/floor.h"
#include "game/floor/restaurant.h"
#include "tests/support/todays_plan.h"

namespace floor_test {

// Stands in for the service around a floor: it keeps what the floor tells it for the test to
// read, and gives every order the same kitchen wait so no test leans on a random draw.
struct FakeFloorEvents : FloorEvents {
    static constexpr float kKitchenSeconds = 12.f;
    static constexpr float kJudgedMood = 55.f;
    static constexpr float kJudgedTip = 1.25f;

    void release_spot(GuestGroupComponent* group) override {
        group->clear_spot();
        ++spots_released;
    }
    // Marks what it judged, so a test sees whether the marks reach the record the service keeps.
    void judge_visit(VisitRecord& record) override {
        judged.push_back(record);
        record.mood = kJudgedMood;
        record.tip = kJudgedTip;
    }
    void on_group_left(GuestGroupComponent& group, const std::string&) override {
        visits.push_back(group.record);
    }
    float kitchen_delay() override {
        ++kitchen_asks;
        return kKitchenSeconds;
    }
    void record_reset_drop(Role role) override { reset_drops[role] += 1; }
    void rule_fired(Worker&, int index, const Rule&, const Task& task) override {
        fired.push_back({index, task.id});
    }
    void add_thinking_time(float seconds) override { thinking += seconds; }
    void flash(sf::Vector2f, const std::string& text, sf::Color, float, unsigned) const override {
        flashes.push_back(text);
    }
    void play_sound(const char* id) const override { sounds.push_back(id); }
    void play_sound_varied(const char* id) const override { sounds.push_back(id); }

    struct Fired {
        int rule;
        int task;
    };

    int spots_released = 0;
    std::vector<VisitRecord> judged;
    std::vector<VisitRecord> visits;
    int kitchen_asks = 0;
    std::map<Role, int> reset_drops;
    std::vector<Fired> fired;
    float thinking = 0.f;
    mutable std::vector<std::string> flashes;
    mutable std::vector<std::string> sounds;
};

// Gives the group the first queue spot no other group on the floor holds, as the service's queue
// does for a group that comes in.
inline void take_free_spot(const Floor& floor, GuestGroupComponent& group) {
    for (const sf::Vector2<int>& candidate : todays_plan().queue_spots) {
        bool taken = false;
        for (const GroupRef& ref : floor.groups)
            taken = taken || (ref.group->has_spot && ref.group->spot == candidate);
        if (taken) continue;
        group.set_spot(candidate);
        return;
    }
}

}  // namespace floor_test
