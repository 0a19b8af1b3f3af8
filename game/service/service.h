#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ecm.h"
#include "game/floor/floor.h"
#include "game/floor/visit.h"
#include "game/rules/rules.h"
#include "game/service/endless_director.h"
#include "game/service/idle_alerts.h"
#include "game/service/manager_input.h"
#include "game/service/points.h"
#include "game/service/reach_sensors.h"
#include "game/service/read_only_list.h"
#include "game/service/run_history.h"
#include "game/service/service_config.h"
#include "game/service/service_digest.h"
#include "game/service/service_events.h"

class GuestGroupComponent;
class ManagerControlComponent;
class StaffBrainComponent;
class StateDigest;
struct Rule;

// One service: the restaurant, its staff, its guests, the points and the director, stepped in a
// fixed order. It reads only the frame time, the player's commands, its rules and its one random
// source, so the same configuration and commands replay a service bit for bit, with or without
// a window. Whatever shows it (a scene, a replay, nothing at all) only reads it, and hears of
// flashes, sounds and the end through the optional event sink.
//
// The physics world, the level grid and the path searches are the process's engine services, so
// one service at a time is alive.
//
// Its clock, task board, tables and groups are the Floor its staff and guests hold, and it
// answers the events they raise; they see nothing else of it.
class Service : private FloorEvents, private Floor {
public:
    using GroupRef = ::GroupRef;

    explicit Service(const ServiceConfig& config, ServiceEvents* events = nullptr);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Builds the level, the physics world, the staff and the Manager: the service at 0 s.
    void start();
    // One frame of the running service: the physics world, then (unless the frame's commands
    // stop the service for a menu, or it has ended) the clock, the arrivals and every entity.
    // True when the floor moved on.
    bool advance(float dt, const ManagerInput& commands);
    // A recorded command: the staff work from these rules from now on.
    void apply_rules(const RuleSets& rules);
    // Plays with no commands at the configured step until the director decides or `max_time`
    // seconds of service have passed.
    void play_to_end(float max_time);
    // Whether the staff keep the account of each choice that the inspect panel shows. It is
    // never part of the state, so a service plays the same without it; a benchmark weighs it.
    void keep_accounts(bool on);
    // The outcome, the movement counters and the rules' work, as every ending writes them.
    void log_summary() const;

    // For whoever shows the service; nothing reaches the simulation back through these.
    void set_look(const FloorLook& look) { this->look = look; }
    // Queues the entities' shapes, then the Manager's labels over them. Only their drawing
    // caches change.
    void queue_drawing();
    void flash(sf::Vector2f position, const std::string& text, sf::Color colour, float seconds,
               unsigned size) const override;
    void play_sound(const char* id) const override;
    void play_sound_varied(const char* id) const override;

    const ServiceConfig& config() const { return config_; }
    // The restaurant played: the configuration's, or Tavolune when it names none (read when the
    // service is made, which throws when Tavolune's files cannot be read).
    const RestaurantDef& restaurant_def() const { return *restaurant_def_; }
    // The rules the staff work from now (the configuration's, or a later recorded change).
    const RuleSets& rules() const { return rules_; }
    // The C library's seed the next service of a session starts from.
    std::uint32_t next_c_seed() const { return next_c_seed_; }
    // Someone hears this service's events (a window, a test): what only they would see is kept up.
    bool is_watched() const { return events_ != nullptr; }
    bool has_ended() const { return ended_; }
    float thinking_total() const { return thinking_total_; }
    // The whole state, part by part; only reads it.
    ServiceDigest digest() const;

    // What the display, the replay and the tools read; nothing reaches the service back
    // through these.
    const Floor& floor() const { return *this; }
    const EntityManager& ents() const { return ents_; }
    const ReachSensors& sensors() const { return sensors_; }
    int static_boxes() const { return static_boxes_; }
    std::uint32_t rng() const { return rng_; }
    const std::vector<VisitRecord>& visits() const { return visits_; }
    const std::map<GuestGroupComponent*, sf::Vector2<int>>& spots() const { return spots_; }
    // Host, Waiter, Runner, Bartender.
    ReadOnlyList<StaffBrainComponent> staff() const { return ReadOnlyList(staff_); }
    const ManagerControlComponent* manager() const { return manager_; }
    const PointsTracker& points() const { return points_; }
    const IdleAlerts& alerts() const { return alerts_; }
    const RunHistory& history() const { return history_; }
    // Null until the service starts.
    const EndlessDirector* director() const { return director_.get(); }
    const std::string& last_trace() const { return last_trace_; }
    const std::map<Role, std::string>& last_rule() const { return last_rule_; }
    const std::map<Role, int>& reset_drops() const { return reset_drops_; }
    int last_rush() const { return last_rush_; }
    // The player's commands of the running frame, live or recorded.
    const ManagerInput& input() const { return input_; }

private:
    // Only the floor through its events, the service's own parts and the test seam call these:
    // each changes the service, and from outside the service changes through its commands.
    // Arrivals and queue spots, for the director.
    void spawn_group(int id, int size, GuestType type, float drain);
    void assign_spot(GuestGroupComponent* group);
    // What the floor raises: queue spots, departures, the kitchen and the rule trace.
    void release_spot(GuestGroupComponent* group) override;
    void judge_visit(VisitRecord& record) override;
    void on_group_left(GuestGroupComponent& group, const std::string& reason) override;
    float kitchen_delay() override;
    void record_reset_drop(Role role) override;
    void rule_fired(Worker& worker, int index, const Rule& rule, const Task& task) override;
    void add_thinking_time(float seconds) override { thinking_total_ += seconds; }
    // One draw of the random source, in [0, 1), for the director and the kitchen.
    float random();
    std::shared_ptr<Entity> make_entity();

    void digest_clock(StateDigest& d) const;
    void digest_groups(StateDigest& d) const;
    void build_static_colliders();
    void make_staff_members();
    void step_simulation(float dt);
    void drop_departed_groups();
    void finish();
    void log_movement_summary() const;
    void log_departure(const GuestGroupComponent& group, const std::string& reason) const;

    // The service's own parts: it builds and owns them, and they change its state as steps of
    // its frame.
    friend class ManagerControlComponent;
    friend class EndlessDirector;
    friend class IdleAlerts;
    friend std::shared_ptr<ManagerControlComponent> make_manager(Entity& entity, Service& service);
    // Lets a test set up a moment of the service that play would take long to reach.
    friend struct ServiceTestSeam;

    EntityManager ents_;
    ReachSensors sensors_;
    int static_boxes_ = 0;
    std::uint32_t rng_;
    std::vector<VisitRecord> visits_;
    std::map<GuestGroupComponent*, sf::Vector2<int>> spots_;
    std::vector<StaffBrainComponent*> staff_;
    ManagerControlComponent* manager_ = nullptr;
    PointsTracker points_;
    IdleAlerts alerts_;
    RunHistory history_;
    std::unique_ptr<EndlessDirector> director_;
    bool ended_ = false;
    std::string last_trace_;
    std::map<Role, std::string> last_rule_;
    std::map<Role, int> reset_drops_;
    int last_rush_ = 0;
    ManagerInput input_;
    ServiceConfig config_;
    std::shared_ptr<const RestaurantDef> restaurant_def_;
    ServiceEvents* events_;
    RuleSets rules_;
    std::uint32_t next_c_seed_ = 0;
    float thinking_total_ = 0.f;
    bool started_ = false;
};
