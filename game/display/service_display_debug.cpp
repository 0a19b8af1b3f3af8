// The debug panel's lines: every staff member's thinking, the task board, the guests and the
// physics counters.

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/ai_cmps.h"
#include "engine/astar.h"
#include "engine/game_system.h"
#include "engine/input.h"
#include "game/common/text_format.h"
#include "game/display/hud_text.h"
#include "game/display/service_display.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/rules/rules.h"
#include "game/service/service.h"

namespace {

// Caps only the rows: the heading still gives the full size, so a board of 14 tasks reads "(14)"
// above ten of them.
constexpr std::size_t kDebugTasksShown = 10;
constexpr int kGroupsPerDebugLine = 3;

// A worker on the task decides the wording first. The board is asked whether the task is valid
// only when nobody has claimed it, so a claimed task reads "claimed by" whatever its validity.
std::string task_line(const TaskBoard& board, const Task& task) {
    std::string who = task.worker ? std::string("claimed by ") + role_name(task.worker->role())
                      : board.is_valid(task) ? "open"
                                             : "not yet valid";
    return "   T" + std::to_string(task.id) + " " + action_info(task.type).label + " . " +
           task.where() + " . " + who;
}

// "/follow" marks a group whose escort is set. The time is rounded to whole seconds, so 12.6 shows
// as "13s".
std::string group_entry(const GuestGroupComponent& group) {
    return strfmt("G%d %s%s %.0fs", group.id, group.state().c_str(), group.escort ? "/follow" : "",
                  group.state_time());
}

}  // namespace

// Builds the whole panel afresh from the service on each call and keeps nothing between calls. The
// order in which lines are pushed is the order handed to the final join.
std::string ServiceDisplay::debug_lines() const {
    const Service& service = service_;
    std::vector<std::string> lines;
    // The header names the key that closes the panel, which the options may have remapped.
    const std::string key = Input::key_name(Input::primary_key(Input::Debug));
    lines.push_back(strfmt("DEBUG (%s)  fps %d  sim t %.1f s  A* calls %ld  thinking %.1f s",
                           key.c_str(), static_cast<int>(GameSystem::get_fps()),
                           service.floor().time, static_cast<long>(a_star::calls()),
                           service.thinking_total()));
    // One member of staff may give several lines. The decision time is worked out from the same
    // enabled count that is passed beside it, so the two figures agree.
    for (const StaffBrainComponent* brain : service.staff()) {
        const int enabled = brain->rules.enabled_count();
        for (std::string& line :
             hud::staff_debug_lines(brain->debug_text(), enabled, decision_time(enabled)))
            lines.push_back(std::move(line));
    }
    // A table's dishes count once they reach the reset station.
    std::string drops = "Tables cleared, dishes put away:";
    for (const auto& [role, count] : service.reset_drops())
        drops += std::string(" ") + role_name(role) + " " + std::to_string(count);
    lines.push_back(drops);

    const TaskBoard& board = service.floor().board;
    lines.push_back("Task board (" + std::to_string(board.tasks.size()) + "):");
    for (std::size_t i = 0; i < board.tasks.size() && i < kDebugTasksShown; ++i)
        lines.push_back(task_line(board, *board.tasks[i]));

    // Filtered before anything is printed, so the heading counts active groups only and inactive
    // ones leave no gaps in the rows below.
    std::vector<const GuestGroupComponent*> active;
    for (const Service::GroupRef& ref : service.floor().groups)
        if (ref.group->is_active()) active.push_back(ref.group);
    lines.push_back("Guests (" + std::to_string(active.size()) + "): state, time in state");
    // Seven active groups give rows of three, three and one; the inner test against the size ends
    // the short last row.
    for (std::size_t i = 0; i < active.size(); i += kGroupsPerDebugLine) {
        std::string line = "   ";
        for (std::size_t j = i; j < active.size() && j < i + kGroupsPerDebugLine; ++j)
            line += (j > i ? "  .  " : "") + group_entry(*active[j]);
        lines.push_back(line);
    }

    const SteeringStats& steering = SteeringStats::get();
    lines.push_back(
        strfmt("Physics: %d boxes, %d sensors, reach mismatch %lu . replans %lu, stall max %.1fs",
               service.static_boxes(), static_cast<int>(service.sensors().entries.size()),
               static_cast<unsigned long>(service.sensors().mismatches),
               static_cast<unsigned long>(steering.replans), steering.longest_stall));
    // The row is left out while the trace is empty, so the label never stands alone.
    if (!service.last_trace().empty()) lines.push_back("Last: " + service.last_trace());
    return hud::join_debug_lines(lines);
}
