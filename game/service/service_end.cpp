// The end of a service: the result frozen for the results screen, and what the service leaves
// in the log (the outcome in numbers, the movement and search counters, which rules did the work).

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "engine/ai_cmps.h"
#include "engine/astar.h"
#include "engine/flow_field.h"
#include "engine/game_system.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "game/floor/cmp_staff.h"
#include "game/rules/rule_book.h"
#include "game/rules/rules.h"
#include "game/service/cmp_manager.h"
#include "game/service/end_scene.h"
#include "game/service/run_result.h"
#include "game/service/scoring.h"
#include "game/service/service_scene.h"
#include "game/service/sounds.h"

namespace {

// Collects a finished service into a RunResult and writes its numbers to the log. end_service
// copies what the report needs out of the scene, closes the recording, plays the closing sound
// and, when drawing, moves the result into the next scene. log_summary changes nothing: it logs
// the score line, then the engine counters through log_step4_summary, then the rule counts and
// reset drops. The format helper cuts a line at 255 characters, and its arguments must match the
// pattern's types exactly.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, args...);
    return buf;
}

}  // namespace

// Freezes what the report needs, since the switch drops this scene. A headless service (the
// evaluation) only logs: it has no results screen to show.
void ServiceScene::end_service() {
    // The director must exist and have decided by now, because its verdict, reason, rush and spawn
    // count are copied below.
    ended = true;
    RunResult result;
    result.won = director->won;
    result.reason = director->reason;
    result.time = time;
    result.rush = director->rush;
    result.spawned = director->spawned;
    result.points = points;
    result.summary = Scoring::compute(visits);
    for (const StaffBrainComponent* brain : staff) {
        // Both lists grow in the same pass, so entry i of each belongs to the same staff member.
        // The decision time follows from how many rules that member has enabled.
        result.fired.push_back({brain->role(), brain->fired_counts});
        result.decision.push_back({brain->role(), decision_time(brain->rules.enabled_count())});
    }
    // A service without a Manager reports zero tasks and zero calms.
    result.tasks_done = manager != nullptr ? manager->tasks_done : 0;
    result.calms = manager != nullptr ? manager->calms : 0;
    result.thinking_total = thinking_total_;
    result.reset_drops = reset_drops;
    result.lost_points = lost_points(visits);
    result.history = history;
    for (const VisitRecord& v : visits)
        if (v.result == VisitResult::WalkedOut) result.walkout_times.push_back(v.left_at);
    result.default_rules = is_default_rules(RuleBook::current());
    Log::info(std::string("[end] ") + (result.won ? "won: " : "lost: ") + result.reason);
    result.replay_file = finish_recording();
    // Read after finish_recording, so the result carries whatever that call leaves here.
    result.replay_problem = recording_problem_;
    result.watched = replay_ != nullptr;
    Sounds::play(result.won ? "win" : "lose");
    // Must stay last: the move empties the result, and the log line and the sound above still read
    // it.
    if (drawing) GameSystem::change_scene(std::make_shared<EndScene>(std::move(result)));
}

void ServiceScene::log_summary() const {
    Log::info(format(
        "service ended at t=%.1f s: score %d, reputation %d, served %d, walkouts %d, "
        "staff thinking %.1f s",
        time, points.score, points.reputation, points.served, points.walkouts, thinking_total_));
    log_step4_summary();
    for (const StaffBrainComponent* brain : staff) {
        for (const auto& [label, count] : brain->fired_counts) {
            Log::info(std::string("  ") + role_name(brain->role()) + " x" + std::to_string(count) +
                      "  " + label);
        }
    }
    for (const auto& [role, count] : reset_drops) {
        Log::info(std::string("  reset drops by ") + role_name(role) + ": " +
                  std::to_string(count));
    }
}

void ServiceScene::log_step4_summary() const {
    const SteeringStats& s = SteeringStats::get();
    const unsigned long moving = s.moving_frames;
    // Both counters are also divisors below, so each ratio falls back to 0 when its divisor is 0.
    // With 400 moving frames and 50 pushes the share is 50 * 100.0 / 400 = 12.5%.
    const unsigned long pushes = s.separation_pushes;
    const double percent = moving ? pushes * 100.0 / moving : 0.0;
    const double average = pushes ? s.push_total / pushes : 0.0;
    // Variadic arguments are not converted to the pattern's type, so the counters are cast to
    // match %lu and the stall to match %f.
    Log::info(
        format("[steer] moving frames %lu, separation pushes %lu (%.1f%%), average push "
               "%.3f, replans %lu, unstuck nudges %lu, longest stall %.2f s",
               moving, pushes, percent, average, static_cast<unsigned long>(s.replans),
               static_cast<unsigned long>(s.unstuck_nudges), static_cast<double>(s.longest_stall)));
    Log::info(format(
        "[physics] steps %lu, reach sensor events %lu, sensor-vs-grid checks %lu, "
        "mismatches %lu",
        static_cast<unsigned long>(Physics::get_steps()),
        static_cast<unsigned long>(sensors.events), static_cast<unsigned long>(sensors.checks),
        static_cast<unsigned long>(sensors.mismatches)));
    Log::info(format("[path] A* searches %lu, flow fields built %lu, flow-field look-ups %lu",
                     static_cast<unsigned long>(a_star::calls()),
                     static_cast<unsigned long>(flow_field::fields_built()),
                     static_cast<unsigned long>(flow_field::lookups())));
}
