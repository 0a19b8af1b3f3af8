#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/coach/coach_evaluator.h"
#include "game/coach/paired_difference.h"
#include "game/coach/rule_edit.h"

struct RestaurantDef;

// The search for better rules: from a rule set, try the edits a player could make, play the
// promising ones longer (successive halving on shared training seeds, compared seed by seed with
// the current rules), take the best edit that beats them beyond noise, and go on from there until
// the budget is spent. What it proposes is then checked on seeds it never saw.
struct CoachSettings {
    int budget = 1200;  // services the search may play; the held-out check comes on top
    int win_score = 5000;
    std::uint32_t train_first_seed = 0;
    int first_look = 4;           // seeds every candidate gets
    int confirm_seeds = 32;       // seeds the last candidate standing must win on
    int batch = 16;               // candidates raced against each other at once
    int batches_per_round = 100;  // batches raced before the search gives up on the current rules
    std::uint32_t holdout_first_seed = 1000;
    int holdout_services = 80;
    // Test hook for a search on worker processes: the worker handed this seed stops.
    long long worker_stop_at_seed = -1;
    // The restaurant the trials play; null: the home restaurant as the service loads it.
    std::shared_ptr<const RestaurantDef> restaurant;
};

struct CoachStep {
    RuleEdit edit;
    std::string text;  // in the editor's words
    PairedDifference training;
    std::string evidence;  // what it changed on the training seeds, see evidence_sentence
};

struct CoachProgress {
    int accepted = 0;  // edits taken so far
    int candidates = 0;
    int services = 0;
    int budget = 0;
    std::string best;  // the best edit so far, in the editor's words
};

// A choice offered to the player: the first `edits` steps of the search, checked on the held-out
// seeds against the rules before. Fewer edits keep more of the player's own list.
struct CoachProposal {
    int edits = 0;
    RuleSets rules;
    PairedDifference holdout;
    std::vector<ServiceOutcome> holdout_outcomes;
    bool offered = false;  // better on the held-out seeds
};

constexpr int kMaxProposals = 3;

struct CoachReport {
    RuleSets before;
    RuleSets after;
    std::vector<CoachStep> steps;
    int candidates = 0;
    int services = 0;          // played by the search
    int holdout_played = 0;    // played by the held-out check
    bool checked = false;      // the held-out check was made
    PairedDifference holdout;  // before -> after on the held-out seeds
    bool offered = false;      // better on the held-out seeds: worth showing
    // Every step taken, then fewer (about half, then the first alone), the most edits first;
    // the first is `after` with `holdout` and `offered` above.
    std::vector<CoachProposal> proposals;
    std::vector<ServiceOutcome> holdout_before;  // the rules before, on the held-out seeds
    std::vector<std::string> notes;  // what the player should know about their rules or score
    std::string problem;             // why the search failed; nothing is offered then
};

using CoachProgressFn = std::function<void(const CoachProgress&)>;

// How many of `steps` edits each proposal keeps, the most first: all, about half, one.
std::vector<int> proposal_sizes(int steps);

// Services needed before the search can compare anything at all.
int coach_minimum_budget(const CoachSettings& settings);

CoachReport run_coach(const RuleSets& start, const CoachSettings& settings,
                      CoachEvaluator& evaluator, const CoachProgressFn& progress = {});

// Races `candidates` against `current` on the training seeds by successive halving; the index of
// the one that beats `current` beyond noise, or -1. `services` receives what was played.
int race_candidates(const RuleSets& current, const std::vector<RuleSets>& candidates,
                    const CoachSettings& settings, CoachEvaluator& evaluator, int& services);

// Whether `holdout` shows the proposal better on the unseen seeds: more wins with no lower score,
// or a higher mean score whose 95% interval lies above zero.
bool holdout_better(const PairedDifference& holdout);
