/*
 * Tests the coach's search for better rules against a made-up evaluator, so the true worth of each
 * rule set is known and no real service is played. Each test supplies a function from rule set and
 * seed to a true score; the fake adds repeatable noise and counts the services it plays. The
 * search is then judged on what it picks, what it offers after the held-out seeds, what it reports
 * and how many services it spent. Seeds below the first held-out seed are for training, and
 * several tests give them different scores from the rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "game/coach/coach_search.h"
#include "game/coach/edit_generator.h"

namespace {

// Known true scores plus noise that depends on the seed (shared by every rule set, as a busy
// service is busy for all of them) and on the pair of rule set and seed (luck of the draw).
class FakeEvaluator : public CoachEvaluator {
public:
    using Truth = std::function<double(const RuleSets&, std::uint32_t seed)>;
    explicit FakeEvaluator(Truth truth) : truth_(std::move(truth)) {}

    // Fills one list per trial, in the order of the trials, with services on consecutive seeds
    // from the trial's first. Old contents of the output are dropped, while the count of services
    // played runs on across calls. The empty string returned means that nothing went wrong.
    std::string play(const std::vector<CoachTrial>& trials, int win_score,
                     std::vector<std::vector<ServiceOutcome>>& out) override {
        out.assign(trials.size(), {});
        for (std::size_t i = 0; i < trials.size(); ++i) {
            const std::string key = rule_sets_key(trials[i].rules);
            for (int k = 0; k < trials[i].services; ++k) {
                const std::uint32_t seed = trials[i].first_seed + static_cast<std::uint32_t>(k);
                ServiceOutcome o;
                o.seed = seed;
                // The noise depends on nothing but the key and the seed, so playing the same rules
                // on the same seed again gives the same score.
                o.score = static_cast<int>(truth_(trials[i].rules, seed) + shared(seed) +
                                           luck(key, seed));
                o.won = o.score >= win_score;
                out[i].push_back(o);
                ++played;
            }
        }
        return "";
    }

    int played = 0;

private:
    // Gives 0 to 599 points, for example 119 for seed 1 (7919 modulo 600). As both sides of a pair
    // on one seed get the same amount, it cancels out when they are compared seed by seed.
    static double shared(std::uint32_t seed) { return static_cast<double>(seed * 7919u % 600u); }
    // Gives -100 to 100 points. This part does not cancel between two rule sets, so a small true
    // gain can be hidden by it on a few seeds.
    static double luck(const std::string& key, std::uint32_t seed) {
        const std::size_t h = std::hash<std::string>{}(key + std::to_string(seed));
        return static_cast<double>(h % 201) - 100.0;
    }

    Truth truth_;
};

// Each candidate is a fresh copy of the start with one edit applied, so edits do not pile up. The
// list is shorter than asked for if fewer edits are generated.
std::vector<RuleSets> first_candidates(const RuleSets& start, std::size_t count) {
    std::vector<RuleSets> out;
    for (const RankedEdit& r : generate_edits(start, {})) {
        if (out.size() == count) break;
        out.push_back(start);
        apply_edit(out.back(), r.edit);
    }
    return out;
}

// Scores in these tests stay in the low thousands, so a win score of 100,000 is out of reach and
// rule sets are told apart by mean score, unless a test sets a lower one.
CoachSettings small_settings() {
    CoachSettings s;
    s.budget = 400;
    s.win_score = 100000;
    s.holdout_services = 40;
    return s;
}

}  // namespace

TEST(CoachRace, KeepsTheCandidateWithTheBestTrueScore) {
    const RuleSets start = default_rule_sets();
    const std::vector<RuleSets> candidates = first_candidates(start, 12);
    const struct {
        const char* name;
        std::vector<double> gains;
        // Index into the candidates, or -1 when none beats the starting rules.
        int best;
    } cases[] = {
        {"one clear winner", {0, 50, -100, 120, 400, 30, 0, -50, 80, 10, 60, 0}, 4},
        {"winner last", {100, 50, -100, 120, 40, 30, 0, -50, 80, 10, 60, 500}, 11},
        {"all worse", {-200, -300, -150, -400, -250, -200, -300, -200, -500, -210, -220, -230}, -1},
    };
    for (const auto& c : cases) {
        std::map<std::string, double> truth = {{rule_sets_key(start), 1000.0}};
        for (std::size_t i = 0; i < candidates.size(); ++i)
            truth[rule_sets_key(candidates[i])] = 1000.0 + c.gains[i];
        // The lookup throws for a rule set that is neither the start nor a candidate, so the race
        // may play no others.
        FakeEvaluator fake(
            [&](const RuleSets& r, std::uint32_t) { return truth.at(rule_sets_key(r)); });
        int services = 0;
        EXPECT_EQ(race_candidates(start, candidates, small_settings(), fake, services), c.best)
            << c.name;
        // The fake is new for each case, so its count covers this race alone. The bound below uses
        // 13 for the twelve candidates plus the start.
        EXPECT_EQ(services, fake.played) << c.name;
        // The halving spends far less than the full count on every candidate.
        EXPECT_LT(services, 13 * small_settings().confirm_seeds / 2) << c.name;
    }
}

TEST(CoachSearch, OffersOnlyWhatHoldsOnUnseenSeeds) {
    const RuleSets start = default_rule_sets();
    const std::string start_key = rule_sets_key(start);
    const struct {
        const char* name;
        double unseen_gain;
        bool offered;
    } cases[] = {{"fits the training seeds only", -100.0, false},
                 {"holds everywhere", 300.0, true}};
    for (const auto& c : cases) {
        const CoachSettings s = small_settings();
        // Any change to the rules gains 300 points in training, so the search takes a step in both
        // cases. Only the held-out seeds, with a loss of 100 or a gain of 300, decide whether it
        // is offered.
        FakeEvaluator fake([&](const RuleSets& r, std::uint32_t seed) {
            if (rule_sets_key(r) == start_key) return 1000.0;
            return 1000.0 + (seed < s.holdout_first_seed ? 300.0 : c.unseen_gain);
        });
        const CoachReport report = run_coach(start, s, fake);
        EXPECT_TRUE(report.problem.empty()) << c.name;
        ASSERT_FALSE(report.steps.empty()) << c.name;
        EXPECT_TRUE(report.checked) << c.name;
        EXPECT_EQ(report.holdout.services, s.holdout_services) << c.name;
        EXPECT_EQ(report.offered, c.offered) << c.name;
        EXPECT_LE(report.services, s.budget) << c.name;
        // Held-out services are counted apart from the training services that the budget limits;
        // together they must account for everything played.
        EXPECT_EQ(report.services + report.holdout_played, fake.played) << c.name;
        // The rules found are reported even when they are not offered, so a caller has to look at
        // the offered flag as well.
        EXPECT_NE(rule_sets_key(report.after), start_key) << c.name;
        EXPECT_EQ(rule_sets_key(report.before), start_key) << c.name;
    }
}

int total_rules(const RuleSets& sets) {
    int n = 0;
    for (const RuleSet& set : sets) n += static_cast<int>(set.rules.size());
    return n;
}

TEST(CoachSearch, ProposalSizes) {
    const struct {
        int steps;
        // The sizes fit the whole chain, then half of it rounded up, then a single edit, without
        // repeats: 3 gives 3, 2, 1 and 6 gives 6, 3, 1.
        std::vector<int> sizes;
    } cases[] = {{0, {}}, {1, {1}}, {2, {2, 1}}, {3, {3, 2, 1}}, {6, {6, 3, 1}}};
    for (const auto& c : cases) EXPECT_EQ(proposal_sizes(c.steps), c.sizes) << c.steps;
}

// Two added rules help on the training seeds, but on unseen ones only the first does: the whole
// chain is refused and the first edit alone is offered, each judged on the same held-out seeds.
TEST(CoachSearch, OffersFewerEditsWhenOnlyTheyHoldOnUnseenSeeds) {
    const RuleSets start = default_rule_sets();
    const int base = total_rules(start);
    const CoachSettings s = small_settings();
    FakeEvaluator fake([&](const RuleSets& r, std::uint32_t seed) {
        // In training one added rule is worth 1300 and two are worth 1600; the clamp makes a third
        // worth no more, which ends the chain at two steps. On unseen seeds one added rule still
        // gives 1300 but two give 700.
        const int added = std::clamp(total_rules(r) - base, -1, 2);
        if (seed < s.holdout_first_seed) return 1000.0 + 300.0 * added;
        return 1000.0 + (added == 1 ? 300.0 : added == 2 ? -300.0 : 0.0);
    });
    const CoachReport report = run_coach(start, s, fake);
    ASSERT_TRUE(report.problem.empty());
    ASSERT_EQ(report.steps.size(), 2u);
    ASSERT_EQ(report.proposals.size(), 2u);
    EXPECT_EQ(report.proposals[0].edits, 2);
    EXPECT_FALSE(report.proposals[0].offered);
    // The report's own flag follows the whole chain, so it stays false although the shorter
    // proposal below is offered.
    EXPECT_FALSE(report.offered);
    EXPECT_EQ(report.proposals[1].edits, 1);
    EXPECT_TRUE(report.proposals[1].offered);
    EXPECT_EQ(total_rules(report.proposals[1].rules), base + 1);
    EXPECT_EQ(report.holdout_before.size(), static_cast<std::size_t>(s.holdout_services));
    // Three sets of 40 services: the starting rules once, shared by both comparisons, and each of
    // the two proposals.
    EXPECT_EQ(report.holdout_played, 3 * s.holdout_services);
    EXPECT_EQ(report.services + report.holdout_played, fake.played);
}

TEST(CoachSearch, SaysWhatItCouldNotDo) {
    RuleSets empty_host = default_rule_sets();
    empty_host[0].rules.clear();
    const std::string start_key = rule_sets_key(empty_host);
    // Every change costs 400 points, more than the luck can make up, so no step is taken and there
    // is nothing to check on held-out seeds.
    FakeEvaluator worse([&](const RuleSets& r, std::uint32_t) {
        return rule_sets_key(r) == start_key ? 1000.0 : 600.0;
    });
    const CoachReport report = run_coach(empty_host, small_settings(), worse);
    EXPECT_TRUE(report.problem.empty());
    EXPECT_TRUE(report.steps.empty());
    EXPECT_FALSE(report.checked);
    EXPECT_FALSE(report.offered);
    ASSERT_EQ(report.notes.size(), 2u);
    EXPECT_EQ(report.notes[0], "Host has no rules: the coach can only add some");
    EXPECT_EQ(report.notes[1],
              "No training service reached the win score of 100,000 points: the coach compared "
              "mean final "
              "scores");
}

// What the search says of the win score itself: none reached, every one reached (no wins to
// gain), or nothing when the rules win some services and lose others.
TEST(CoachSearch, SaysWhenTheWinScoreLeavesNoWinsToGain) {
    const RuleSets start = default_rule_sets();
    const std::string start_key = rule_sets_key(start);
    // The starting rules score from 900 to 1699 with noise, so a win score of 1 is met each time,
    // 1150 on some seeds and 100,000 on none.
    const struct {
        int win_score;
        const char* note;  // "" for none
    } cases[] = {
        {1,
         "Your rules already won every training service at the win score of 1 point: there are no "
         "wins to gain, so the coach looked only for a higher mean final score"},
        {1150, ""},
        {100000,
         "No training service reached the win score of 100,000 points: the coach compared mean "
         "final "
         "scores"},
    };
    for (const auto& c : cases) {
        CoachSettings s = small_settings();
        s.win_score = c.win_score;
        FakeEvaluator fake([&](const RuleSets& r, std::uint32_t) {
            return rule_sets_key(r) == start_key ? 1000.0 : 600.0;
        });
        const CoachReport report = run_coach(start, s, fake);
        ASSERT_TRUE(report.problem.empty()) << c.win_score;
        // The whole list is compared, so a case with an empty note demands that there be no notes
        // at all.
        const std::vector<std::string> expected =
            *c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{};
        EXPECT_EQ(report.notes, expected) << c.win_score;
    }
}

// A progress screen says the current rules are played first only while no candidate is: by the
// time any candidate plays, the progress it was last told already counts the candidates.
TEST(CoachSearch, ProgressCountsCandidatesBeforeTheyPlay) {
    const RuleSets start = default_rule_sets();
    const std::string start_key = rule_sets_key(start);
    CoachProgress last;
    int uncounted = 0;
    int candidate_services = 0;
    // Runs once for each service played, so it sees the progress as last reported at the moment a
    // candidate plays.
    FakeEvaluator fake([&](const RuleSets& r, std::uint32_t) {
        if (rule_sets_key(r) == start_key) return 1000.0;
        ++candidate_services;
        if (last.candidates == 0) ++uncounted;
        return 900.0;
    });
    run_coach(start, small_settings(), fake, [&](const CoachProgress& p) { last = p; });
    // Without this the test would also pass if no candidate were ever played.
    EXPECT_GT(candidate_services, 0);
    EXPECT_EQ(uncounted, 0);
}

TEST(CoachSearch, AFailedPlayStopsTheSearchWithItsReason) {
    // Leaves the output untouched and returns a reason, which must reach the report unchanged
    // while the rules stay as they were.
    struct Failing : CoachEvaluator {
        std::string play(const std::vector<CoachTrial>&, int,
                         std::vector<std::vector<ServiceOutcome>>&) override {
            return "a worker ended";
        }
    } failing;
    const CoachReport report = run_coach(default_rule_sets(), small_settings(), failing);
    EXPECT_EQ(report.problem, "a worker ended");
    EXPECT_FALSE(report.offered);
    EXPECT_EQ(rule_sets_key(report.after), rule_sets_key(default_rule_sets()));
}

TEST(PairedDifference, IntervalAndObjective) {
    std::vector<ServiceOutcome> before(4), after(4);
    const int b[] = {100, 200, 300, 400};
    const int a[] = {150, 260, 340, 450};
    for (int i = 0; i < 4; ++i) {
        before[i].score = b[i];
        after[i].score = a[i];
    }
    // The only win on either side, which makes the difference in wins exactly one.
    after[3].won = true;
    const PairedDifference d = paired_difference(before, after);
    EXPECT_DOUBLE_EQ(d.mean_gain, 50.0);
    // The gains are 50, 60, 40 and 50, so the squared deviations from 50 add up to 200. Dividing
    // by 3 gives the sample variance and by 4 the variance of the mean, whose root is about 4.08.
    EXPECT_NEAR(d.standard_error, std::sqrt(200.0 / 3.0 / 4.0), 1e-9);
    EXPECT_LT(d.low, 50.0);
    EXPECT_GT(d.high, 50.0);
    EXPECT_EQ(d.wins_after - d.wins_before, 1);
    // One more win outranks any score.
    PairedDifference more_score = d;
    // With no win but a mean gain of 1000 against 50, this copy must still rank lower.
    more_score.wins_after = 0;
    more_score.mean_gain = 1000.0;
    EXPECT_TRUE(d.better_than(more_score));
    EXPECT_TRUE(holdout_better(d));
}
