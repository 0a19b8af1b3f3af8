#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/rules/actions.h"

class Service;
class StaffBrainComponent;
struct Task;

// Watches for a task left waiting while the staff member whose job it is stands idle because no
// rule of its list would ever pick that task. It only reads the service: the alerts are for the
// player (markers, the trace line) and the evaluation's counts.
class IdleAlerts {
public:
    static constexpr float kTaskWait = 10.f;
    static constexpr float kWorkerIdle = 5.f;

    // One situation under way: this task, this worker.
    struct Alert {
        int task_id = 0;
        TaskType action = TaskType::GREET;
        Role role = Role::Host;
        const StaffBrainComponent* worker = nullptr;
        float since = 0.f;
    };

    // Called once per simulation frame, after the entities have moved.
    void update(Service& service);
    void clear();

    const std::vector<Alert>& active() const { return active_; }
    // Situations seen so far, per action (the action names the role that owns it).
    const std::array<int, 9>& counts() const { return counts_; }
    bool marks(const Task& task) const;
    bool marks(const StaffBrainComponent& worker) const;

    // "Waiter idle while Take order waits 12 s at T3: no rule covers it"
    static std::string sentence(Role role, TaskType action, float waited, int task_id);

private:
    void track_idle(const Service& service);
    bool seen(int task_id, Role role) const;

    std::array<float, 4> idle_since_{-1.f, -1.f, -1.f, -1.f};
    std::vector<Alert> active_;
    // Every (task, role) situation said so far, so each is said and counted once.
    std::vector<std::pair<int, Role>> said_;
    std::array<int, 9> counts_{};
};

// True when an enabled rule of the worker's list makes `task` eligible, cooldowns aside, or
// will once the task has waited long enough.
bool some_rule_covers(const StaffBrainComponent& worker, const Task& task, const Service& service);
