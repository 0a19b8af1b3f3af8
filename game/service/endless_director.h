#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/state_digest.h"
#include "game/floor/visit.h"
#include "game/restaurants/arrival_profile.h"

class Floor;
class Service;

// Sends the guests in two-minute rushes of rising pace, as the restaurant's arrival profile says,
// and decides when the run is won or lost.
class EndlessDirector {
public:
    static constexpr float kRushSeconds = 120.f;
    static constexpr float kFirstArrival = 2.f;
    static constexpr float kWarmUpSeconds = 120.f;

    struct GroupPick {
        int size;
        GuestType type;
    };

    // A new highest score, as the director saw it when it judged the service.
    struct PeakRise {
        int score;
        float time;
    };

    explicit EndlessDirector(Service& service);

    void set_rush(int r);
    GroupPick pick_group();
    // The size of an ordinary group for the second draw `u`, by the profile's shares.
    int ordinary_size(float u) const;
    void update(float dt);
    void finish(bool won, const std::string& reason);
    // When the director first saw a score of at least `score`, or a negative time if it never
    // did: the moment a service played to that win score would have been won.
    float time_reaching(int score) const;
    // The rush and its pace, the arrival timer, the end if decided, the peak score seen.
    void digest(StateDigest& d) const;

    Service& service;
    // The same service's floor: its clock, and the tables the rush opens.
    Floor& floor;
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
    // The highest score the director judged. Only the win score tells services of one seed
    // apart, and it is read only here, so the same service played to any win score up to this
    // peak would have been won; a score reached in the very step that ended the service is
    // never judged, so it does not count.
    int peak_score = 0;
    std::vector<PeakRise> peak_rises;

private:
    void advance_rush(float dt);
    void spawn_step(float dt);
    void check_end();

    const ArrivalProfile& profile_;
    // An ordinary group has 2 guests below the first of these draws, 3 below the second, ...
    std::array<float, ArrivalProfile::kGroupSizes - 1> size_below_{};
    int largest_size_ = ArrivalProfile::kLargestGroup;
};
