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
        float posted_at = 0.f;
    };

    // Called once per simulation frame, after the entities have moved.
    void update(Service& service);
    void clear();

    const std::vector<Alert>& active() const { return active_; }
    // Situations seen so far, per action (the action names the role that owns it).
    const std::array<int, 9>& counts() const { return counts_; }
    // Seconds during which at least one such situation was under way, per action: each from the
    // moment its task waited with its worker idle until it was covered, taken or gone; two at
    // once count once.
    const std::array<float, 9>& uncovered_seconds() const { return seconds_; }
    // The situation this worker stands idle in, or null.
    const Alert* alert_for(const StaffBrainComponent& worker) const;
    bool marks(const Task& task) const;
    bool marks(const StaffBrainComponent& worker) const;

    // "Waiter idle while Take order waits 12 s at table 3: no rule covers it", for the log;
    // `where` names the place as the floor shows it ("door", "table 3").
    static std::string sentence(Role role, TaskType action, float waited, const std::string& where);
    // "Idle: Take order at table 3 has waited 12 s and no rule of yours lets a Waiter take it",
    // at the head of the worker's inspect panel.
    static std::string panel_sentence(Role role, TaskType action, float waited,
                                      const std::string& where);
    // "idle: no rule takes Take order at table 3", the role's part of the trace line.
    static std::string trace_entry(TaskType action, const std::string& where);

private:
    void track_idle(const Service& service);
    bool seen(int task_id, Role role) const;
    void count_time(TaskType action, float from, float to);

    std::array<float, 4> idle_since_{-1.f, -1.f, -1.f, -1.f};
    std::vector<Alert> active_;
    // Every (task, role) situation said so far, so each is said and counted once.
    std::vector<std::pair<int, Role>> said_;
    std::array<int, 9> counts_{};
    std::array<float, 9> seconds_{};
    std::array<float, 9> counted_until_{};
    float last_update_ = 0.f;
};

// True when an enabled rule of the worker's list makes `task` eligible, cooldowns aside, or
// will once the task has waited long enough.
bool some_rule_covers(const StaffBrainComponent& worker, const Task& task, const Service& service);

// True for a task nobody has taken that has waited long enough to notice while no staff member's
// rules would pick it, busy or not: the player is shown it whether or not its worker idles.
bool waits_uncovered(const Task& task, const Service& service);
