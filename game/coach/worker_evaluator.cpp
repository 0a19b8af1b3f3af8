/*
 * Plays a batch of coach trials in evaluation workers, several trials at once within a shared
 * limit of jobs_ workers. play starts trials in order while workers are free, polls the active
 * runs and files each finished run's results under its trial's own index, so the order in which
 * runs end does not matter. A run with lost services ends the whole batch with a text saying why;
 * an empty text means success.
 */
#include "game/coach/worker_evaluator.h"
#include "game/common/text_format.h"

#include <algorithm>
#include <memory>

#include "game/evaluation/evaluation_workers.h"

namespace {

constexpr int kPollMs = 5;

struct ActiveTrial {
    std::unique_ptr<EvaluationRun> run;
    std::size_t trial = 0;
    int workers = 0;
    // Services already reported through on_service; play catches up with the run's own count after
    // each poll.
    int done = 0;
};

EvaluationJob job_of(const CoachTrial& t, int win_score, float step, const WorkerEvaluator& hooks) {
    EvaluationJob job;
    job.rules = t.rules;
    job.first_seed = t.first_seed;
    job.services = t.services;
    job.win_score = win_score;
    job.step = step;
    job.background = true;
    job.abort_at_seed = hooks.abort_at_seed;
    job.stop_at_seed = hooks.stop_at_seed;
    job.restaurant = hooks.restaurant;
    return job;
}

std::string lost_text(const EvaluationRun& run) {
    std::string text =
        counted(static_cast<long long>(run.lost_seeds().size()), "service was", "services were") +
        " not played";
    for (const std::string& why : run.failures()) text += "; " + why;
    return text;
}

// Workers for the next trial: one each while trials outnumber the free workers, else a share
// of them, so the last trials of a batch still use every core.
int workers_for(const CoachTrial& t, int free, std::size_t trials_left) {
    // With 8 free workers and 3 long trials left, the shares are 8/3 = 2, then 6/2 = 3, then 3/1 =
    // 3.
    const int share = std::max(1, free / static_cast<int>(std::max<std::size_t>(trials_left, 1)));
    return std::max(1, std::min({share, free, t.services}));
}

}  // namespace

std::string WorkerEvaluator::play(const std::vector<CoachTrial>& trials, int win_score,
                                  std::vector<std::vector<ServiceOutcome>>& out) {
    out.assign(trials.size(), {});
    std::vector<ActiveTrial> active;
    std::size_t next = 0;
    int busy = 0;
    while (next < trials.size() || !active.empty()) {
        if (should_stop && should_stop()) return kCoachCancelled;  // the runs end their workers
        for (; next < trials.size() && busy < jobs_; ++next) {
            // A trial without services takes no worker and keeps its empty entry in out.
            if (trials[next].services <= 0) continue;
            ActiveTrial a{std::make_unique<EvaluationRun>(), next, 0, 0};
            a.workers = workers_for(trials[next], jobs_ - busy, trials.size() - next);
            if (!a.run->start(job_of(trials[next], win_score, step, *this), a.workers, exe_))
                return lost_text(*a.run);
            busy += a.workers;
            active.push_back(std::move(a));
        }
        for (std::size_t i = 0; i < active.size();) {
            ActiveTrial& a = active[i];
            // The first run alone gets the wait, so it does not add up over many runs.
            const bool more = a.run->poll(i == 0 ? kPollMs : 0);
            for (; a.done < a.run->done(); ++a.done)
                if (on_service) on_service();
            if (more) {
                ++i;
                continue;
            }
            if (!a.run->lost_seeds().empty()) return lost_text(*a.run);
            // a refers into active, so its results and worker count are taken before the erase.
            out[a.trial] = a.run->results();
            busy -= a.workers;
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return "";
}
