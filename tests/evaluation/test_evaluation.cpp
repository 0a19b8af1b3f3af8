/*
 * Checks how outcomes of played services are summed up, printed, written as JSON and passed
 * between processes as text. Most tests build ServiceOutcome values by hand, give them to
 * summarise and compare the summary, the printed lines or the JSON with figures worked out here.
 * The protocol tests write an outcome or a job as text, read it back and compare field by field.
 * The last two work on real folders under the temporary directory, and the final one plays a
 * service through run_evaluation.
 */
#include "game/evaluation/evaluation.h"
#include "game/evaluation/evaluation_protocol.h"
#include "tests/support/save_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Fields not set here keep their defaults, so a test sets only those it is about. Passing false
// for decided makes the third kind of result, neither won nor lost.
ServiceOutcome outcome(int score, bool won, bool decided = true) {
    ServiceOutcome o;
    o.score = score;
    o.won = won;
    o.decided = decided;
    return o;
}

TEST(Evaluation, SummaryCountsOnlyDecidedWinsAndRanksScores) {
    std::vector<ServiceOutcome> runs;
    // Scores from 60 up are wins, which makes five: 60, 70, 80, 90 and 100.
    for (int s : {50, 10, 40, 30, 20, 60, 70, 80, 90, 100}) runs.push_back(outcome(s, s >= 60));
    runs.push_back(outcome(1000, true, false));  // undecided: counts in the scores, not the wins
    const EvaluationSummary sum = summarise(runs);
    EXPECT_EQ(sum.services, 11);
    EXPECT_EQ(sum.wins, 5);
    // Sorted, the eleven scores run 10, 20 and so on to 100, then 1000; the sixth is 60.
    EXPECT_DOUBLE_EQ(sum.median, 60.0);
    // Nearest rank over eleven scores: the 2nd and the 10th.
    EXPECT_DOUBLE_EQ(sum.p10, 20.0);
    // The rank is rounded up: 0.1 x 11 = 1.1 gives rank 2, and 0.9 x 11 = 9.9 gives rank 10, so
    // the 1000 at rank 11 stays out.
    EXPECT_DOUBLE_EQ(sum.p90, 100.0);
    EXPECT_NEAR(sum.mean, 1550.0 / 11, 1e-9);
}

// The peak tells the wins at every target up to the win score played to; the line sits under the
// wins line and names the targets above that score as not told.
TEST(Evaluation, PeaksGiveTheWinsAtEveryTarget) {
    std::vector<ServiceOutcome> runs;
    for (const int peak :
         {win_targets::at(0).score - 1, win_targets::at(0).score, win_targets::at(1).score, 5000}) {
        // Each final score lies 300 below its peak, so counting by final score would show: the
        // last service ends at 4700 and would miss the Expert target of 5000.
        ServiceOutcome o = outcome(peak - 300, peak >= 5000);
        o.peak_score = peak;
        runs.push_back(o);
    }
    const EvaluationSummary sum = summarise(runs, 5000);
    // The peaks are one point short of Relaxed, exactly on Relaxed, exactly on Standard, and 5000.
    // A peak equal to a target counts as reaching it, hence 3, 2 and 1.
    EXPECT_EQ(sum.target_wins, (std::array<int, 3>{3, 2, 1}));
    std::ostringstream printed;
    print_summary(sum, printed);
    std::istringstream lines(printed.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first.substr(0, 10), "wins 1 of ");
    EXPECT_EQ(second, "wins by target: Relaxed 3 of 4 . Standard 2 of 4 . Expert 1 of 4");
    const std::string json = evaluation_json(runs, sum, EvaluationSettings{});
    EXPECT_NE(json.find("\"target_wins\": [{\"target\": \"Relaxed\", \"win_score\": " +
                        std::to_string(win_targets::at(0).score) + ", \"wins\": 3}"),
              std::string::npos);
    // With the win score at the lowest target, nothing can be said about the higher ones. They
    // must read as null in the JSON and "untold" in the line, since a 0 would claim that no
    // service could reach them.
    const EvaluationSummary low = summarise(runs, win_targets::at(0).score);
    EXPECT_NE(evaluation_json(runs, low, EvaluationSettings{})
                  .find("{\"target\": \"Expert\", \"win_score\": 5000, \"wins\": null}"),
              std::string::npos);
    EXPECT_EQ(target_wins_line(low),
              "wins by target: Relaxed 3 of 4 . Standard untold . Expert untold");
}

TEST(Evaluation, MedianOfAnEvenCountIsTheMiddlePairsMean) {
    const EvaluationSummary sum = summarise({outcome(10, false), outcome(30, false)});
    EXPECT_DOUBLE_EQ(sum.median, 20.0);
    // An empty list gives a mean of 0, not the NaN that dividing zero by zero would give.
    EXPECT_DOUBLE_EQ(summarise({}).mean, 0.0);
}

// The stage's figures are visits, total seconds and visits on target. Pooled, they give (30 + 2) /
// (3 + 1) = 8 s; averaging the two services' own means, 10 s and 2 s, would give 6 s.
TEST(Evaluation, MeanWaitWeighsEveryVisitNotEveryService) {
    ServiceOutcome a = outcome(0, false);
    a.summary.stages[0] = {3, 30.f, 3};  // three greets of 10 s
    ServiceOutcome b = outcome(0, false);
    b.summary.stages[0] = {1, 2.f, 1};  // one of 2 s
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
    const std::string text = evaluation_json({o}, summarise({o}), EvaluationSettings{});
    EXPECT_NE(text.find("\"score\": -45"), std::string::npos);
    EXPECT_NE(text.find("\"result\": \"lost\""), std::string::npos);
    EXPECT_NE(text.find("\"wins\": 0"), std::string::npos);
}

// A run names its seeds, win score and the exact step, so it can be played again as it was.
TEST(Evaluation, ResultsNameTheExactStep) {
    EvaluationSettings settings;
    settings.services = 100;
    settings.first_seed = 7;
    settings.step = 1.f / 60.f;
    settings.step_text = "1/60";
    settings.win_score = 400;
    // The last seed is first_seed + services - 1, so 7 + 100 - 1 = 106. The step appears twice, as
    // the float in use and as the text it was given in.
    EXPECT_EQ(run_line(settings),
              "seeds 7 to 106, win score 400, step 0.0166666675 s (--fixed-step 1/60)");
    // Nine digits read back as the very same float.
    EXPECT_EQ(std::strtof("0.0166666675", nullptr), 1.f / 60.f);
    // The run's settings are written even when there are no outcomes to list.
    const std::string json = evaluation_json({}, summarise({}), settings);
    EXPECT_NE(json.find("\"run\": {\"first_seed\": 7, \"services\": 100, \"win_score\": 400, "
                        "\"step\": 0.0166666675, \"step_text\": \"1/60\"}"),
              std::string::npos)
        << json;
}

// Workers send outcomes as text; the parent must get back the very bits, or the summary of a
// parallel run would differ from one played in a single process.
TEST(EvaluationProtocol, OutcomesTravelBitForBit) {
    ServiceOutcome o = outcome(-45, false);
    // Above the largest signed 32-bit integer, so a reader that went through int would lose it.
    o.seed = 4000000000u;
    o.reason = "Score fell below 0 after the first 120 s";
    o.reputation = 37;
    o.peak_score = 2461;
    o.served = 12;
    o.lost = 3;
    // Neither 1/3 nor the 0.1, 2.7 and 123.456789 below have an exact binary form, so text with
    // too few digits would read back as another value.
    o.time = 1.f / 3.f;
    o.summary.visits = 15;
    o.summary.total_tips = 0.1f;
    o.summary.overall_stars = 2.7f;
    o.summary.stages[4] = {6, 123.456789f, 2};
    o.fired = {{Role::Host, 12}, {Role::Bartender, 3}};
    o.idle_alerts[static_cast<std::size_t>(TaskType::RESET)] = 4;
    o.lost_points.causes[static_cast<std::size_t>(LossCause::LateFood)] = {7, 1.0 / 3.0};
    // One list per role, with differing lengths and one empty, so the text must keep where each
    // list ends.
    o.fired_rules = {{{7, 0, 5}, {}, {1}, {2, 1}}};
    int index = -1;
    ServiceOutcome back;
    // The reader takes a line without its ending, so the last character of outcome_text is cut off
    // first.
    ASSERT_TRUE(evaluation_protocol::read_outcome_line(
        evaluation_protocol::outcome_text(9, o).substr(
            0, evaluation_protocol::outcome_text(9, o).size() - 1),
        index, back));
    EXPECT_EQ(index, 9);
    EXPECT_EQ(outcome_line(back), outcome_line(o));
    // Compared directly because the printed line above rounds the time and would hide a small
    // difference.
    EXPECT_EQ(back.time, o.time);
    EXPECT_EQ(back.peak_score, 2461);
    EXPECT_EQ(back.summary.total_tips, o.summary.total_tips);
    EXPECT_EQ(back.summary.overall_stars, o.summary.overall_stars);
    EXPECT_EQ(back.summary.stages[4].total_seconds, o.summary.stages[4].total_seconds);
    EXPECT_EQ(back.summary.stages[4].on_target, 2);
    EXPECT_EQ(back.fired, o.fired);
    EXPECT_EQ(back.idle_alerts, o.idle_alerts);
    // Written above as LossCause::LateFood and read here as index 8, so moving that enumerator
    // also fails this test.
    EXPECT_EQ(back.lost_points.causes[8].count, 7);
    EXPECT_EQ(back.lost_points.causes[8].points, 1.0 / 3.0);
    EXPECT_EQ(back.fired_rules, o.fired_rules);
    EXPECT_EQ(evaluation_json({back}, summarise({back}), EvaluationSettings{}),
              evaluation_json({o}, summarise({o}), EvaluationSettings{}));
    EXPECT_FALSE(
        evaluation_protocol::read_outcome_line("outcome 1 2 garbage reason x", index, back));
}

// The rules travel unchecked: a set the editor would refuse still plays in a worker as it plays
// in the parent.
TEST(EvaluationProtocol, AJobTravelsWithItsRulesAsTheyAre) {
    EvaluationJob job;
    // This addition makes the first role's list one that validate refuses, as the last check of
    // this test confirms on the received copy.
    job.rules[0].rules.push_back(Rule::make("drink_order", TaskType::GREET, true));
    // An empty list has to arrive as empty, not be taken as a role left out and filled with
    // default rules.
    job.rules[2].rules.clear();
    job.rules[1].rules.at(0).value = 0.1f;
    job.rules[1].rules.at(0).enabled = false;
    job.step = 1.f / 60.f;
    job.win_score = 400;
    job.first_seed = 12;
    job.abort_at_seed = 15;
    EvaluationJob back;
    // Emptied before reading, so these rules can match the job's only if they came through the
    // text.
    back.rules[3].rules.clear();
    bool complete = false;
    const std::string text = evaluation_protocol::job_text(job);
    std::size_t start = 0;
    // Hands over one line at a time without its newline and stops when the reader reports the job
    // complete. Text that ran out earlier would leave complete false and fail the check below.
    for (std::size_t eol; !complete && (eol = text.find('\n', start)) != std::string::npos;
         start = eol + 1) {
        ASSERT_TRUE(
            evaluation_protocol::read_job_line(text.substr(start, eol - start), back, complete));
    }
    EXPECT_TRUE(complete);
    EXPECT_EQ(back.step, job.step);
    EXPECT_EQ(back.win_score, 400);
    EXPECT_EQ(back.first_seed, 12u);
    EXPECT_EQ(back.abort_at_seed, 15);
    for (std::size_t r = 0; r < job.rules.size(); ++r) {
        ASSERT_EQ(back.rules[r].rules.size(), job.rules[r].rules.size()) << r;
        for (std::size_t i = 0; i < job.rules[r].rules.size(); ++i) {
            const Rule& a = job.rules[r].rules[i];
            const Rule& b = back.rules[r].rules[i];
            EXPECT_EQ(b.condition, a.condition);
            EXPECT_EQ(b.action, a.action);
            EXPECT_EQ(b.value, a.value);
            EXPECT_EQ(b.enabled, a.enabled);
        }
    }
    // The refused set is still refused after the trip: nothing was dropped or repaired on the way.
    EXPECT_FALSE(back.rules[0].validate());
}

// The target of --evaluate-out is checked before the first service, so no run is lost to it.
TEST(Evaluation, AnUnusableResultsFileIsNamedBeforeTheRun) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders;
    // remove_all then clears what an earlier process with the same id may have left.
    const fs::path dir =
        fs::temp_directory_path() / ("tavolune_eval_out_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    // An empty string means the path can be used. The file need not exist yet, and the check must
    // leave no temporary file beside it.
    EXPECT_EQ(evaluation_out_problem(dir / "results.json"), "");
    EXPECT_EQ(temp_files_beside(dir / "results.json"), std::vector<std::string>{});
    EXPECT_EQ(evaluation_out_problem(dir / "folder"), (dir / "folder").u8string() + " is a folder");
    // A missing parent folder is reported, not created.
    EXPECT_EQ(evaluation_out_problem(dir / "missing" / "r.json"),
              "the folder " + (dir / "missing").u8string() + " does not exist");
    EXPECT_EQ(evaluation_out_problem("/dev/null"), "/dev/null is not a regular file");
    fs::remove_all(dir);
}

// A results file that cannot be put in place is reported, and its temporary file goes too; the
// folder in the way is never replaced.
TEST(Evaluation, AFailedResultsWriteLeavesNothingBehind) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("tavolune_eval_fail_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    // The file inside gives the test something to lose if the write were to replace or clear the
    // folder.
    std::ofstream(dir / "out" / "keep.txt") << "mine";
    EvaluationSettings settings;
    settings.services = 1;
    settings.step = 0.05f;
    // The target is an existing folder, so the results cannot be put in place under that name.
    settings.json_out = dir / "out";
    std::ostringstream out;
    std::ostringstream progress;
    EXPECT_EQ(run_evaluation(settings, out, progress),
              "Could not write the evaluation results to " + (dir / "out").u8string());
    EXPECT_TRUE(fs::exists(dir / "out" / "keep.txt"));
    EXPECT_EQ(temp_files_beside(dir / "out"), std::vector<std::string>{});
    // The summary is still printed, so a failed write does not cost the player the figures of the
    // run.
    EXPECT_NE(out.str().find("wins"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
