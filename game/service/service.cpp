#include "game/service/service.h"
#include "game/common/text_format.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ai_cmps.h"
#include "engine/flow_field.h"
#include "engine/level_system.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/service/cmp_manager.h"
#include "game/service/mulberry32.h"

namespace {

constexpr float kTileSize = RestaurantPlan::kTilePixels;
constexpr float kSeparationRadius = 42.f;
constexpr float kSeparationWeight = 0.6f;

// The walls, the groups and the probe meet in the physics world; the separation values are
// shared by every path follower and a previous service may have left others.
void reset_movement() {
    flow_field::clear();
    SteeringStats::reset();
    PathfindingComponent::tuning[PathfindingComponent::kSeparationRadius] = kSeparationRadius;
    PathfindingComponent::tuning[PathfindingComponent::kSeparationWeight] = kSeparationWeight;
}

}  // namespace

Service::Service(const ServiceConfig& config, ServiceEvents* events)
    : Floor(static_cast<FloorEvents&>(*this)),
      rng_(config.seed_offset + ServiceConfig::kSeedBase),
      config_(config),
      restaurant_def_(config.restaurant ? config.restaurant : home_restaurant()),
      events_(events),
      rules_(config.rules) {}

// The entities hold bodies of the physics world, so they go before it. A service never started
// leaves the engine's world to whoever made it.
Service::~Service() {
    groups.clear();
    spots_.clear();
    staff_.clear();
    manager_ = nullptr;
    director_.reset();
    board.clear();
    ents_.list.clear();
    if (!started_) return;
    Physics::shutdown();
    sensors_.clear();
}

void Service::start() {
    started_ = true;
    LevelSystem::load_level(restaurant_def_->level_path(), kTileSize);
    restaurant.plan = restaurant_def_->plan;
    restaurant.build();
    Physics::initialise(b2Vec2(0.f, 0.f));
    Physics::set_step_listener([this] { sensors_.on_step(); });
    reset_movement();
    build_static_colliders();
    manager_ = make_manager(*make_entity(), *this).get();
    // The staff stagger their first decisions with the C library's generator: seeded here, a
    // recording can name the seed that reproduces them.
    std::srand(config_.c_seed);
    make_staff_members();
    next_c_seed_ = static_cast<std::uint32_t>(std::rand());
    director_ = std::make_unique<EndlessDirector>(*this);
}

// A rule set that the editor let through but that no longer validates must not stall a role
// for the whole service; the house defaults keep it working.
void Service::make_staff_members() {
    for (Role role : staff_roles) {
        RuleSet set = rules_[staff_role_index(role)];
        if (!set.validate()) {
            Log::warn(std::string("Invalid ") + role_name(role) +
                      " rules at service start, using the defaults");
            set = RuleSet::defaults(role);
        }
        staff_.push_back(make_staff(*make_entity(), *this, role, set));
    }
}

std::shared_ptr<Entity> Service::make_entity() {
    auto entity = std::make_shared<Entity>();
    ents_.list.push_back(entity);
    return entity;
}

// The physics world moves even on a frame that opens a menu: a recording replays that frame
// the same way.
bool Service::advance(float dt, const ManagerInput& commands) {
    Physics::update(dt);
    input_ = commands;
    if (input_.stops_service() || ended_) return false;
    step_simulation(dt);
    return true;
}

void Service::play_to_end(float max_time) {
    const ManagerInput none;
    while (!ended_ && time < max_time) advance(config_.step, none);
}

// The running frame: clock and arrivals, every entity, then the bookkeeping that depends on
// what the entities did.
void Service::step_simulation(float dt) {
    time += dt;
    director_->update(dt);
    if (director_->rush != last_rush_) {
        last_rush_ = director_->rush;
        play_sound("rush");
    }
    ents_.update(dt);
    board.prune();
    drop_departed_groups();
    alerts_.update(*this);
    history_.sample(time, points_.score, points_.reputation);
    if (events_) events_->stepped(dt);
    if (director_->finished) finish();
}

void Service::finish() {
    ended_ = true;
    Log::info(std::string("[end] ") + (director_->won ? "won: " : "lost: ") + director_->reason);
    if (events_) events_->ended();
    play_sound(director_->won ? "win" : "lose");
}

void Service::drop_departed_groups() {
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [](const GroupRef& ref) { return ref.entity->is_for_deletion(); }),
                 groups.end());
}

float Service::random() { return mulberry32_next(rng_); }

float Service::kitchen_delay() {
    constexpr float kBase = 10.f;
    constexpr float kSpread = 6.f;
    return kBase + kSpread * random();
}

void Service::record_reset_drop(Role role) {
    reset_drops_[role] += 1;
    play_sound_varied("dishes");
}

void Service::keep_accounts(bool on) {
    for (StaffBrainComponent* brain : staff_) brain->keep_account = on;
}

void Service::apply_rules(const RuleSets& rules) {
    rules_ = rules;
    for (StaffBrainComponent* brain : staff_) {
        const RuleSet& set = rules_[staff_role_index(brain->role())];
        brain->set_rules(set);
        const int on = set.enabled_count();
        Log::info(std::string("  ") + role_name(brain->role()) + ": " +
                  counted(static_cast<long long>(set.rules.size()), "rule", "rules") + ", " +
                  std::to_string(on) + " on, decide " + fmt_decision(decision_time(on)));
    }
}

void Service::queue_drawing() {
    ents_.render();
    if (manager_) manager_->queue_labels();
}

void Service::flash(sf::Vector2f position, const std::string& text, sf::Color colour, float seconds,
                    unsigned size) const {
    if (events_) events_->flash(position, text, colour, seconds, size);
}

void Service::play_sound(const char* id) const {
    if (events_) events_->sound(id, false);
}

void Service::play_sound_varied(const char* id) const {
    if (events_) events_->sound(id, true);
}
