/*
 * Turns runs of many services into trials that can be stored, shown and compared. Runner plays the
 * services on worker processes; once a poll sees the run over, make_trial packs the rules, summary
 * and scores under a key made from their content. Sessions files trials by that key and remembers
 * which two are on show, and the free functions turn trials into bins, text lines and verdicts.
 * The caller starts a run, polls until the status leaves Running, and reads the result only after
 * Finished.
 */
#include "game/evaluation/rule_lab.h"

#include "engine/log.h"
#include "game/save/save_system.h"

#include "game/restaurants/restaurant_def.h"
#include "game/rules/actions.h"
#include "game/service/lost_points.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace rule_lab {

namespace {

// Relative to the earlier figure when that is above 1 in size, absolute below that; see compare().
constexpr double kTolerance = 1e-9;
constexpr int kTidyStep = 100;  // bin edges land on whole hundreds of points

bool same_rule(const Rule& a, const Rule& b) {
    return a.condition == b.condition && a.action == b.action && a.value == b.value &&
           a.enabled == b.enabled;
}

std::string per_service(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Rounds towards positive infinity, so with a step of 100, 201 gives 300 but -250 gives -200. The
// step must not be zero.
int round_up(int v, int step) { return static_cast<int>(std::ceil(double(v) / step)) * step; }

}  // namespace

std::string trial_key(const RuleSets& rules, int win_score, const RestaurantDef* restaurant) {
    // The win score is part of the key, so the same rules tried at another win score are stored as
    // a separate trial.
    std::string key = SaveSystem::rules_line(rules) + " win " + std::to_string(win_score);
    // The home restaurant as the service loads it keeps the key it always had.
    if (restaurant == nullptr) return key;
    char digest[24];
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(restaurant->digest()));
    return key + " in " + restaurant->id + " " + digest;
}

Trial make_trial(const RuleSets& rules, int win_score, const std::vector<ServiceOutcome>& outcomes,
                 const RestaurantDef* restaurant) {
    Trial t;
    t.key = trial_key(rules, win_score, restaurant);
    t.rules = rules;
    t.win_score = win_score;
    t.summary = summarise(outcomes, win_score, target_scores_of(restaurant));
    for (const ServiceOutcome& o : outcomes) t.scores.push_back(o.score);
    return t;
}

std::vector<std::string> figure_lines(const Trial& trial) {
    std::ostringstream out;
    // The summary is printed into a string and cut at its line ends, so the wording stays in
    // print_summary alone.
    print_summary(trial.summary, out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<int> histogram(const std::vector<int>& scores, int low, int high, int bins) {
    // Zero or negative `bins` still gives one bin, which keeps the division and the clamp below
    // valid.
    std::vector<int> counts(static_cast<std::size_t>(std::max(bins, 1)), 0);
    // A width of at least 1 avoids dividing by zero when low equals high. From 0 to 1200 in 12
    // bins the width is 100: a score of 250 lands in bin 2, and 1200 would be bin 12 but is
    // clamped to 11. Scores outside the range count in the end bins.
    const double width = std::max(1.0, double(high - low) / counts.size());
    for (int s : scores) {
        const int bin = static_cast<int>(std::floor((s - low) / width));
        ++counts[static_cast<std::size_t>(std::clamp(bin, 0, int(counts.size()) - 1))];
    }
    return counts;
}

std::pair<int, int> shared_range(const Trial& a, const Trial* b, int bins) {
    int low = std::min(0, a.win_score);
    int high = a.win_score;
    for (const Trial* t : {&a, b}) {
        if (!t) continue;
        for (int s : t->scores) {
            low = std::min(low, s);
            high = std::max(high, s);
        }
    }
    // Whole hundreds per bin, and the win score on a bin edge so no bar straddles it; one bin
    // of slack pays for moving the edges there.
    const int n = std::max(bins, 2);
    // The step is sized for n - 1 bins, as the start may move down by less than one step. With a
    // win score of 900, scores up to 1450, low 0 and 12 bins: 1460 / 11 is 132, rounded up to 200.
    // The start is 900 - 1000 = -100 and the end 2300, so 900 is the edge after five bins.
    const int step = std::max(kTidyStep, round_up((high - low + n - 2) / (n - 1), kTidyStep));
    const int start = a.win_score - round_up(a.win_score - low, step);
    return {start, start + step * n};
}

Change compare(double before, double after, int better) {
    Change c;
    if (std::abs(after - before) <= kTolerance * std::max(1.0, std::abs(before))) return c;
    c.direction = after > before ? 1 : -1;
    // Walkouts falling from 3 to 2 with `better` at -1 give direction -1 and verdict +1.
    c.verdict = better * c.direction;
    return c;
}

// Null for an unknown key, as for the empty keys before the first shows. Map nodes do not move, so
// a pointer stays good while more trials are added.
const Trial* Sessions::find(const std::string& key) const {
    const auto it = trials_.find(key);
    return it == trials_.end() ? nullptr : &it->second;
}

void Sessions::show(Trial trial) {
    const std::string key = trial.key;
    // emplace keeps a trial already stored under this key. The key was copied first because the
    // trial is moved from here.
    trials_.emplace(key, std::move(trial));
    // Showing the current trial again must not make it its own comparison. Showing A, B, then A
    // leaves A current and B previous.
    if (key == current_) return;
    previous_ = current_;
    current_ = key;
}

Sessions& session() {
    static Sessions sessions;
    return sessions;
}

bool Runner::start(const RuleSets& rules, int win_score, const std::filesystem::path& exe, int jobs,
                   double silence_limit, const TrialHooks& hooks) {
    cancel();
    rules_ = rules;
    win_score_ = win_score;
    // Held until poll() builds the trial, which needs the restaurant for its key and target
    // scores.
    restaurant_ = hooks.restaurant;
    services_ = hooks.services;
    failure_.clear();
    EvaluationJob job;
    job.rules = rules;
    job.first_seed = 0;
    job.services = services_;
    job.stop_at_seed = hooks.stop_at_seed;
    job.step = kStep;
    job.win_score = win_score;
    job.background = true;
    job.silence_limit = silence_limit;
    job.restaurant = hooks.restaurant;
    run_ = std::make_unique<EvaluationRun>();
    // An empty path fails before any worker is started, and with no failure recorded the message
    // about the executable is used.
    if (exe.empty() || !run_->start(job, jobs, exe)) {
        failure_ = run_->failures().empty() ? "the game's own executable was not found"
                                            : run_->failures().front();
        run_.reset();
        status_ = Status::Failed;
        return false;
    }
    status_ = Status::Running;
    return true;
}

Runner::Status Runner::poll() {
    if (status_ != Status::Running || !run_) return status_;
    // True while the run still has work; everything below happens once, when it has ended.
    if (run_->poll(0)) return status_;
    const std::vector<std::uint32_t> lost = run_->lost_seeds();
    // One lost service fails the whole trial, so a summary never rests on fewer services than were
    // asked for.
    if (!lost.empty()) {
        failure_ = std::to_string(lost.size()) + " of " + std::to_string(services_) +
                   (lost.size() == 1 ? " services was" : " services were") + " lost with a worker";
        if (!run_->failures().empty()) failure_ += " (" + run_->failures().front() + ")";
        status_ = Status::Failed;
    } else {
        result_ = make_trial(rules_, win_score_, run_->results(), restaurant_.get());
        status_ = Status::Finished;
    }
    run_.reset();
    return status_;
}

void Runner::cancel() {
    if (run_) run_->cancel();
    run_.reset();
    status_ = Status::Idle;
}

}  // namespace rule_lab

namespace rule_lab {

double time_left(double elapsed, int done, int total) {
    if (done <= 0 || total <= 0) return -1.0;
    // Average pace times what remains: 30 seconds for 12 of 40 services is 2.5 each, so 70 for the
    // other 28.
    return std::ceil(elapsed / done * std::max(0, total - done));
}

Change compare_on_target(double before, double after, double served_before, double served_after) {
    Change c = compare(before, after, 1);
    // Only the praise is dropped: the direction still shows the rise, and a fall keeps its -1.
    if (c.verdict > 0 && served_after < served_before) c.verdict = 0;
    return c;
}

std::vector<std::string> trouble_lines(const EvaluationSummary& summary) {
    // The alerts are counted over the whole trial, and say so beside the figures per service.
    std::string idle = idle_alerts_line(summary.idle_alerts);
    // Inserted by position, so the line has to begin with the words "Idle alerts".
    idle.insert(std::string("Idle alerts").size(),
                " over all " + std::to_string(summary.services) + " services");
    return {"Served " + per_service(summary.mean_served) + " . walkouts " +
                per_service(summary.mean_walkouts) + " per service",
            idle,
            // Under figures per service: the losses per service too, not their sum.
            "Lost most per service: " +
                biggest_losses_per_service_text(summary.lost_points, summary.services)};
}

std::array<std::vector<bool>, 4> changed_rules(const RuleSets& mine, const RuleSets& other) {
    std::array<std::vector<bool>, 4> changed;
    for (std::size_t r = 0; r < changed.size(); ++r) {
        const std::vector<Rule>& list = mine[r].rules;
        const std::vector<Rule>& theirs = other[r].rules;
        // The length test comes first, so theirs[k] is never read past its end.
        for (std::size_t k = 0; k < list.size(); ++k)
            changed[r].push_back(k >= theirs.size() || !same_rule(list[k], theirs[k]));
    }
    return changed;
}

std::string differences_text(const RuleSets& mine, const RuleSets& other) {
    std::string text;
    for (std::size_t r = 0; r < mine.size(); ++r) {
        const std::size_t n = std::max(mine[r].rules.size(), other[r].rules.size());
        std::string places;
        for (std::size_t k = 0; k < n; ++k) {
            const bool differs = k >= mine[r].rules.size() || k >= other[r].rules.size() ||
                                 !same_rule(mine[r].rules[k], other[r].rules[k]);
            if (differs) places += " P" + std::to_string(k + 1);
        }
        if (places.empty()) continue;
        // Index r must mean the same role in staff_roles as in the rule sets.
        text += (text.empty() ? "" : " . ") + std::string(role_name(staff_roles[r])) + places;
    }
    return text.empty() ? "none" : text;
}

}  // namespace rule_lab
