#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "game/coach/coach_search.h"

// The coach behind a window: the search runs on a thread of its own while a screen polls its
// progress once a frame and may cancel it at any time. Cancelling ends every worker before it
// returns. The rules are copied at the start, so editing them meanwhile changes nothing here.
class CoachSession {
public:
    CoachSession() = default;
    CoachSession(const CoachSession&) = delete;
    CoachSession& operator=(const CoachSession&) = delete;
    ~CoachSession() { cancel(); }

    // What plays the search's services; empty: `jobs` worker processes started from `exe`.
    using EvaluatorMaker = std::function<std::unique_ptr<CoachEvaluator>()>;

    void start(const RuleSets& rules, const CoachSettings& settings,
               const std::filesystem::path& exe, int jobs, EvaluatorMaker make = {});
    // Stops the search and waits for it; the report then says "cancelled".
    void cancel();

    bool running() const { return running_.load(); }
    // True once the search has ended by itself or by cancel(); the report is then complete.
    bool finished() const { return finished_.load(); }
    CoachProgress progress() const;
    // Services played so far, the held-out check's among them, as each finishes.
    int services_played() const { return played_.load(); }
    // Services the budget and the held-out check still need, from what has been accepted so far.
    int services_to_play() const;
    // Seconds until the budget and the held-out check are played, from the pace so far; -1 before
    // the first service.
    double seconds_left() const;
    const CoachReport& report() const { return report_; }

private:
    void run(RuleSets rules, CoachSettings settings, std::unique_ptr<CoachEvaluator> evaluator);

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> finished_{false};
    mutable std::mutex mutex_;
    CoachProgress progress_;
    int holdout_services_ = 0;  // per rule set played on the held-out seeds
    std::atomic<int> played_{0};
    std::chrono::steady_clock::time_point started_;
    CoachReport report_;
};
