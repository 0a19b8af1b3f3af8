/*
 * Checks how a batch of service outcomes is condensed into one summary and then reported as text
 * lines and JSON. The tests build outcomes by hand and compare the counts, ranks and means from
 * summarise with exact figures. The reporting tests search for fragments only, so the wording
 * around those fragments can change without breaking them.
 */
#include "game/service/evaluation.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

ServiceOutcome outcome(int score, bool won, bool decided = true) {
    ServiceOutcome o;
    o.score = score;
    o.won = won;
    o.decided = decided;
    return o;
}

TEST(Evaluation, SummaryCountsOnlyDecidedWinsAndRanksScores) {
    std::vector<ServiceOutcome> runs;
    for (int s : {50, 10, 40, 30, 20, 60, 70, 80, 90, 100}) runs.push_back(outcome(s, s >= 60));
    runs.push_back(outcome(1000, true, false));  // undecided: counts in the scores, not the wins
    const EvaluationSummary sum = summarise(runs);
    EXPECT_EQ(sum.services, 11);
    // The scores 60 to 100 are the five decided wins; the 1000 run is also flagged won, so
    // counting it would give six.
    EXPECT_EQ(sum.wins, 5);
    EXPECT_DOUBLE_EQ(sum.median, 60.0);
    // Nearest rank over eleven scores: the 2nd and the 10th.
    EXPECT_DOUBLE_EQ(sum.p10, 20.0);
    EXPECT_DOUBLE_EQ(sum.p90, 100.0);
    EXPECT_NEAR(sum.mean, 1550.0 / 11, 1e-9);
}

TEST(Evaluation, MedianOfAnEvenCountIsTheMiddlePairsMean) {
    const EvaluationSummary sum = summarise({outcome(10, false), outcome(30, false)});
    EXPECT_DOUBLE_EQ(sum.median, 20.0);
    // An empty batch has nothing to divide by, and its mean must come out as 0.
    EXPECT_DOUBLE_EQ(summarise({}).mean, 0.0);
}

TEST(Evaluation, MeanWaitWeighsEveryVisitNotEveryService) {
    ServiceOutcome a = outcome(0, false);
    a.summary.stages[0] = {3, 30.f, 3};  // three greets of 10 s
    ServiceOutcome b = outcome(0, false);
    b.summary.stages[0] = {1, 2.f, 1};  // one of 2 s
    // Pooling the visits gives (30 + 2) / (3 + 1) = 8 s; averaging the two services' own means, 10
    // and 2, would give 6.
    EXPECT_DOUBLE_EQ(summarise({a, b}).mean_wait[0], 8.0);
}

TEST(Evaluation, LinesSayHowEachServiceEnded) {
    ServiceOutcome won = outcome(412, true);
    won.seed = 7;
    won.reason = "Reached 400 points";
    EXPECT_NE(outcome_line(won).find("seed 7  won "), std::string::npos);
    EXPECT_NE(outcome_line(won).find("Reached 400 points"), std::string::npos);
    EXPECT_NE(outcome_line(outcome(5, false, false)).find("undecided"), std::string::npos);
}

TEST(Evaluation, JsonListsEveryServiceAndTheSummary) {
    ServiceOutcome o = outcome(-45, false);
    o.reason = "Score fell below 0 after the first 120 s";
    const std::string text = evaluation_json({o}, summarise({o}));
    EXPECT_NE(text.find("\"score\": -45"), std::string::npos);
    EXPECT_NE(text.find("\"result\": \"lost\""), std::string::npos);
    EXPECT_NE(text.find("\"wins\": 0"), std::string::npos);
}

}  // namespace
