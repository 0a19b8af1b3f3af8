/*
 * Answers questions about tasks and roles from two constant tables. A task type or role becomes an
 * index through its integer value, so the order of the rows carries meaning. The searches by text
 * go the other way, trying the enum values in turn until the id or name matches.
 */
#include "game/rules/actions.h"

namespace {

// Rows must stand in TaskType order, because action_info indexes them unchecked: BILL is 4 and
// reads the fifth row.
constexpr std::array<ActionInfo, 9> kActions = {{
    {"GREET", "Greet", Role::Host, 2.0f, false},
    {"SEAT", "Seat group", Role::Host, 1.5f, false},
    {"ORDER", "Take order", Role::Waiter, 4.0f, false},
    {"CHECK", "Check back", Role::Waiter, 2.0f, false},
    {"BILL", "Bring bill", Role::Waiter, 3.0f, false},
    {"DRINKS", "Make drinks", Role::Bartender, 5.0f, true},
    {"SERVE_FOOD", "Serve food", Role::Runner, 1.5f, false},
    {"SERVE_DRINKS", "Serve drinks", Role::Runner, 1.0f, false},
    {"RESET", "Reset table", Role::Runner, 2.5f, false},
}};

constexpr std::array<const char*, 5> kRoleNames = {"Host", "Waiter", "Runner", "Bartender",
                                                   "Manager"};

}  // namespace

const ActionInfo& action_info(TaskType type) { return kActions[static_cast<int>(type)]; }

const std::array<TaskType, 9>& all_actions() {
    static const std::array<TaskType, 9> kAll = {
        TaskType::GREET,      TaskType::SEAT,         TaskType::ORDER,
        TaskType::CHECK,      TaskType::BILL,         TaskType::DRINKS,
        TaskType::SERVE_FOOD, TaskType::SERVE_DRINKS, TaskType::RESET};
    return kAll;
}

// `out` is written only on a match, so a caller's value survives an unknown id.
bool action_from_id(const std::string& id, TaskType& out) {
    for (TaskType t : all_actions()) {
        if (id == action_info(t).id) {
            out = t;
            return true;
        }
    }
    return false;
}

// SEAT belongs to the Host, so a Host gets 1.0 and a Waiter 1.5.
float cross_role_mul(TaskType type, Role role) {
    return action_info(type).role == role ? kOwnJobMul : kCrossRoleMul;
}

int staff_role_index(Role role) {
    const int v = static_cast<int>(role);
    return v >= 0 && v < static_cast<int>(staff_roles.size()) ? v : -1;
}

// Walks staff_roles, so "Manager" is not found here although role_name gives that text.
bool role_from_name(const std::string& name, Role& out) {
    for (Role r : staff_roles) {
        if (name == role_name(r)) {
            out = r;
            return true;
        }
    }
    return false;
}

const char* role_name(Role role) {
    const int v = static_cast<int>(role);
    return v >= 0 && v < static_cast<int>(kRoleNames.size()) ? kRoleNames[v] : "?";
}

// Compares with the Bartender itself, not the row's owner: the flag means "bar staff only".
bool action_usable_by(TaskType type, Role role) {
    return !action_info(type).bartender_only || role == Role::Bartender;
}
