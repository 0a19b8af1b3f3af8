/*
 * Plays a run of seeded services one after another and reduces their outcomes to wins, score
 * spread, mean waits and rules fired per role. run_evaluation drives it: each outcome is printed
 * as soon as its service ends and kept in a list, and after the last one summarise turns that list
 * into the figures that both the text summary and the JSON use. The percentile and median helpers
 * rely on scores in ascending order, so summarise sorts before calling them.
 */
#include "game/service/evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "game/save/save_system.h"

namespace {

// Nearest-rank percentile of sorted scores: the smallest score with at least p of them at or
// below it.
double percentile(const std::vector<int>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    // With 25 scores and p = 0.1 the rank is ceil(2.5) = 3, so index 2 is returned. The clamp
    // keeps the rank at 1 or more, as a rank of 0 would wrap the unsigned index.
    const auto rank = static_cast<std::size_t>(std::ceil(p * sorted.size()));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

double median(const std::vector<int>& sorted) {
    if (sorted.empty()) return 0.0;
    const std::size_t n = sorted.size();
    // An even count averages the middle pair; dividing by 2.0 keeps the half, so 10 and 15 give
    // 12.5.
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

const char* verdict(const ServiceOutcome& o) {
    if (!o.decided) return "undecided";
    return o.won ? "won" : "lost";
}

}  // namespace

EvaluationSummary summarise(const std::vector<ServiceOutcome>& outcomes) {
    EvaluationSummary s;
    s.services = static_cast<int>(outcomes.size());
    std::vector<int> scores;
    std::array<double, kStageCount> wait_total{};
    std::array<int, kStageCount> wait_samples{};
    for (const ServiceOutcome& o : outcomes) {
        if (o.decided && o.won) ++s.wins;
        scores.push_back(o.score);
        // Totals and samples are pooled, so each sample weighs the same: 10 s over one sample and
        // 90 s over three give 25 s, not the 20 s of averaging the two means.
        for (int i = 0; i < kStageCount; ++i) {
            wait_total[i] += o.summary.stages[i].total_seconds;
            wait_samples[i] += o.summary.stages[i].samples;
        }
        for (const auto& [role, count] : o.fired) s.fired[role] += count;
    }
    std::sort(scores.begin(), scores.end());
    double sum = 0.0;
    for (int v : scores) sum += v;
    s.mean = scores.empty() ? 0.0 : sum / scores.size();
    s.median = median(scores);
    s.p10 = percentile(scores, 0.1);
    s.p90 = percentile(scores, 0.9);
    for (int i = 0; i < kStageCount; ++i) {
        s.mean_wait[i] = wait_samples[i] ? wait_total[i] / wait_samples[i] : 0.0;
    }
    return s;
}

std::string outcome_line(const ServiceOutcome& o) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "seed %u  %-9s  score %6d  reputation %3d  served %3d  lost %3d  time %8.2f s  ",
                  o.seed, verdict(o), o.score, o.reputation, o.served, o.lost, o.time);
    // The reason is joined as a string, outside the fixed buffer, so its length is not limited by
    // it.
    return buf + (o.decided ? o.reason : std::string("still running after the time limit"));
}

void print_summary(const EvaluationSummary& s, std::ostream& out) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "wins %d of %d . score mean %.1f, median %.1f, 10th percentile %.1f, 90th "
                  "percentile %.1f",
                  s.wins, s.services, s.mean, s.median, s.p10, s.p90);
    out << buf << '\n' << "mean wait per stage:";
    for (int i = 0; i < kStageCount; ++i) {
        std::snprintf(buf, sizeof buf, "%s %s %.1f s", i ? "," : "",
                      stage_name(static_cast<Stage>(i)), s.mean_wait[i]);
        out << buf;
    }
    out << '\n' << "rules fired per role:";
    bool first = true;
    for (Role role : staff_roles) {
        // A role that fired nothing may be absent from the map, and is printed as 0.
        const auto it = s.fired.find(role);
        out << (first ? " " : ", ") << role_name(role) << ' '
            << (it == s.fired.end() ? 0 : it->second);
        first = false;
    }
    out << '\n';
}

bool run_evaluation(const EvaluationSettings& settings, std::ostream& out, std::ostream& progress) {
    std::vector<ServiceOutcome> outcomes;
    for (int i = 0; i < settings.services; ++i) {
        // Seeds are consecutive: a first seed of 7 and three services play 7, 8 and 9.
        const std::uint32_t seed = settings.first_seed + static_cast<std::uint32_t>(i);
        outcomes.push_back(play_headless_service(seed, settings.step, settings.max_time));
        out << outcome_line(outcomes.back()) << '\n' << std::flush;
        progress << "\rEvaluating: " << i + 1 << " of " << settings.services << std::flush;
    }
    progress << '\n';
    const EvaluationSummary summary = summarise(outcomes);
    print_summary(summary, out);
    // An empty path means no JSON was asked for, which counts as success.
    if (settings.json_out.empty()) return true;
    return SaveSystem::write_atomic(settings.json_out, evaluation_json(outcomes, summary));
}
