// What a service leaves in the log when it goes: the outcome in numbers, the movement and search
// counters, and which rules did the work.

#include <string>

#include "engine/ai_cmps.h"
#include "engine/astar.h"
#include "engine/flow_field.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "game/common/text_format.h"
#include "game/floor/cmp_staff.h"
#include "game/rules/rules.h"
#include "game/service/service.h"

// Writes the closing figures from counters gathered during play and changes none of them. The
// score, the rule counts and the drops belong to this service, but the steering, physics and path
// counters are kept by the engine for the whole process. The summary therefore has to be written
// before another service starts, since start() resets the steering figures.
void Service::log_summary() const {
    Log::info(
        strfmt("service ended at t=%.1f s: score %d, reputation %d, served %d, walkouts %d, "
               "staff thinking %.1f s",
               static_cast<double>(time), points_.score, points_.reputation, points_.served,
               points_.walkouts, static_cast<double>(thinking_total_)));
    log_movement_summary();
    for (const StaffBrainComponent* brain : staff_) {
        for (const auto& [label, count] : brain->fired_counts) {
            Log::info(std::string("  ") + role_name(brain->role()) + " x" + std::to_string(count) +
                      "  " + label);
        }
    }
    // A role gets its entry with its first drop, so roles that dropped nothing are not listed.
    for (const auto& [role, count] : reset_drops_) {
        Log::info(std::string("  reset drops by ") + role_name(role) + ": " +
                  std::to_string(count));
    }
}

void Service::log_movement_summary() const {
    const SteeringStats& s = SteeringStats::get();
    const unsigned long moving = s.moving_frames;
    const unsigned long pushes = s.separation_pushes;
    // Guards against a service in which nobody moved. The 100.0 keeps the fraction: 30 pushes in
    // 1200 moving frames give 2.5, where whole numbers would give 2.
    const double percent = moving ? pushes * 100.0 / moving : 0.0;
    // Averaged over the pushes, not over the moving frames, and 0 when there were none.
    const double average = pushes ? s.push_total / pushes : 0.0;
    Log::info(
        strfmt("[steer] moving frames %lu, separation pushes %lu (%.1f%%), average push "
               "%.3f, replans %lu, unstuck nudges %lu, longest stall %.2f s",
               moving, pushes, percent, average, static_cast<unsigned long>(s.replans),
               static_cast<unsigned long>(s.unstuck_nudges), static_cast<double>(s.longest_stall)));
    Log::info(strfmt(
        "[physics] steps %lu, reach sensor events %lu, sensor-vs-grid checks %lu, "
        "mismatches %lu",
        static_cast<unsigned long>(Physics::get_steps()),
        static_cast<unsigned long>(sensors_.events), static_cast<unsigned long>(sensors_.checks),
        static_cast<unsigned long>(sensors_.mismatches)));
    // Both kinds of path search are counted side by side, with look-ups apart from the fields
    // built.
    Log::info(strfmt("[path] A* searches %lu, flow fields built %lu, flow-field look-ups %lu",
                     static_cast<unsigned long>(a_star::calls()),
                     static_cast<unsigned long>(flow_field::fields_built()),
                     static_cast<unsigned long>(flow_field::lookups())));
}
