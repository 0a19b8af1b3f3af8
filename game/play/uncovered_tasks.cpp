/*
 * Turns a run's tallies of uncovered tasks into a sorted list, a line of text for an entry and a
 * rule that would cover it. Nothing is kept between calls. Both arrays are indexed by the action's
 * numeric value, so the values must stay within 0 to 8.
 */
#include "game/play/uncovered_tasks.h"

#include <algorithm>
#include <cmath>

#include "game/rules/conditions.h"

namespace {

constexpr float kMinute = 60.f;

}  // namespace

std::vector<UncoveredTask> uncovered_tasks(const std::array<int, 9>& counts,
                                           const std::array<float, 9>& seconds) {
    std::vector<UncoveredTask> out;
    for (TaskType action : all_actions()) {
        const auto i = static_cast<std::size_t>(action);
        // The count decides: an action with no count is left out whatever its seconds say.
        if (counts[i] <= 0) continue;
        out.push_back({action_info(action).role, action, counts[i], seconds[i]});
    }
    // Entries of 45 s three times, 180 s eight times and 45 s five times come out as 180 s, 45 s
    // five times, 45 s three times. Full ties keep the order of all_actions(), which needs the
    // stable sort.
    std::stable_sort(out.begin(), out.end(), [](const UncoveredTask& a, const UncoveredTask& b) {
        if (a.seconds != b.seconds) return a.seconds > b.seconds;
        return a.count > b.count;
    });
    return out;
}

std::string span_text(float seconds) {
    const float s = std::max(0.f, seconds);
    // The unit is chosen before rounding: 59.6 gives "60 s", 90 gives "2 min", and a negative span
    // gives "0 s".
    if (s < kMinute) return std::to_string(static_cast<int>(std::lround(s))) + " s";
    return std::to_string(static_cast<int>(std::lround(s / kMinute))) + " min";
}

std::string uncovered_text(const UncoveredTask& task) {
    return std::string(role_name(task.role)) + ": " + action_info(task.action).label +
           " left uncovered " + std::to_string(task.count) +
           (task.count == 1 ? " time" : " times") + ", " + span_text(task.seconds) + " in all";
}

// The first condition of the main job that pairs with the action alone takes every task of that
// kind; failing that, the first main-job condition that pairs with it at all.
Rule covering_rule(TaskType action) {
    const Condition* found = nullptr;
    for (const Condition& c : conditions()) {
        if (c.group != ConditionGroup::MainJob || !c.pairs_with(action)) continue;
        if (c.actions.size() == 1) {
            found = &c;
            break;
        }
        // Remembers the first broader match but keeps looking, since a later condition for this
        // action alone is preferred.
        if (!found) found = &c;
    }
    // With no matching condition in the main job, the rule falls back to "any_task".
    return Rule::make(found ? found->id : "any_task", action, true);
}
