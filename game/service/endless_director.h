#pragma once

#include <string>

#include "game/floor/visit.h"

class Service;

// Sends the guests in two-minute rushes of rising pace and decides when the run is won or lost.
class EndlessDirector {
public:
    static constexpr float kRushSeconds = 120.f;
    static constexpr float kFirstArrival = 2.f;
    static constexpr float kWarmUpSeconds = 120.f;

    struct GroupPick {
        int size;
        GuestType type;
    };

    explicit EndlessDirector(Service& service);

    void set_rush(int r);
    GroupPick pick_group();
    void update(float dt);
    void finish(bool won, const std::string& reason);

    Service& service;
    int rush = 1;
    float rush_time = 0.f;
    float spawn_timer = kFirstArrival;
    int next_group_id = 1;
    int spawned = 0;
    bool finished = false;
    bool won = false;
    std::string reason;
    float base_interval = 19.f;
    float patience_drain = 1.0f;
    float impatient_chance = 0.08f;
    float complainer_chance = 0.f;
    float burst_chance = 0.12f;
    int open_table_limit = 6;

private:
    void advance_rush(float dt);
    void spawn_step(float dt);
    void check_end();
};
