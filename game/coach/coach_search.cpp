/*
 * Improves a set of staff rules by greedy search: each round tries batches of single edits to the
 * current rules, races them on shared training seeds and adopts at most one winner, until the
 * budget, the evidence or the evaluator gives out. Outcomes are cached by rule set key, so a set
 * is charged only for seeds it has not played yet. The accepted edits are then replayed on
 * held-out seeds against the starting rules to decide what is offered. Everything gathers in one
 * CoachReport, whose service count is also what the budget is measured against.
 */
#include "game/coach/coach_search.h"

#include <algorithm>
#include <map>
#include <random>

#include "game/coach/coach_evidence.h"
#include "game/coach/edit_generator.h"
#include "game/common/win_targets.h"
#include "game/evaluation/evaluation.h"

namespace {

// One-sided 95%: the last candidate standing is taken only when chance alone would rarely make
// it look this much better.
constexpr double kConfirmZ = 1.645;
// Each rung of the race keeps a third of the candidates and doubles their seeds.
constexpr std::size_t kKeepShare = 3;
constexpr int kSeedGrowth = 2;

class Search {
public:
    Search(const CoachSettings& settings, CoachEvaluator& evaluator,
           const CoachProgressFn& progress, CoachReport& report)
        : s_(settings), evaluator_(evaluator), progress_(progress), report_(report) {}

    // One accepted edit, or false when the budget, the candidates or the evidence ran out.
    bool round(RuleSets& current, int round_index);
    int race(const RuleSets& current, const std::vector<RuleSets>& candidates,
             const std::vector<std::string>& texts);
    bool failed() const { return !report_.problem.empty(); }
    bool any_win() const;
    // Whether `sets` won every training service they played, so no edit could win more.
    bool all_won(const RuleSets& sets);
    // Plays the rules before and every proposal on the held-out seeds, in one go.
    std::string play_holdout();

private:
    // Asking for a set that has not played creates an empty list. The reference stays good while
    // other sets are added, since std::map does not move its elements, so two lists can be held at
    // once.
    const std::vector<ServiceOutcome>& outcomes(const RuleSets& sets) {
        return played_[rule_sets_key(sets)];
    }
    // Held-out services are recorded in holdout_played instead, so they take nothing from this
    // budget.
    int left() const { return s_.budget - report_.services; }
    int cost(const std::vector<const RuleSets*>& sets, int n);
    bool ensure(const std::vector<const RuleSets*>& sets, int n);
    void tell(const std::string& best);

    const CoachSettings& s_;
    CoachEvaluator& evaluator_;
    // A copy, unlike the settings: race_candidates passes a temporary. It may be empty, which tell
    // checks.
    CoachProgressFn progress_;
    CoachReport& report_;
    // Training outcomes of every rule set played, by seed from the first training seed.
    std::map<std::string, std::vector<ServiceOutcome>> played_;
    std::string best_;
    bool spent_ = false;  // a race could not afford its next rung
};

// Keyed by rule set, so equal sets count once, just as ensure plays them once: with n = 8, two
// equal candidates holding 3 outcomes cost 5, not 10.
int Search::cost(const std::vector<const RuleSets*>& sets, int n) {
    std::map<std::string, int> missing;
    for (const RuleSets* s : sets) {
        const std::string key = rule_sets_key(*s);
        missing[key] = std::max(0, n - static_cast<int>(played_[key].size()));
    }
    int total = 0;
    for (const auto& [key, count] : missing) total += count;
    return total;
}

// Plays every set up to `n` training seeds in one go, so the workers see the whole batch.
bool Search::ensure(const std::vector<const RuleSets*>& sets, int n) {
    std::vector<CoachTrial> trials;
    std::vector<std::string> keys;
    for (const RuleSets* s : sets) {
        const std::string key = rule_sets_key(*s);
        const int have = static_cast<int>(played_[key].size());
        if (have >= n || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
        // Starts at the first seed not yet played: with 4 outcomes held and n = 8, it plays the 4
        // seeds from train_first_seed + 4.
        trials.push_back({*s, s_.train_first_seed + static_cast<std::uint32_t>(have), n - have});
    }
    if (trials.empty()) return true;
    std::vector<std::vector<ServiceOutcome>> out;
    const std::string problem = evaluator_.play(trials, s_.win_score, out);
    // A failed play adds no outcomes and no services. The problem text is what lets failed() tell
    // this from a race without a winner.
    if (!problem.empty()) {
        report_.problem = problem;
        return false;
    }
    for (std::size_t i = 0; i < trials.size(); ++i) {
        // Appending in seed order keeps entry k of every list on seed train_first_seed + k, which
        // the paired comparisons rest on.
        auto& have = played_[keys[i]];
        have.insert(have.end(), out[i].begin(), out[i].end());
        report_.services += trials[i].services;
    }
    tell(best_);
    return true;
}

// The text is remembered so that ensure can report new service counts without losing the edit last
// shown.
void Search::tell(const std::string& best) {
    best_ = best;
    if (progress_)
        progress_({static_cast<int>(report_.steps.size()), report_.candidates, report_.services,
                   s_.budget, best_});
}

// Successive halving: every candidate gets a first look, the better third goes on with twice the
// seeds, until one is left on the full count. Returns its index when it beats the current rules
// beyond noise, else -1.
int Search::race(const RuleSets& current, const std::vector<RuleSets>& candidates,
                 const std::vector<std::string>& texts) {
    // Indices rather than sets are sorted and cut, so the survivor still points at its own entry
    // in candidates and texts, which must be equally long.
    std::vector<std::size_t> alive(candidates.size());
    for (std::size_t i = 0; i < alive.size(); ++i) alive[i] = i;
    // With a first look of 4 and 24 confirming seeds the rungs are 4, 8, 16 and 24; the minimum
    // stops the last doubling at 24.
    for (int n = s_.first_look;; n = std::min(n * kSeedGrowth, s_.confirm_seeds)) {
        // The current rules climb every rung too, as each gain is measured against them on the
        // same seeds.
        std::vector<const RuleSets*> sets = {&current};
        for (std::size_t i : alive) sets.push_back(&candidates[i]);
        // Checked before anything plays, so a rung is either paid for in full or not started.
        // Setting spent_ also ends the rounds.
        if (cost(sets, n) > left()) {
            spent_ = true;
            return -1;
        }
        if (n == s_.first_look) {
            report_.candidates += static_cast<int>(candidates.size());
            // Told before they play, so a progress screen never takes them for the rules'
            // own first services.
            tell(best_);
        }
        if (!ensure(sets, n)) return -1;
        // The count n is passed because a set cached from an earlier race may hold more outcomes
        // than this rung asks for.
        const auto gain = [&](std::size_t i) {
            return paired_difference(outcomes(current), outcomes(candidates[i]), n);
        };
        // A stable sort leaves tied candidates in their incoming order, so the better hinted edit
        // stays ahead.
        std::stable_sort(alive.begin(), alive.end(), [&](std::size_t a, std::size_t b) {
            return gain(a).better_than(gain(b));
        });
        const PairedDifference best = gain(alive.front());
        if (!best.better_than(PairedDifference{})) return -1;  // nothing even looks better
        tell(texts[alive.front()]);
        // The full seed count ends the race however many are still alive, and only the leader is
        // tested.
        if (n >= s_.confirm_seeds)
            return best.beyond_noise(kConfirmZ) ? static_cast<int>(alive.front()) : -1;
        // Rounds the third up: 12 candidates become 4, then 2, then 1.
        alive.resize(std::max<std::size_t>(1, (alive.size() + kKeepShare - 1) / kKeepShare));
    }
}

// Interleaves the hinted edits by role, task and kind of edit, the most strongly hinted group
// first, so one batch looks at many different fixes rather than one condition at many numbers.
std::vector<RuleEdit> interleaved(const RuleSets& sets, const std::vector<RuleEdit>& edits) {
    std::vector<std::string> group_keys;
    std::vector<std::vector<RuleEdit>> groups;
    for (const RuleEdit& e : edits) {
        const RuleSet& set = sets[static_cast<std::size_t>(staff_role_index(e.role))];
        // An added rule carries its own task; other kinds name an existing rule by index, so
        // `sets` must be the rules the edits were generated from.
        const TaskType task =
            e.kind == RuleEdit::Kind::Add ? e.rule.action : set.rules[e.index].action;
        const std::string key = std::string(role_name(e.role)) + action_info(task).id +
                                std::to_string(static_cast<int>(e.kind));
        const auto at = std::find(group_keys.begin(), group_keys.end(), key);
        if (at == group_keys.end()) {
            group_keys.push_back(key);
            groups.push_back({e});
        } else {
            groups[static_cast<std::size_t>(at - group_keys.begin())].push_back(e);
        }
    }
    std::vector<RuleEdit> out;
    // Takes one edit from each group per pass: groups a0 a1 a2, b0 and c0 c1 give a0 b0 c0 a1 c1
    // a2. Groups stand in the order their first edit appeared.
    for (std::size_t depth = 0; out.size() < edits.size(); ++depth) {
        for (const auto& g : groups)
            if (depth < g.size()) out.push_back(g[depth]);
    }
    return out;
}

// The edits the hints point at come first; the rest follow in an order drawn from the round's
// number, so later rounds look at other parts of the rule language.
std::vector<RuleEdit> round_order(const RuleSets& sets, const std::vector<RankedEdit>& ranked,
                                  int round_index) {
    std::vector<RuleEdit> guided;
    std::vector<RuleEdit> rest;
    for (const RankedEdit& r : ranked) (r.priority > 0 ? guided : rest).push_back(r.edit);
    std::mt19937 rng(static_cast<std::mt19937::result_type>(round_index) + 1u);
    // A shuffle written out by hand: std::mt19937 gives the same numbers everywhere, while
    // std::shuffle may order differently from one standard library to another.
    for (std::size_t i = rest.size(); i > 1; --i) std::swap(rest[i - 1], rest[rng() % i]);
    guided = interleaved(sets, guided);
    guided.insert(guided.end(), rest.begin(), rest.end());
    return guided;
}

bool Search::round(RuleSets& current, int round_index) {
    // The order matters: the cost is checked before ensure spends anything. A false return covers
    // both an empty budget and a failed play.
    if (spent_ || cost({&current}, s_.first_look) > left() || !ensure({&current}, s_.first_look))
        return false;
    // The hints come from every training service the current rules have played: the first look in
    // round one, the whole race after an accepted edit.
    const EvaluationSummary known = summarise(outcomes(current), s_.win_score);
    const std::vector<RuleEdit> order = round_order(
        current, generate_edits(current, {known.idle_alerts, known.lost_points}), round_index);
    // At least 1, or the slices would be empty and `from` would not advance.
    const std::size_t batch = static_cast<std::size_t>(std::max(s_.batch, 1));
    for (int b = 0; b < s_.batches_per_round; ++b) {
        const std::size_t from = static_cast<std::size_t>(b) * batch;
        if (from >= order.size()) break;
        // The last slice may be short: 30 edits in batches of 12 give 12, 12 and 6.
        const std::vector<RuleEdit> slice(order.begin() + from,
                                          order.begin() + std::min(order.size(), from + batch));
        std::vector<RuleSets> candidates;
        std::vector<std::string> texts;
        for (const RuleEdit& e : slice) {
            // Each candidate is the current rules plus one edit. The edit is described against the
            // unedited rules, which its index refers to.
            candidates.push_back(current);
            apply_edit(candidates.back(), e);
            texts.push_back(describe_edit(current, e));
        }
        const int best = race(current, candidates, texts);
        if (failed()) return false;
        // No winner in this batch: go on to the next one unless the budget is what stopped the
        // race.
        if (best < 0) {
            if (spent_) return false;
            continue;
        }
        const std::vector<ServiceOutcome>& was = outcomes(current);
        const std::vector<ServiceOutcome>& now = outcomes(candidates[best]);
        const PairedDifference d = paired_difference(was, now, s_.confirm_seeds);
        report_.steps.push_back(
            {slice[best], texts[best], d, evidence_sentence(was, now, s_.win_score)});
        current = candidates[best];
        return true;
    }
    return false;
}

// Looks at rejected candidates as well as accepted rules.
bool Search::any_win() const {
    for (const auto& [key, list] : played_) {
        for (const ServiceOutcome& o : list)
            if (o.won) return true;
    }
    return false;
}

bool Search::all_won(const RuleSets& sets) {
    const std::vector<ServiceOutcome>& list = outcomes(sets);
    // The empty check is needed because std::all_of is true on an empty list.
    return !list.empty() &&
           std::all_of(list.begin(), list.end(), [](const ServiceOutcome& o) { return o.won; });
}

std::string Search::play_holdout() {
    // Trial 0 is the starting rules, so proposal i reads its outcomes from out[i + 1].
    std::vector<CoachTrial> trials = {{report_.before, s_.holdout_first_seed, s_.holdout_services}};
    for (int edits : proposal_sizes(static_cast<int>(report_.steps.size()))) {
        CoachProposal p;
        p.edits = edits;
        p.rules = report_.before;
        // Edits are replayed in the order accepted, since each was made for the rules its
        // predecessors left; a proposal is therefore always the first few steps.
        for (int k = 0; k < edits; ++k) apply_edit(p.rules, report_.steps[k].edit);
        trials.push_back({p.rules, s_.holdout_first_seed, s_.holdout_services});
        report_.proposals.push_back(std::move(p));
    }
    std::vector<std::vector<ServiceOutcome>> out;
    const std::string problem = evaluator_.play(trials, s_.win_score, out);
    if (!problem.empty()) {
        report_.proposals.clear();
        return problem;
    }
    report_.holdout_played = static_cast<int>(trials.size()) * s_.holdout_services;
    report_.holdout_before = out[0];
    for (std::size_t i = 0; i < report_.proposals.size(); ++i) {
        CoachProposal& p = report_.proposals[i];
        p.holdout_outcomes = out[i + 1];
        p.holdout = paired_difference(out[0], p.holdout_outcomes);
        p.offered = holdout_better(p.holdout);
    }
    // The first proposal holds all the steps. There is one because run_coach returns early when no
    // step was accepted.
    report_.holdout = report_.proposals.front().holdout;
    report_.checked = true;
    return "";
}

void note_odd_rules(const RuleSets& sets, CoachReport& report) {
    bool all_full = true;
    for (const RuleSet& set : sets) {
        if (set.rules.empty())
            report.notes.push_back(std::string(role_name(set.role)) +
                                   " has no rules: the coach can only add some");
        all_full = all_full && static_cast<int>(set.rules.size()) >= kMaxRules;
    }
    if (all_full) {
        report.notes.push_back("Every role already has " + std::to_string(kMaxRules) +
                               " rules, the most a list holds: the coach can only remove, move, "
                               "change or switch rules");
    }
}

}  // namespace

std::vector<int> proposal_sizes(int steps) {
    std::vector<int> sizes;
    if (steps <= 0) return sizes;
    // Everything, half rounded up, and the first edit alone, without repeats: 5 steps give 5, 3, 1
    // and 2 steps give 2, 1.
    for (int n : {steps, (steps + 1) / 2, 1}) {
        if (n > 0 && static_cast<int>(sizes.size()) < kMaxProposals &&
            std::find(sizes.begin(), sizes.end(), n) == sizes.end())
            sizes.push_back(n);
    }
    return sizes;
}

// Pays the first look for the current rules and one full batch: 4 seeds and a batch of 12 need 52
// services.
int coach_minimum_budget(const CoachSettings& settings) {
    return settings.first_look * (settings.batch + 1);
}

// One race with an empty cache. The result is -1 for no convincing winner, a short budget or a
// failed play alike.
int race_candidates(const RuleSets& current, const std::vector<RuleSets>& candidates,
                    const CoachSettings& settings, CoachEvaluator& evaluator, int& services) {
    CoachReport report;
    Search search(settings, evaluator, {}, report);
    const int best = search.race(current, candidates, std::vector<std::string>(candidates.size()));
    services = report.services;
    return best;
}

// More wins suffice if the mean did not fall; equal wins need `low` above zero. Going from 20 wins
// to 22 with a mean gain of 0 passes, while 22 to 20 fails whatever the scores.
bool holdout_better(const PairedDifference& d) {
    if (d.services == 0) return false;
    if (d.wins_after > d.wins_before && d.mean_gain >= 0.0) return true;
    return d.wins_after >= d.wins_before && d.low > 0.0;
}

namespace {

// "5,000 points", written as every score on the screens where the note is shown.
std::string in_points(int score) {
    return win_targets::points_text(score) + (score == 1 ? " point" : " points");
}

}  // namespace

CoachReport run_coach(const RuleSets& start, const CoachSettings& settings,
                      CoachEvaluator& evaluator, const CoachProgressFn& progress) {
    CoachReport report;
    report.before = start;
    // Roles are set by position, as edits find their rule set through the role's index.
    for (std::size_t i = 0; i < report.before.size(); ++i) report.before[i].role = staff_roles[i];
    report.after = report.before;
    note_odd_rules(report.before, report);
    Search search(settings, evaluator, progress, report);
    // Each round edits report.after in place, while report.before stays as the baseline for the
    // held-out check.
    for (int r = 0; search.round(report.after, r); ++r) {
    }
    if (search.failed()) return report;
    if (!search.any_win()) {
        report.notes.push_back("No training service reached the win score of " +
                               in_points(settings.win_score) +
                               ": the coach compared mean final scores");
    } else if (search.all_won(report.before)) {
        report.notes.push_back(
            "Your rules already won every training service at the win score "
            "of " +
            in_points(settings.win_score) +
            ": there are no wins to gain, so the coach looked only for a "
            "higher mean final score");
    }
    if (report.steps.empty()) return report;
    report.problem = search.play_holdout();
    // Follows the full proposal only; smaller ones carry their own flag.
    report.offered = report.problem.empty() && report.proposals.front().offered;
    return report;
}
