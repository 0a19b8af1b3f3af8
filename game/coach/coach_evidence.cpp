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

// Which way a part looks for its change: the biggest drop (what got better) or the biggest rise.
enum class Toward { Drop, Rise };

bool further(double diff, double best, Toward toward) {
    return toward == Toward::Drop ? diff < best : diff > best;
}

std::string wait_part(const EvaluationSummary& b, const EvaluationSummary& a, Toward toward) {
    int best = -1;
    double best_diff = 0.0;
    for (int s = 0; s < kStageCount; ++s) {
        const double diff = a.mean_wait[s] - b.mean_wait[s];
        if (std::fabs(diff) >= kWaitWorthTelling && further(diff, best_diff, toward)) {
            best = s;
            best_diff = diff;
        }
    }
    if (best < 0) return "";
    return std::string(stage_name(static_cast<Stage>(best))) + " wait " +
           signed_number(best_diff, "%+.0f") + " s";
}

double per_service(const EvaluationSummary& s, int cause, bool points) {
    const auto& c = s.lost_points.causes[cause];
    return (points ? c.points : static_cast<double>(c.count)) / s.services;
}

// The cause whose points moved most that way, told by its count: a few complaints can weigh
// more than many walkouts.
std::string loss_part(const EvaluationSummary& b, const EvaluationSummary& a, Toward toward) {
    if (a.services == 0 || b.services == 0) return "";
    int best = -1;
    double best_points = 0.0;
    for (int c = 0; c < kCountedCauses; ++c) {
        const double count = per_service(a, c, false) - per_service(b, c, false);
        const double points = per_service(a, c, true) - per_service(b, c, true);
        if (std::fabs(count) >= kLossWorthTelling && further(points, best_points, toward)) {
            best = c;
            best_points = points;
        }
    }
    if (best < 0) return "";
    const double count = per_service(a, best, false) - per_service(b, best, false);
    std::string label = loss_label(static_cast<LossCause>(best));
    label[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(label[0])));
    return label + " " + signed_number(count, "%+.1f") + " per service";
}

std::string joined(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty()) return first + second;
    return first + ", " + second;
}

}  // namespace

// What got better comes first, as it is why the edit was taken; the costliest loss that grew
// follows, so a player is not surprised by it in the lab.
std::string evidence_sentence(const std::vector<ServiceOutcome>& before,
                              const std::vector<ServiceOutcome>& after, int win_score) {
    const EvaluationSummary b = summarise(before, win_score);
    const EvaluationSummary a = summarise(after, win_score);
    const std::string gains = joined(wait_part(b, a, Toward::Drop), loss_part(b, a, Toward::Drop));
    const std::string cost = loss_part(b, a, Toward::Rise);
    if (!gains.empty()) return cost.empty() ? gains : gains + "; but " + cost;
    const std::string worse = joined(wait_part(b, a, Toward::Rise), cost);
    return worse.empty() ? "no stage wait or loss moved by much" : worse;
}

bool most_needed_action(const CoachHints& hints, TaskType& out) {
    const std::array<double, 9> weights = action_weights(hints);
    double best = 0.0;
    for (TaskType action : all_actions()) {
        const double w = weights[static_cast<std::size_t>(action)];
        if (w <= best) continue;
        best = w;
        out = action;
    }
    return best > 0.0;
}
