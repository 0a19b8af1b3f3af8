#pragma once

#include <array>
#include <string>

// The job roles and the nine kinds of task they take. Everything here is constant data with
// pure lookups; ids and names compare exactly and case-sensitively.

enum class Role : int { Host = 0, Waiter = 1, Runner = 2, Bartender = 3, Manager = 4 };

// Every per-role array in the game (rule sets, editor tabs, presets) follows this order.
constexpr std::array<Role, 4> staff_roles = {Role::Host, Role::Waiter, Role::Runner,
                                             Role::Bartender};

enum class TaskType : int {
    GREET = 0,
    SEAT,
    ORDER,
    CHECK,
    BILL,
    DRINKS,
    SERVE_FOOD,
    SERVE_DRINKS,
    RESET
};

struct ActionInfo {
    const char* id;
    const char* label;
    Role role;
    float seconds;
    bool bartender_only;
};

constexpr float kOwnJobMul = 1.0f;
constexpr float kCrossRoleMul = 1.5f;

const ActionInfo& action_info(TaskType type);
const std::array<TaskType, 9>& all_actions();
bool action_from_id(const std::string& id, TaskType& out);
float cross_role_mul(TaskType type, Role role);
// Index into the per-staff-role arrays; -1 for the Manager and anything else.
int staff_role_index(Role role);
bool role_from_name(const std::string& name, Role& out);
const char* role_name(Role role);
// An action is usable by a role unless only the Bartender may do it.
bool action_usable_by(TaskType type, Role role);
