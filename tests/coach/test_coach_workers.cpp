/*
 * Plays the coach's search through real worker processes and checks what a caller gets back when
 * it completes, when a worker dies and when it is cancelled. The first three tests hand run_coach
 * a WorkerEvaluator, whose public hooks let a test stop or break the play from outside; the last
 * goes through CoachSession, which runs the search beside the test's own thread. Without the
 * game's executable in the working folder the tests skip instead of failing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "game/coach/coach_search.h"
#include "game/coach/coach_session.h"
#include "game/coach/worker_evaluator.h"
#include "tests/support/child_processes.h"

namespace {

// Short services (a low win score) and a tiny race, so real workers can play it twice quickly.
CoachSettings tiny_settings() {
    CoachSettings s;
    s.budget = 30;
    s.win_score = 400;
    s.first_look = 2;
    s.confirm_seeds = 4;
    s.batch = 4;
    s.batches_per_round = 1;
    s.holdout_services = 4;
    return s;
}

// Tests run from the build folder, next to the game's executable.
std::filesystem::path game_exe() { return std::filesystem::absolute("tavolune"); }

}  // namespace

TEST(CoachWorkers, TheSameProposalWithOneWorkerOrTwo) {
    if (!std::filesystem::exists(game_exe())) GTEST_SKIP() << "no game executable";
    std::vector<CoachReport> reports;
    // How the services are shared out must not affect the result, so the step texts, the counts
    // and the holdout mean are compared as well as the final rules.
    for (int jobs : {1, 2}) {
        WorkerEvaluator evaluator(game_exe(), jobs);
        reports.push_back(run_coach(default_rule_sets(), tiny_settings(), evaluator));
        ASSERT_EQ(reports.back().problem, "") << jobs << " workers";
    }
    const CoachReport& one = reports[0];
    const CoachReport& two = reports[1];
    EXPECT_EQ(rule_sets_key(one.after), rule_sets_key(two.after));
    ASSERT_EQ(one.steps.size(), two.steps.size());
    for (std::size_t i = 0; i < one.steps.size(); ++i)
        EXPECT_EQ(one.steps[i].text, two.steps[i].text);
    EXPECT_EQ(one.services, two.services);
    EXPECT_EQ(one.candidates, two.candidates);
    EXPECT_EQ(one.holdout.mean_after, two.holdout.mean_after);
    EXPECT_GT(one.services, 0);
}

TEST(CoachWorkers, AWorkerThatDiesStopsTheSearchWithoutAProposal) {
    if (!std::filesystem::exists(game_exe())) GTEST_SKIP() << "no game executable";
    WorkerEvaluator evaluator(game_exe(), 2);
    evaluator.abort_at_seed = 1;
    const CoachReport report = run_coach(default_rule_sets(), tiny_settings(), evaluator);
    EXPECT_NE(report.problem, "");
    EXPECT_FALSE(report.offered);
}

TEST(CoachWorkers, CancellingEndsThePlay) {
    if (!std::filesystem::exists(game_exe())) GTEST_SKIP() << "no game executable";
    WorkerEvaluator evaluator(game_exe(), 2);
    int services = 0;
    evaluator.on_service = [&] { ++services; };
    // The count comes from on_service, so the stop is asked for once two services have been
    // reported.
    evaluator.should_stop = [&] { return services >= 2; };
    const CoachReport report = run_coach(default_rule_sets(), tiny_settings(), evaluator);
    EXPECT_EQ(report.problem, kCoachCancelled);
    EXPECT_FALSE(report.offered);
}

TEST(CoachSession, CancellingEndsEveryWorker) {
    if (!std::filesystem::exists(game_exe())) GTEST_SKIP() << "no game executable";
    CoachSettings settings = tiny_settings();
    // A budget of 30 could run out before the cancel below; 400 leaves the search far more to do.
    settings.budget = 400;
    CoachSession session;
    session.start(default_rule_sets(), settings, game_exe(), 2);
    // Checking finished() too lets a search that ends before its first service fail the
    // expectations below instead of hanging here.
    while (session.progress().services == 0 && !session.finished())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(session.running());
    EXPECT_GT(session.seconds_left(), 0.0);
    session.cancel();
    EXPECT_FALSE(session.running());
    EXPECT_TRUE(session.finished());
    EXPECT_EQ(session.report().problem, kCoachCancelled);
    EXPECT_FALSE(session.report().offered);
    EXPECT_EQ(test_processes::children(), 0);
}
