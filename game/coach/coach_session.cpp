/*
 * Runs one rule search on a background thread and lets the owning thread poll it. The search
 * thread publishes progress under a mutex, counts services in an atomic, and writes the report
 * before raising the finished flag. Remaining work and time are worked out on demand from those
 * shared values. Starting again first ends and joins the earlier search.
 */
#include "game/coach/coach_session.h"

#include <algorithm>

#include "game/coach/worker_evaluator.h"

namespace {

std::unique_ptr<CoachEvaluator> workers(const std::filesystem::path& exe, int jobs,
                                        const CoachSettings& settings) {
    auto evaluator = std::make_unique<WorkerEvaluator>(exe, jobs);
    evaluator->stop_at_seed = settings.worker_stop_at_seed;
    evaluator->restaurant = settings.restaurant;
    return evaluator;
}

}  // namespace

void CoachSession::start(const RuleSets& rules, const CoachSettings& settings,
                         const std::filesystem::path& exe, int jobs, EvaluatorMaker make) {
    // Assigning to a thread that is still joinable would terminate the program, and the resets
    // below touch fields the old thread writes. cancel() leaves stop_ true, so it has to be
    // cleared afterwards.
    cancel();
    stop_ = false;
    finished_ = false;
    running_ = true;
    report_ = {};
    progress_ = {};
    progress_.budget = settings.budget;
    holdout_services_ = settings.holdout_services;
    played_ = 0;
    started_ = std::chrono::steady_clock::now();
    std::unique_ptr<CoachEvaluator> evaluator = make ? make() : workers(exe, jobs, settings);
    thread_ = std::thread(&CoachSession::run, this, rules, settings, std::move(evaluator));
}

void CoachSession::cancel() {
    stop_ = true;
    // Also joins a search that ended by itself, whose thread stays joinable until then.
    if (thread_.joinable()) thread_.join();
    running_ = false;
}

void CoachSession::run(RuleSets rules, CoachSettings settings,
                       std::unique_ptr<CoachEvaluator> evaluator) {
    evaluator->should_stop = [this] { return stop_.load(); };
    evaluator->on_service = [this] { ++played_; };
    CoachReport report = run_coach(rules, settings, *evaluator, [this](const CoachProgress& p) {
        const std::lock_guard<std::mutex> lock(mutex_);
        progress_ = p;
    });
    // The report is read only once finished_ is set, so it needs no lock of its own.
    report_ = std::move(report);
    finished_ = true;
    running_ = false;
}

CoachProgress CoachSession::progress() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return progress_;
}

int CoachSession::services_to_play() const {
    const CoachProgress p = progress();
    // The rules before the search are played on the held-out seeds too, hence the extra one: three
    // proposals at 80 services each add 4 * 80 = 320 to the budget.
    const int held_out_sets = 1 + static_cast<int>(proposal_sizes(std::max(p.accepted, 1)).size());
    return std::max(p.budget + held_out_sets * holdout_services_ - played_.load(), 0);
}

double CoachSession::seconds_left() const {
    const int played = played_.load();
    if (played <= 0) return -1.0;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    // Ten services in 20 seconds with 600 to go gives 1200 seconds.
    return elapsed / played * services_to_play();
}
