#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "game/service/headless_service.h"

// Plays many services without a window so a player can see how a rule set fares over many
// seeds. Same simulation as the windowed game: only drawing is left out.
struct EvaluationSettings {
    int services = 1;
    std::uint32_t first_seed = 0;
    float step = 1.f / 60.f;
    float max_time = 3600.f;  // a service still running after an hour is reported undecided
    std::filesystem::path json_out;
};

struct EvaluationSummary {
    int services = 0;
    int wins = 0;
    double mean = 0.0;
    double median = 0.0;
    double p10 = 0.0;
    double p90 = 0.0;
    std::array<double, kStageCount> mean_wait{};
    std::map<Role, int> fired;
};

EvaluationSummary summarise(const std::vector<ServiceOutcome>& outcomes);
std::string outcome_line(const ServiceOutcome& o);
void print_summary(const EvaluationSummary& s, std::ostream& out);
std::string evaluation_json(const std::vector<ServiceOutcome>& outcomes,
                            const EvaluationSummary& summary);

// Runs the evaluation, one line per service on `out` and progress on `progress`; false when the
// JSON file could not be written.
bool run_evaluation(const EvaluationSettings& settings, std::ostream& out, std::ostream& progress);
