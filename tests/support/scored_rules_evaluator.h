#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/coach/coach_evaluator.h"
#include "game/coach/rule_edit.h"

// A coach's evaluator that plays no service: the rules whose key is `house` score `house_score`
// a service and any other rules `others` (plus a spread by seed), so a test decides whether the
// search finds a proposal, in a fraction of the time the workers take. It counts its services as
// the workers do. While `hold` is set it waits, so a test can see the search running.
class ScoredRulesEvaluator : public CoachEvaluator {
public:
    ScoredRulesEvaluator(std::string house, int house_score, int others,
                         const std::atomic<bool>* hold = nullptr)
        : house_(std::move(house)), house_score_(house_score), others_(others), hold_(hold) {}

    std::string play(const std::vector<CoachTrial>& trials, int win_score,
                     std::vector<std::vector<ServiceOutcome>>& out) override {
        constexpr int kSpread = 300;
        while (hold_ && *hold_) {
            if (should_stop && should_stop()) return "cancelled";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        out.assign(trials.size(), {});
        for (std::size_t i = 0; i < trials.size(); ++i) {
            const bool house = rule_sets_key(trials[i].rules) == house_;
            for (int k = 0; k < trials[i].services; ++k) {
                if (should_stop && should_stop()) return "cancelled";
                ServiceOutcome o;
                o.seed = trials[i].first_seed + static_cast<std::uint32_t>(k);
                o.score = (house ? house_score_ : others_) + static_cast<int>(o.seed % kSpread);
                o.won = o.score >= win_score;
                out[i].push_back(o);
                if (on_service) on_service();
            }
        }
        return "";
    }

private:
    std::string house_;
    int house_score_;
    int others_;
    const std::atomic<bool>* hold_;
};
