#include "game/coach/coach_evidence.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "game/evaluation/evaluation.h"

namespace {

// Changes smaller than these are noise on a few dozen services, not worth a player's reading.
constexpr double kWaitWorthTelling = 1.0;  // seconds
constexpr double kLossWorthTelling = 0.1;  // per service
// The causes that are counted events; the rest are lateness, already told by the waits.
constexpr int kCountedCauses = static_cast<int>(LossCause::LateGreet);

std::string signed_number(double v, const char* format) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string wait_part(const EvaluationSummary& b, const EvaluationSummary& a) {
    int best = -1;
    double best_diff = 0.0;
    for (int s = 0; s < kStageCount; ++s) {
        const double diff = a.mean_wait[s] - b.mean_wait[s];
        if (std::fabs(diff) >= kWaitWorthTelling && std::fabs(diff) > std::fabs(best_diff)) {
            best = s;
            best_diff = diff;
        }
    }
    if (best < 0) return "";
    return std::string(stage_name(static_cast<Stage>(best))) + " wait " +
           signed_number(best_diff, "%+.0f") + " s";
}

// The cause whose points moved most, told by its count: a few complaints can weigh more than
// many walkouts.
std::string loss_part(const EvaluationSummary& b, const EvaluationSummary& a) {
    if (a.services == 0 || b.services == 0) return "";
    int best = -1;
    double best_points = 0.0;
    for (int c = 0; c < kCountedCauses; ++c) {
        const double count = static_cast<double>(a.lost_points.causes[c].count) / a.services -
                             static_cast<double>(b.lost_points.causes[c].count) / b.services;
        const double points = a.lost_points.causes[c].points / a.services -
                              b.lost_points.causes[c].points / b.services;
        if (std::fabs(count) >= kLossWorthTelling && std::fabs(points) > std::fabs(best_points)) {
            best = c;
            best_points = points;
        }
    }
    if (best < 0) return "";
    const double count = static_cast<double>(a.lost_points.causes[best].count) / a.services -
                         static_cast<double>(b.lost_points.causes[best].count) / b.services;
    std::string label = loss_label(static_cast<LossCause>(best));
    label[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(label[0])));
    return label + " " + signed_number(count, "%+.1f") + " per service";
}

}  // namespace

std::string evidence_sentence(const std::vector<ServiceOutcome>& before,
                              const std::vector<ServiceOutcome>& after, int win_score) {
    const EvaluationSummary b = summarise(before, win_score);
    const EvaluationSummary a = summarise(after, win_score);
    const std::string wait = wait_part(b, a);
    const std::string loss = loss_part(b, a);
    if (wait.empty() && loss.empty()) return "no stage wait or loss moved by much";
    if (wait.empty() || loss.empty()) return wait + loss;
    return wait + ", " + loss;
}
