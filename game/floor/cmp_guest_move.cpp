// How a guest group moves about the floor: to its queue spot, behind its escort, into its seat.

#include <algorithm>
#include <cmath>

#include "engine/ai_cmps.h"
#include "engine/level_system.h"
#include "engine/physics_cmp.h"
#include "engine/renderer.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/floor.h"
#include "game/floor/restaurant.h"

namespace {

// Following the escort's trail.
constexpr float kTrailStep = 8.f;
constexpr std::size_t kTrailMax = 400;
constexpr float kTrailReached = 12.f;
constexpr float kFollowStop = 50.f;
constexpr float kFollowEase = 40.f;
constexpr float kFollowSpeed = 280.f;
// Walking to the queue spot and gliding into a seat.
constexpr float kSpotSpeed = 200.f;
constexpr float kSlowRadius = 40.f;
constexpr float kGlideSpeed = 200.f;
// Keeping apart from other characters, fading out close to the goal.
constexpr float kSeparationRadius = 42.f;
constexpr float kSeparationFadeStart = 30.f;
constexpr float kSeparationFadeLength = 30.f;
constexpr float kSeparationWeight = 0.6f;

float length(sf::Vector2f v) { return std::sqrt(v.x * v.x + v.y * v.y); }

bool is_zero(sf::Vector2f v) { return v.x == 0.f && v.y == 0.f; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Movement
// ---------------------------------------------------------------------------------------------

void GuestGroupComponent::update(const float& dt) {
    if (!is_active()) return;
    move(dt);
}

void GuestGroupComponent::move(float dt) {
    if (physics && physics->is_enabled()) {
        steer();
        return;
    }
    if (!table) return;
    // Seated: the body is off, so the entity glides onto the table by itself.
    const sf::Vector2f p = position();
    parent->set_position(p + SteeringBehaviours::arrive(table->centre(), p, kSlowRadius) *
                                 kGlideSpeed * dt);
}

void GuestGroupComponent::steer() {
    const sf::Vector2f p = position();
    sf::Vector2f desired;
    float speed = 0.f;
    float distance = 0.f;
    if (escort) {
        const std::optional<sf::Vector2f> target = follow_target();
        if (!target) {
            physics->set_velocity({0.f, 0.f});
            return;
        }
        speed = kFollowSpeed;
        const float ease = std::clamp((follow_distance - kFollowStop) / kFollowEase, 0.f, 1.f);
        desired = SteeringBehaviours::seek(*target, p).linear * ease;
        distance = follow_distance;
    } else if (has_spot) {
        const sf::Vector2f target = LevelSystem::get_tile_centre(spot);
        speed = kSpotSpeed;
        desired = SteeringBehaviours::arrive(target, p, kSlowRadius);
        distance = length(target - p);
    } else {
        physics->set_velocity({0.f, 0.f});
        return;
    }
    if (!is_zero(desired)) {
        const sf::Vector2f push =
            SteeringBehaviours::separation(p, neighbour_positions(), kSeparationRadius);
        const float fade =
            std::clamp((distance - kSeparationFadeStart) / kSeparationFadeLength, 0.f, 1.f);
        const sf::Vector2f blended =
            SteeringBehaviours::blend(desired, push, fade * kSeparationWeight);
        const float l = length(blended);
        if (l > 0.f) desired = blended / l * length(desired);
    }
    physics->set_velocity(desired * speed);
}

// The group does not shy away from the one leading it, nor from seated groups.
const std::vector<sf::Vector2f>& GuestGroupComponent::neighbour_positions() const {
    std::vector<sf::Vector2f>& out = neighbours_;
    out.clear();
    for (const AgentTagComponent* tag : AgentTagComponent::all()) {
        const Entity* e = tag->get_entity();
        if (e == parent || e == escort || !tag->active) continue;
        out.push_back(e->get_position());
    }
    return out;
}

// Walking the escort's own path keeps the group off walls the escort went round.
std::optional<sf::Vector2f> GuestGroupComponent::follow_target() {
    if (!escort) return std::nullopt;
    if (escort != trail_owner) {
        trail.clear();
        trail_owner = escort;
    }
    const sf::Vector2f lead = escort->get_position();
    if (trail.empty() || length(lead - trail.back()) > kTrailStep) trail.push_back(lead);
    if (trail.size() > kTrailMax) trail.pop_front();
    const sf::Vector2f p = position();
    while (trail.size() >= 2 && length(trail.front() - p) <= kTrailReached) trail.pop_front();

    float total = length(trail.front() - p);
    for (std::size_t i = 1; i < trail.size(); ++i) total += length(trail[i] - trail[i - 1]);
    total += length(lead - trail.back());
    follow_distance = total;
    if (follow_distance <= kFollowStop) return std::nullopt;
    return trail.front();
}
