/*
 * Plays a run of services with consecutive seeds, writes a line for each one played, and boils the
 * outcomes down to totals, means and percentiles. run_evaluation leads the way: it plays the
 * services in this process or on workers, passes the outcomes to summarise, prints the summary,
 * and writes JSON if a path was given. Results go to one stream and the running count to another,
 * so progress never mixes with the results. Problems travel back as text, with an empty string for
 * success.
 */
#include "game/evaluation/evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "game/evaluation/evaluation_workers.h"
#include "game/evaluation/headless_service.h"
#include "game/restaurants/restaurant_def.h"
#include "game/rules/rule_book.h"
#include "game/save/save_system.h"

namespace {

// Nearest-rank percentile of sorted scores: the smallest score with at least p of them at or
// below it.
template <typename T>
double percentile(const std::vector<T>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    // The rank counts from 1. With 25 values, p = 0.1 gives 2.5, rounded up to rank 3, which is
    // index 2. The clamp keeps p = 0 at the first value, where subtracting 1 from an unsigned zero
    // would wrap round.
    const auto rank = static_cast<std::size_t>(std::ceil(p * sorted.size()));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// Needs sorted input. An even count averages the middle pair, and dividing by 2.0 keeps the half:
// 10, 20, 31, 40 gives 25.5.
double median(const std::vector<int>& sorted) {
    if (sorted.empty()) return 0.0;
    const std::size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

// Sums in double even for int or float values, and returns 0 for an empty list instead of dividing
// by zero.
template <typename T>
double mean_of(const std::vector<T>& values) {
    double sum = 0.0;
    for (T v : values) sum += v;
    return values.empty() ? 0.0 : sum / values.size();
}

// Adds place by place, growing the total when the new list is longer and never shrinking it: {2,
// 1} plus {1, 0, 4} gives {3, 1, 4}.
void add_counts(std::vector<int>& into, const std::vector<int>& counts) {
    if (into.size() < counts.size()) into.resize(counts.size(), 0);
    for (std::size_t i = 0; i < counts.size(); ++i) into[i] += counts[i];
}

// Whether the service was decided comes first, so `won` has no say in one that ran out of time.
const char* verdict(const ServiceOutcome& o) {
    if (!o.decided) return "undecided";
    return o.won ? "won" : "lost";
}

}  // namespace

std::array<int, win_targets::kCount> home_target_scores() {
    std::array<int, win_targets::kCount> scores{};
    for (std::size_t i = 0; i < scores.size(); ++i) scores[i] = win_targets::at(i).score;
    return scores;
}

std::array<int, win_targets::kCount> target_scores_of(const RestaurantDef* restaurant) {
    return restaurant ? restaurant->targets : home_target_scores();
}

// One pass gathers raw totals and the divisions come after it. With no outcomes each division is
// guarded, so the statistics come out as zero.
EvaluationSummary summarise(const std::vector<ServiceOutcome>& outcomes, int win_score,
                            const std::array<int, win_targets::kCount>& targets) {
    EvaluationSummary s;
    s.services = static_cast<int>(outcomes.size());
    s.win_score = win_score;
    s.target_scores = targets;
    // Goes by the peak score, not the final one, and takes each target separately. Against targets
    // of 2000, 3000 and 5000, a peak of 3000 counts for the first two.
    for (const ServiceOutcome& o : outcomes)
        for (std::size_t i = 0; i < targets.size(); ++i)
            if (o.peak_score >= targets[i]) ++s.target_wins[i];
    std::vector<int> scores;
    std::vector<float> times;
    // Waits are pooled over all services and divided once at the end, so each wait weighs the
    // same. One service with a single 30 s wait and another with three of 10 s give 60 / 4 = 15 s,
    // not the 20 s that averaging the two means would give.
    std::array<double, kStageCount> wait_total{};
    std::array<int, kStageCount> wait_samples{};
    std::array<int, kStageCount> on_target{};
    double served = 0.0;
    double walkouts = 0.0;
    for (const ServiceOutcome& o : outcomes) {
        // An undecided service is no win, yet its score, time, served groups and walkouts still
        // enter the statistics below.
        if (o.decided && o.won) ++s.wins;
        served += o.served;
        walkouts += o.lost;
        scores.push_back(o.score);
        times.push_back(o.time);
        // Counts are matched by role and by place in the rule list alone, so the sums mean
        // something only when all the outcomes were played with the same rules in the same order.
        for (std::size_t r = 0; r < o.fired_rules.size(); ++r)
            add_counts(s.fired_rules[r], o.fired_rules[r]);
        for (int i = 0; i < kStageCount; ++i) {
            wait_total[i] += o.summary.stages[i].total_seconds;
            wait_samples[i] += o.summary.stages[i].samples;
            on_target[i] += o.summary.stages[i].on_target;
        }
        for (const auto& [role, count] : o.fired) s.fired[role] += count;
        for (std::size_t a = 0; a < s.idle_alerts.size(); ++a) s.idle_alerts[a] += o.idle_alerts[a];
        s.lost_points.add(o.lost_points);
    }
    // The median and percentiles read by position and need this order. Each list is sorted by
    // itself, so afterwards a score and a time at the same index no longer belong to one service.
    std::sort(scores.begin(), scores.end());
    std::sort(times.begin(), times.end());
    s.mean = mean_of(scores);
    s.mean_time = mean_of(times);
    s.p10_time = percentile(times, 0.1);
    s.p90_time = percentile(times, 0.9);
    s.median = median(scores);
    s.p10 = percentile(scores, 0.1);
    s.p90 = percentile(scores, 0.9);
    for (int i = 0; i < kStageCount; ++i) {
        // A stage nobody finished has no samples and reads 0 rather than dividing by zero. The
        // share below needs its cast, as both counts are ints and 3 of 4 would otherwise give 0
        // instead of 0.75.
        s.mean_wait[i] = wait_samples[i] ? wait_total[i] / wait_samples[i] : 0.0;
        s.on_target[i] =
            wait_samples[i] ? static_cast<double>(on_target[i]) / wait_samples[i] : 0.0;
    }
    if (s.services > 0) {
        s.mean_served = served / s.services;
        s.mean_walkouts = walkouts / s.services;
    }
    return s;
}

// The counts are indexed by the numeric value of the task type, so each action listed must have a
// value below 9. Actions with no alerts are skipped, and the empty text then tells that "none" is
// due.
std::string idle_alerts_line(const std::array<int, 9>& counts) {
    std::string text;
    for (TaskType action : all_actions()) {
        const int n = counts[static_cast<std::size_t>(action)];
        if (n == 0) continue;
        const ActionInfo& info = action_info(action);
        text += (text.empty() ? " " : ", ") + std::string(role_name(info.role)) + " " + info.label +
                " " + std::to_string(n);
    }
    return "Idle alerts:" + (text.empty() ? std::string(" none") : text);
}

// The fixed widths keep the columns aligned from seed to seed. The reason is joined on as a
// string, outside the buffer, so its length is not limited by it.
std::string outcome_line(const ServiceOutcome& o) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "seed %u  %-9s  score %6d  reputation %3d  served %3d  lost %3d  time %8.2f s  ",
                  o.seed, verdict(o), o.score, o.reputation, o.served, o.lost, o.time);
    return buf + (o.decided ? o.reason : std::string("still running after the time limit"));
}

void print_summary(const EvaluationSummary& s, std::ostream& out) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "wins %d of %d . score mean %.1f, median %.1f, 10th percentile %.1f, 90th "
                  "percentile %.1f",
                  s.wins, s.services, s.mean, s.median, s.p10, s.p90);
    out << buf << '\n' << target_wins_line(s) << '\n' << "mean wait per stage:";
    for (int i = 0; i < kStageCount; ++i) {
        std::snprintf(buf, sizeof buf, "%s %s %.1f s", i ? "," : "",
                      stage_name(static_cast<Stage>(i)), s.mean_wait[i]);
        out << buf;
    }
    out << '\n' << "rules fired per role:";
    bool first = true;
    // Walks the fixed list of roles instead of the map, so a role that fired nothing still shows,
    // with 0, and the order is the same in each run.
    for (Role role : staff_roles) {
        const auto it = s.fired.find(role);
        out << (first ? " " : ", ") << role_name(role) << ' '
            << (it == s.fired.end() ? 0 : it->second);
        first = false;
    }
    out << '\n' << idle_alerts_line(s.idle_alerts) << '\n';
    out << "Lost points: " << biggest_losses_text(s.lost_points) << '\n';
}

// As the window words it, with the restaurant's own scores deciding which targets go untold.
std::string target_wins_line(const EvaluationSummary& s) {
    // The comparison is strict: with a win score of 5000, a target of 5000 is told and one of 5001
    // is "untold".
    std::string line = "wins by target: ";
    for (std::size_t i = 0; i < s.target_wins.size(); ++i) {
        line += std::string(i > 0 ? " . " : "") + win_targets::at(i).name;
        line += s.target_scores[i] > s.win_score
                    ? " untold"
                    : " " + std::to_string(s.target_wins[i]) + " of " + std::to_string(s.services);
    }
    return line;
}

std::string restaurant_id(const EvaluationSettings& settings) {
    return settings.restaurant ? settings.restaurant->id : std::string(kHomeRestaurantId);
}

// Both ends of the seed range are included: first seed 10 with 40 services reads "10 to 49", which
// takes at least one service to make sense. Nine significant digits are enough to give back the
// exact float step, and the typed form stands beside it for the command line.
std::string run_line(const EvaluationSettings& settings) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "seeds %u to %u, win score %d, step %.9g s (--fixed-step %s)",
                  settings.first_seed,
                  settings.first_seed + static_cast<std::uint32_t>(settings.services - 1),
                  settings.win_score, static_cast<double>(settings.step),
                  settings.step_text.c_str());
    // The home restaurant goes unnamed: its results read as they did before there were others.
    const std::string id = restaurant_id(settings);
    if (id == kHomeRestaurantId) return buf;
    return buf + (", restaurant " + id + " (--restaurant " + id + ")");
}

std::string evaluation_out_problem(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    // The calls that take an error code return false on failure instead of throwing, so an
    // unreadable path ends in one of the messages below rather than an exception.
    std::error_code ec;
    if (fs::is_directory(file, ec)) return file.u8string() + " is a folder";
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
        return file.u8string() + " is not a regular file";
    }
    // A bare name such as "results.json" has no parent path and would leave an empty folder to
    // test, so the current folder stands in.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.u8string() + " does not exist";
    // Making and removing a file of our own is the one sure test that the folder takes files.
    if (!SaveSystem::can_write_beside(file)) {
        return "the folder " + folder.u8string() + " is not writable";
    }
    return "";
}

namespace {

// The carriage return lets each count overwrite the last on the same line. No newline follows,
// hence the flush, and run_evaluation ends the line once playing is over.
void show_progress(std::ostream& progress, int done, int total) {
    progress << "\rEvaluating: " << done << " of " << total << std::flush;
}

std::vector<ServiceOutcome> play_here(const EvaluationSettings& settings, std::ostream& out,
                                      std::ostream& progress) {
    std::vector<ServiceOutcome> outcomes;
    for (int i = 0; i < settings.services; ++i) {
        const std::uint32_t seed = settings.first_seed + static_cast<std::uint32_t>(i);
        outcomes.push_back(play_headless_service(seed, settings.step, settings.max_time,
                                                 settings.win_score, RuleBook::current(),
                                                 settings.restaurant));
        out << outcome_line(outcomes.back()) << '\n' << std::flush;
        show_progress(progress, i + 1, settings.services);
    }
    return outcomes;
}

// Takes a copy of the rules in force once for the whole run. The number of workers and their
// executable are not part of the job; they go to start() separately.
EvaluationJob job_of(const EvaluationSettings& settings) {
    EvaluationJob job;
    job.rules = RuleBook::current();
    job.first_seed = settings.first_seed;
    job.services = settings.services;
    job.step = settings.step;
    job.win_score = settings.win_score;
    job.max_time = settings.max_time;
    job.abort_at_seed = settings.abort_at_seed;
    job.stop_at_seed = settings.stop_at_seed;
    job.silence_limit = settings.silence_limit;
    job.restaurant = settings.restaurant;
    return job;
}

// The lines come out in seed order, each as soon as every seed before it is in, so the output
// is the same bytes as when the services are played here.
std::string play_on_workers(const EvaluationSettings& settings, std::ostream& out,
                            std::ostream& progress, std::vector<ServiceOutcome>& outcomes) {
    constexpr int kPollMs = 200;
    EvaluationRun run;
    run.start(job_of(settings), settings.jobs, settings.worker_exe);
    // `printed` is the index of the next seed to write out, not a count of finished ones. `shown`
    // starts at -1 so that even a count of zero is drawn the first time.
    int printed = 0;
    int shown = -1;
    // The flag is tested only after the body, so whatever the last poll brought in is still
    // printed before the loop ends.
    for (bool more = true; more;) {
        more = run.poll(kPollMs);
        // Stops at the first seed still waiting. If seeds 0 and 2 are done and 1 is not, only 0 is
        // printed; once 1 is in, 1 and 2 follow together. A seed that is neither waiting nor done
        // is stepped over without a line, or it would hold back all those after it.
        for (; printed < run.total() && run.state(printed) != EvaluationRun::Seed::Waiting;
             ++printed) {
            if (run.state(printed) == EvaluationRun::Seed::Done) {
                out << outcome_line(run.outcome(printed)) << '\n' << std::flush;
            }
        }
        if (run.done() != shown) show_progress(progress, shown = run.done(), run.total());
    }
    outcomes = run.results();
    const std::vector<std::uint32_t> lost = run.lost_seeds();
    if (lost.empty()) return "";
    // Reads like "Evaluation: 2 of 40 services not played, seeds 7, 12", followed by each failure
    // after a semicolon.
    std::string text = "Evaluation: " + std::to_string(lost.size()) + " of " +
                       std::to_string(run.total()) + " services not played, seeds";
    for (std::size_t i = 0; i < lost.size(); ++i) {
        text += (i ? ", " : " ") + std::to_string(lost[i]);
    }
    for (const std::string& why : run.failures()) text += "; " + why;
    return text;
}

}  // namespace

std::string run_evaluation(const EvaluationSettings& settings, std::ostream& out,
                           std::ostream& progress) {
    std::vector<ServiceOutcome> outcomes;
    // One service gains nothing from a worker, and played here its lines reach the log.
    if (std::min(settings.jobs, settings.services) > 1) {
        // By the time a loss is known, the lines of the services that did finish are already on
        // `out`; only the summary, the run line and the JSON are withheld.
        const std::string lost = play_on_workers(settings, out, progress, outcomes);
        progress << '\n';
        // A summary over part of the seeds would read as the whole: none at all.
        if (!lost.empty()) return lost;
    } else {
        outcomes = play_here(settings, out, progress);
        progress << '\n';
    }
    // The targets come from the restaurant that was played, so the wins by target are judged on
    // its own scores; a null restaurant falls back to the home ones.
    const EvaluationSummary summary =
        summarise(outcomes, settings.win_score, target_scores_of(settings.restaurant.get()));
    print_summary(summary, out);
    out << run_line(settings) << '\n';
    if (settings.json_out.empty()) return "";
    // Written last, after the summary is printed, so a failed write costs only the file and the
    // results can still be read on `out`.
    if (SaveSystem::write_atomic(settings.json_out, evaluation_json(outcomes, summary, settings))) {
        return "";
    }
    return "Could not write the evaluation results to " + settings.json_out.u8string();
}
