#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform_process.h"
#include "game/evaluation/evaluation_protocol.h"

// An evaluation spread over worker processes (this game's executable in worker mode), each
// handed one seed at a time so a long service on one core does not hold up the rest. Nothing
// here blocks unless asked to: a screen can start a run, poll it once a frame and cancel it.
// A worker that dies loses the seeds it was playing; the others carry on with the rest. So does
// a worker that sends nothing for far longer than its longest service could take (stopped, or
// stuck in a loop): it is ended.
class EvaluationRun {
public:
    enum class Seed { Waiting, Done, Lost };

    // How long a worker may send nothing, in seconds: a minute, plus a millisecond for every
    // frame of the longest service the job allows (an hour at 1/60 s: 276 s in all), many times
    // what a worker on a busy processor takes. `job.silence_limit`, when above 0, stands instead.
    static double silence_limit(const EvaluationJob& job);

    EvaluationRun() = default;
    EvaluationRun(const EvaluationRun&) = delete;
    EvaluationRun& operator=(const EvaluationRun&) = delete;
    ~EvaluationRun() { cancel(); }

    // Starts up to `jobs` workers from `exe`; false (with `failure()`) when none would start.
    bool start(const EvaluationJob& job, int jobs, const std::filesystem::path& exe);
    // Takes in what the workers sent, hands out seeds and notes workers that ended, waiting at
    // most `timeout_ms` for news (0: never waits). True while services are still to come.
    bool poll(int timeout_ms = 0);
    // Kills every worker and waits for each, so no process is left behind.
    void cancel();

    bool running() const { return running_; }
    int total() const { return static_cast<int>(state_.size()); }
    int done() const { return done_; }
    Seed state(int index) const { return state_[static_cast<std::size_t>(index)]; }
    // The outcome of service `index` (seed first_seed + index) once it is Done.
    const ServiceOutcome& outcome(int index) const {
        return *outcomes_[static_cast<std::size_t>(index)];
    }
    // Finished services in seed order.
    std::vector<ServiceOutcome> results() const;
    std::vector<std::uint32_t> lost_seeds() const;
    // How workers ended unexpectedly, one sentence each; empty when none did.
    const std::vector<std::string>& failures() const { return failures_; }

private:
    struct Worker {
        platform::ChildProcess process;
        std::string inbox;
        std::vector<int> playing;  // indices handed out and not yet answered
        bool told_to_end = false;
        std::string refusal;  // why the worker would not play the job, as it said
        std::chrono::steady_clock::time_point last_news;
    };

    void hand_out(Worker& w);
    bool take_lines(Worker& w);
    void worker_ended(Worker& w, bool expected);
    void lose_seeds(Worker& w, const std::string& why);
    void end_silent_workers();
    void lose_unplayed();

    EvaluationJob job_;
    std::vector<Worker> workers_;
    std::vector<Seed> state_;
    std::vector<std::optional<ServiceOutcome>> outcomes_;
    std::vector<std::string> failures_;
    double silence_limit_ = 0.0;
    int next_ = 0;
    int done_ = 0;
    bool running_ = false;
};
