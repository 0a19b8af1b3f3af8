/*
 * Plays one service to its end without a window and copies the result into a plain ServiceOutcome.
 * The static seeds are set before the scene is built and loaded, then physics and the scene
 * advance in turn by the same step until the scene ends or its clock reaches the limit. The
 * outcome is read while the scene is still loaded, from its director, points, staff, alerts and
 * visits.
 */
#include "game/service/headless_service.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/game_system.h"
#include "engine/physics.h"
#include "game/floor/cmp_staff.h"
#include "game/service/service_scene.h"

namespace {

ServiceOutcome outcome_of(const ServiceScene& scene, std::uint32_t seed) {
    ServiceOutcome o;
    o.seed = seed;
    o.decided = scene.director->finished;
    o.won = scene.director->won;
    o.reason = scene.director->reason;
    o.score = scene.points.score;
    o.reputation = scene.points.reputation;
    o.served = scene.points.served;
    o.lost = scene.points.walkouts;
    o.time = scene.time;
    o.summary = Scoring::compute(scene.visits);
    for (const StaffBrainComponent* brain : scene.staff) {
        for (const auto& entry : brain->fired_counts) o.fired[brain->role()] += entry.second;
        const int role = staff_role_index(brain->role());
        if (role < 0) continue;
        std::vector<int>& counts = o.fired_rules[static_cast<std::size_t>(role)];
        for (const auto& [index, count] : brain->fired_by_rule) {
            if (index < 0) continue;
            // The list grows only as far as the highest rule that fired: index 3 on an empty list
            // makes four entries, the first three zero. Staff who share a role add into the same
            // list.
            if (counts.size() <= static_cast<std::size_t>(index)) counts.resize(index + 1, 0);
            counts[static_cast<std::size_t>(index)] += count;
        }
    }
    o.idle_alerts = scene.alerts.counts();
    o.lost_points = lost_points(scene.visits);
    return o;
}

}  // namespace

ServiceOutcome play_headless_service(std::uint32_t seed, float step, float max_time) {
    const float dt = std::min(step, GameSystem::kMaxFrameTime);
    ServiceScene::seed_offset = seed;
    // The staff stagger their first decisions with the C library's generator; seeding it from
    // the service's seed is what lets a windowed run with the same --seed play the same service.
    ServiceScene::c_seed = seed;
    auto scene = std::make_shared<ServiceScene>(false);
    scene->load();
    while (!scene->has_ended() && scene->time < max_time) {
        Physics::update(dt);
        scene->update(dt);
    }
    ServiceOutcome outcome = outcome_of(*scene, seed);
    scene->unload();
    return outcome;
}
