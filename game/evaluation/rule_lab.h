#pragma once

#include "game/evaluation/evaluation.h"
#include "game/evaluation/evaluation_workers.h"
#include "game/rules/rules.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct RestaurantDef;

// The rule lab's model: a trial plays the rules being edited on many services in worker
// processes, and the session remembers every trial by the rule set's content, so the same rules
// tried again show their result at once. Nothing here draws; the lab's panel does.
namespace rule_lab {

constexpr int kServices = 40;  // seeds 0 to 39
constexpr float kStep = 1.f / 60.f;
constexpr int kBins = 12;

struct Trial {
    std::string key;
    RuleSets rules;
    int win_score = 0;
    EvaluationSummary summary;
    std::vector<int> scores;  // one per service, in seed order
};

// The canonical text of a rule set at a win score in a restaurant (null: the home restaurant as
// the service loads it): two trials with the same key play the same. A restaurant changed on
// disk has another digest, and so another key.
std::string trial_key(const RuleSets& rules, int win_score,
                      const RestaurantDef* restaurant = nullptr);
Trial make_trial(const RuleSets& rules, int win_score, const std::vector<ServiceOutcome>& outcomes,
                 const RestaurantDef* restaurant = nullptr);
// The figures of the trial in the words `--evaluate` prints them, one line each.
std::vector<std::string> figure_lines(const Trial& trial);

// Scores counted into `bins` equal bins from `low` to `high` (the last bin takes `high`).
std::vector<int> histogram(const std::vector<int>& scores, int low, int high, int bins);
// A score range that holds every score of both trials and the win score, in `bins` bins of
// whole hundreds with the win score on an edge, so two histograms side by side share one scale.
std::pair<int, int> shared_range(const Trial& a, const Trial* b, int bins);

// How a figure moved from the earlier trial to this one.
struct Change {
    int direction = 0;  // +1 up, -1 down, 0 the same
    int verdict = 0;    // +1 better, -1 worse, 0 neither or no judgement
};
// `better` is +1 when a higher figure is better, -1 when lower is better, 0 for no judgement.
Change compare(double before, double after, int better);

// The waits of a stage moved from `before` to `after` (shares on target, 0 to 1). Fewer groups
// served leave only the quicker waits behind, so a rise then earns no praise.
Change compare_on_target(double before, double after, double served_before, double served_after);

// What went wrong, under a trial's headline: groups served and walkouts per service, the idle
// alerts, and the three costliest lost points.
std::vector<std::string> trouble_lines(const EvaluationSummary& summary);

// For each role (Host to Bartender), which rules of `mine` differ from `other`'s rule at the same
// place (a rule `other` lacks, another condition, value or action, or switched the other way).
std::array<std::vector<bool>, 4> changed_rules(const RuleSets& mine, const RuleSets& other);
// "Host P2 . Runner P3 P4", the places where `mine` differs from `other` (both ways: a rule
// `other` has past the end of `mine` counts as well), or "none".
std::string differences_text(const RuleSets& mine, const RuleSets& other);

// Seconds a trial still needs at the pace so far (rounded up to whole seconds), or -1 before
// its first service is done.
double time_left(double elapsed, int done, int total);

// What a trial plays besides the rules: the restaurant in force (null: the home restaurant as the
// service loads it), and what a test may change: its size, and a worker that stops (see
// EvaluationJob).
struct TrialHooks {
    int services = kServices;
    long long stop_at_seed = -1;
    std::shared_ptr<const RestaurantDef> restaurant;
};

// Every trial of this session, and which two are on show.
class Sessions {
public:
    const Trial* find(const std::string& key) const;
    // Stores the trial (if new) and shows it; the one shown before becomes the comparison.
    void show(Trial trial);
    const Trial* current() const { return find(current_); }
    const Trial* previous() const { return find(previous_); }
    std::size_t size() const { return trials_.size(); }

private:
    std::map<std::string, Trial> trials_;
    std::string current_;
    std::string previous_;
};

// The trials outlive each opening of the editor (the paused service makes a new one each time)
// for as long as the game runs.
Sessions& session();

// One trial in progress, on worker processes started from the game's own executable. The rules
// are copied at the start, so editing them afterwards changes nothing here.
class Runner {
public:
    enum class Status { Idle, Running, Finished, Failed };

    // `silence_limit`: seconds a worker may send nothing before it is ended (0: worked out from
    // the trial's services).
    bool start(const RuleSets& rules, int win_score, const std::filesystem::path& exe, int jobs,
               double silence_limit = 0.0, const TrialHooks& hooks = {});
    // Takes in what the workers sent without waiting; Finished once, with the trial in `result`.
    Status poll();
    // Ends every worker and waits for each.
    void cancel();

    Status status() const { return status_; }
    int done() const { return run_ ? run_->done() : 0; }
    int total() const { return services_; }
    const Trial& result() const { return result_; }
    const std::string& failure() const { return failure_; }

private:
    std::unique_ptr<EvaluationRun> run_;
    RuleSets rules_{};
    int win_score_ = 0;
    std::shared_ptr<const RestaurantDef> restaurant_;
    int services_ = kServices;
    Status status_ = Status::Idle;
    Trial result_;
    std::string failure_;
};

}  // namespace rule_lab
