#include "game/evaluation/evaluation_workers.h"
#include "game/restaurants/restaurant_def.h"
#include "tests/app/run_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The processes this test process has started and not yet reaped.
std::string children() {
    return read_file("/proc/self/task/" + std::to_string(::getpid()) + "/children");
}

// The built game in a scratch folder of its own (its log and save folder stay there), started
// from the build folder where the tests run.
class EvaluateJobs : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists("tavolune") || !fs::is_directory("res")) {
            GTEST_SKIP() << "needs the built game: run from the build folder";
        }
        dir = fs::temp_directory_path() / ("tavolune_jobs_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file("tavolune", dir / "tavolune");
        fs::create_directory_symlink(fs::absolute("res"), dir / "res");
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Runs the game with `args`; standard output lands in NAME.out, standard error in NAME.err.
    int run(const std::string& name, const std::string& args) {
        const std::string d = shell_quoted(dir.string());
        // In a subshell: run_command joins its standard error to its output afterwards.
        return run_command("(ALSOFT_DRIVERS=null " + d + "/tavolune --save-dir " + d + "/save " +
                           args + " >" + d + "/" + name + ".out 2>" + d + "/" + name + ".err)")
            .exit_code;
    }
    std::string file(const std::string& name) { return read_file(dir / name); }

    fs::path dir;
};

TEST_F(EvaluateJobs, TwoWorkersPrintTheSameBytesAsOneProcess) {
    const std::string common = "--evaluate 100 --rules good --win-score 2000 --evaluate-out ";
    ASSERT_EQ(run("one", common + shell_quoted((dir / "one.json").string()) + " --jobs 1"), 0)
        << file("one.err");
    ASSERT_EQ(run("two", common + shell_quoted((dir / "two.json").string()) + " --jobs 2"), 0)
        << file("two.err");
    EXPECT_EQ(file("one.out"), file("two.out"));
    EXPECT_EQ(file("one.json"), file("two.json"));
    EXPECT_NE(file("two.out").find("seed 99 "), std::string::npos);
    // Progress counts the services of both workers.
    EXPECT_NE(file("two.err").find("Evaluating: 100 of 100"), std::string::npos);
}

TEST_F(EvaluateJobs, AKilledWorkerIsReportedWithItsSeed) {
    EXPECT_EQ(run("lost",
                  "--evaluate 6 --seed 10 --jobs 2 --fixed-step 0.05 "
                  "--test-worker-abort 13"),
              1);
    const std::string err = file("lost.err");
    EXPECT_NE(err.find("Error: Evaluation: 1 of 6 services not played, seeds 13; a worker ended "
                       "unexpectedly (killed by signal 9) while playing seed 13"),
              std::string::npos)
        << err;
    const std::string out = file("lost.out");
    EXPECT_EQ(out.find("seed 13 "), std::string::npos) << out;
    EXPECT_NE(out.find("seed 15 "), std::string::npos) << out;
    // A summary over part of the seeds would read as the whole.
    EXPECT_EQ(out.find("wins"), std::string::npos) << out;
}

// A stopped worker (kill -STOP) holds its seed for good: after its silence it is ended and the
// seed reported lost, as for a worker that died.
TEST_F(EvaluateJobs, AStoppedWorkerIsEndedAndReportedWithItsSeed) {
    EXPECT_EQ(run("stopped",
                  "--evaluate 6 --seed 10 --jobs 2 --fixed-step 0.05 "
                  "--test-worker-stop 13 --test-worker-silence 5"),
              1);
    const std::string err = file("stopped.err");
    EXPECT_NE(err.find("Error: Evaluation: 1 of 6 services not played, seeds 13; a worker sent "
                       "nothing for 5 s and was ended while playing seed 13"),
              std::string::npos)
        << err;
    const std::string out = file("stopped.out");
    EXPECT_NE(out.find("seed 15 "), std::string::npos) << out;
    EXPECT_EQ(out.find("wins"), std::string::npos) << out;
    EXPECT_EQ(children(), "");
}

TEST_F(EvaluateJobs, ACancelledRunLeavesNoProcessBehind) {
    EvaluationJob job;
    job.services = 40;
    EvaluationRun run;
    ASSERT_TRUE(run.start(job, 2, dir / "tavolune"));
    EXPECT_TRUE(run.poll(0));  // never waits
    EXPECT_FALSE(children().empty());
    run.cancel();
    EXPECT_FALSE(run.running());
    EXPECT_EQ(children(), "");
    EXPECT_LT(run.done(), 40);
}

TEST_F(EvaluateJobs, AWorkerThatCannotStartLosesEverySeed) {
    EvaluationJob job;
    job.services = 3;
    job.first_seed = 5;
    EvaluationRun run;
    run.start(job, 2, dir / "no-such-game");
    while (run.poll(1000)) {
    }
    EXPECT_EQ(run.lost_seeds(), (std::vector<std::uint32_t>{5, 6, 7}));
    EXPECT_FALSE(run.failures().empty());
    EXPECT_EQ(children(), "");
}

// A restaurant changed on disk after the parent loaded it is refused by every worker, which says
// why: the run reports the seeds lost with that reason, not as a crash.
TEST_F(EvaluateJobs, WorkersRefuseARestaurantChangedSinceTheRunStarted) {
    auto changed = std::make_shared<RestaurantDef>(*home_restaurant());
    changed->folder = fs::absolute(changed->folder).u8string();
    changed->arrivals.start_interval += 1.f;  // what the parent loaded, not what the folder holds
    EvaluationJob job;
    job.services = 3;
    job.restaurant = changed;
    EvaluationRun run;
    ASSERT_TRUE(run.start(job, 2, dir / "tavolune"));
    while (run.poll(1000)) {
    }
    EXPECT_EQ(run.lost_seeds(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(run.failures(),
              std::vector<std::string>{"a worker refused the job: restaurant 'tavolune' has "
                                       "changed since the run started"});
    EXPECT_EQ(children(), "");
}

}  // namespace
