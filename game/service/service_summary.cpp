// What a service leaves in the log when it ends: the outcome in numbers, the movement and search
// counters, and which rules did the work.

#include <cstdio>
#include <string>

#include "engine/ai_cmps.h"
#include "engine/astar.h"
#include "engine/flow_field.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "game/floor/cmp_staff.h"
#include "game/service/service_scene.h"

namespace {

// The arguments travel through C varargs, so each must match its conversion in the pattern
// exactly; a std::string would have to be passed as a C string.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buf[256];
    // At most 255 characters and the terminator are written, so a longer line is cut short instead
    // of overrunning the buffer.
    std::snprintf(buf, sizeof buf, pattern, args...);
    return buf;
}

}  // namespace

void ServiceScene::log_summary() const {
    Log::info(format(
        "service ended at t=%.1f s: score %d, reputation %d, served %d, walkouts %d, "
        "staff thinking %.1f s",
        time, points.score, points.reputation, points.served, points.walkouts, thinking_total));
    log_step4_summary();
    // A rule label gets one line per staff member that fired it, so two workers sharing a role
    // give separate lines rather than one sum.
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
    const unsigned long pushes = s.separation_pushes;
    // Both ratios fall back to 0 when their divisor is 0, as in a service where nobody moved. The
    // factor 100.0 comes first so that the division is done in double: 50 pushes over 200 moving
    // frames give 25.0, not 0.
    const double percent = moving ? pushes * 100.0 / moving : 0.0;
    const double average = pushes ? s.push_total / pushes : 0.0;
    Log::info(
        format("[steer] moving frames %lu, separation pushes %lu (%.1f%%), average push "
               "%.3f, replans %lu, unstuck nudges %lu, longest stall %.2f s",
               moving, pushes, percent, average, static_cast<unsigned long>(s.replans),
               static_cast<unsigned long>(s.unstuck_nudges), static_cast<double>(s.longest_stall)));
    // The counters are cast because %lu reads exactly an unsigned long, whatever integer type each
    // counter has.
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
