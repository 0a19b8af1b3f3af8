#include "tests/app/run_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The built game, run from the build folder where the tests run, with a save folder of its own.
class StandardOutput : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists("tavolune") || !fs::is_directory("res"))
            GTEST_SKIP() << "needs the built game: run from the build folder";
        dir = fs::temp_directory_path() / ("tavolune_stdout_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Standard error comes back in the result; `redirect` says where standard output goes.
    CommandResult run(const std::string& args, const std::string& redirect) {
        return run_command("(ALSOFT_DRIVERS=null ./tavolune --save-dir " +
                           shell_quoted((dir / "save").string()) + " " + args + " " + redirect +
                           ")");
    }

    fs::path dir;
};

// Results that could not be written are a failure, never a success with nothing to show.
TEST_F(StandardOutput, LostResultsFailWithTheReasonOnStandardError) {
    const std::string evaluate = "--evaluate 2 --jobs 1 --fixed-step 0.05";
    const fs::path replay =
        fs::path(__FILE__).parent_path().parent_path() / "replays" / "lost_bad.replay.json";
    const std::string verify = "--verify-replay " + shell_quoted(replay.string());
    const struct {
        const char* name;
        std::string args;
        const char* redirect;
        const char* message;
    } cases[] = {
        {"evaluate, disk full", evaluate, ">/dev/full",
         "Error: cannot write to standard output (No space left on device)"},
        {"evaluate, closed", evaluate, ">&-",
         "Error: standard output is closed: the results would be lost"},
        {"verify, disk full", verify, ">/dev/full",
         "Error: cannot write to standard output (No space left on device)"},
        {"help, disk full", "--help", ">/dev/full",
         "Error: cannot write to standard output (No space left on device)"},
        {"version, closed", "--version", ">&-", "Error: standard output is closed"},
    };
    for (const auto& c : cases) {
        const CommandResult r = run(c.args, c.redirect);
        EXPECT_EQ(r.exit_code, 1) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << ": " << r.output;
    }
    EXPECT_EQ(run(evaluate, ">/dev/null").exit_code, 0);
    EXPECT_EQ(run("--version", ">/dev/null").exit_code, 0);
}

}  // namespace
