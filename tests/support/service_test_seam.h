#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/floor/floor.h"
#include "game/service/endless_director.h"
#include "game/service/points.h"
#include "game/service/service.h"

class ManagerControlComponent;
class StaffBrainComponent;

// The one way a test reaches into a service to set up a moment that play would take long to
// reach (a nudged clock, a spent patience, a flipped random state). Everything else in the
// game reads a service through its const accessors and changes it only through its commands;
// a test that writes here says so by name.
struct ServiceTestSeam {
    Service& service;

    Floor& floor() const { return service; }
    PointsTracker& points() const { return service.points_; }
    std::vector<StaffBrainComponent*>& staff() const { return service.staff_; }
    ManagerControlComponent* manager() const { return service.manager_; }
    EndlessDirector& director() const { return *service.director_; }
    std::uint32_t& rng() const { return service.rng_; }
    std::vector<VisitRecord>& visits() const { return service.visits_; }
    ManagerInput& input() const { return service.input_; }
    EntityManager& ents() const { return service.ents_; }
    bool& ended() const { return service.ended_; }

    // What the floor and the director would raise, raised by hand.
    FloorEvents& events() const { return service; }
    float random() const { return service.random(); }
    void spawn_group(int id, int size, GuestType type, float drain) const {
        service.spawn_group(id, size, type, drain);
    }
};
