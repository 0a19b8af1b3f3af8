#pragma once

#include "game/rules/actions.h"
#include "game/service/lost_points.h"
#include "game/service/points.h"
#include "game/service/run_history.h"
#include "game/service/scoring.h"

#include "game/common/win_targets.h"
#include "game/save/campaign_entry.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// How often each of one staff member's rules chose a task.
struct StaffFired {
    Role role = Role::Host;
    std::map<std::string, int> counts;
};

// How long one staff member paused before each task, from its own rule count.
struct StaffDecision {
    Role role = Role::Host;
    float seconds = 0.f;
};

// Everything the results screen reports, frozen when the service ends so the service scene can
// be dropped.
struct RunResult {
    // Where the run was played: its high-score tables and its progress are that restaurant's.
    CampaignEntry restaurant = restaurant_ids::home();
    int win_score = 0;
    bool won = false;
    // The highest score judged, and when the run first reached each target's score (negative
    // for a target it never reached): what it would have won at the other targets.
    int peak_score = 0;
    std::array<float, win_targets::kCount> reached_at{-1.f, -1.f, -1.f};
    std::string reason;
    float time = 0.f;
    int rush = 1;
    int spawned = 0;
    PointsTracker points;
    ScoreSummary summary;
    std::vector<StaffFired> fired;
    std::vector<StaffDecision> decision;
    int tasks_done = 0;
    int calms = 0;
    float thinking_total = 0.f;
    std::map<Role, int> reset_drops;
    bool default_rules = false;
    LostPoints lost_points;
    // Per action: how often it waited with its worker idle and no rule to take it, and for how
    // long in all.
    std::array<int, 9> uncovered_counts{};
    std::array<float, 9> uncovered_seconds{};
    RunHistory history;
    std::vector<float> walkout_times;
    // The recording of this run in the save folder's "replays" folder (empty when it could not
    // be written, with the reason in `replay_problem`), and whether this is a recording watched
    // again, which the high-score table must not count twice.
    std::string replay_file;
    std::string replay_problem;
    bool watched = false;
    // A watched recording: its file name (its row in the table), and whether its player left the
    // service before it was decided.
    std::string watched_file;
    bool left_unfinished = false;
};

class Service;
// The result of a finished service, from the service as it ended.
RunResult run_result_of(const Service& service);
