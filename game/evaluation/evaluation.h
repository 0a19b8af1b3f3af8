#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "game/common/win_targets.h"
#include "game/evaluation/headless_service.h"
#include "game/service/service_config.h"

struct RestaurantDef;

// Plays many services without a window so a player can see how a rule set fares over many
// seeds. Same simulation as the windowed game: only drawing is left out.
struct EvaluationSettings {
    int services = 1;
    std::uint32_t first_seed = 0;
    float step = 1.f / 60.f;
    std::string step_text = "1/60";  // the step as typed, named in the results
    int win_score = 5000;
    float max_time = 3600.f;  // a service still running after an hour is reported undecided
    std::filesystem::path json_out;
    int jobs = 1;  // worker processes; 1 plays every service here, one after another
    std::filesystem::path worker_exe;  // the game's own executable, started in worker mode
    long long abort_at_seed = -1;      // test hook, see EvaluationJob
    long long stop_at_seed = -1;       // test hook, see EvaluationJob
    double silence_limit = 0.0;        // see EvaluationJob
    // The restaurant played; null: the home restaurant as the service loads it by itself.
    std::shared_ptr<const RestaurantDef> restaurant;
};

// The home restaurant's targets, Relaxed to Expert.
std::array<int, win_targets::kCount> home_target_scores();

struct EvaluationSummary {
    int services = 0;
    int wins = 0;
    // The win score the services were played to, and how many would have been won at each
    // target from their peak scores (told only for targets up to that win score).
    int win_score = ServiceConfig::kDefaultWinScore;
    std::array<int, win_targets::kCount> target_wins{};
    // The scores of those targets: the restaurant's own, Relaxed to Expert.
    std::array<int, win_targets::kCount> target_scores = home_target_scores();
    double mean = 0.0;
    double median = 0.0;
    double p10 = 0.0;
    double p90 = 0.0;
    std::array<double, kStageCount> mean_wait{};
    // Share of the stage's waits within its target (0 to 1), over the same waits as `mean_wait`:
    // those of the groups that reached the stage's end.
    std::array<double, kStageCount> on_target{};
    // Groups served and walkouts, per service.
    double mean_served = 0.0;
    double mean_walkouts = 0.0;
    std::map<Role, int> fired;
    std::array<int, 9> idle_alerts{};
    LostPoints lost_points;
    // Service length in seconds, the same statistics as the score.
    double mean_time = 0.0;
    double p10_time = 0.0;
    double p90_time = 0.0;
    // Tasks each rule chose over all the services, by staff role and place in the list.
    std::array<std::vector<int>, 4> fired_rules{};
};

// "Idle alerts: Runner Reset table 3, ..." or "Idle alerts: none".
std::string idle_alerts_line(const std::array<int, 9>& counts);

// The targets of the restaurant played (null: the home restaurant as the service loads it).
std::array<int, win_targets::kCount> target_scores_of(const RestaurantDef* restaurant);

EvaluationSummary summarise(
    const std::vector<ServiceOutcome>& outcomes, int win_score = ServiceConfig::kDefaultWinScore,
    const std::array<int, win_targets::kCount>& targets = home_target_scores());
// "wins by target: Relaxed 31 of 40 . Standard 4 of 40 . Expert 0 of 40"
std::string target_wins_line(const EvaluationSummary& s);
std::string outcome_line(const ServiceOutcome& o);
void print_summary(const EvaluationSummary& s, std::ostream& out);
// What it takes to play the same services again: seeds, win score, the exact step and, when it
// is not the home restaurant, the restaurant.
std::string run_line(const EvaluationSettings& settings);
// The id of the restaurant the evaluation plays.
std::string restaurant_id(const EvaluationSettings& settings);
std::string evaluation_json(const std::vector<ServiceOutcome>& outcomes,
                            const EvaluationSummary& summary, const EvaluationSettings& settings);

// Why the results cannot be written to `file` (a folder, a missing or read-only folder), or ""
// when they can; checked before the first service so no run is lost to a typing slip.
std::string evaluation_out_problem(const std::filesystem::path& file);

// Runs the evaluation with the rules in force, one line per service on `out` in seed order
// whatever the number of jobs, and progress on `progress`; returns "" or what went wrong (seeds
// lost with a worker, the JSON file not written).
std::string run_evaluation(const EvaluationSettings& settings, std::ostream& out,
                           std::ostream& progress);
