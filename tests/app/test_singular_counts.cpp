// Counts in the game's own lines take the singular for one: "1 service was not played", not
// "1 services were". The real game, copied to a folder of its own so its log can be read.

#include "tests/app/run_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class SingularCounts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists("tavolune") || !fs::is_directory("res"))
            GTEST_SKIP() << "needs the built game: run from the build folder";
        game = fs::temp_directory_path() / ("tavolune_counts_" + std::to_string(::getpid()));
        fs::remove_all(game);
        fs::create_directories(game);
        fs::copy_file("tavolune", game / "tavolune");
        fs::create_directory_symlink(fs::absolute("res"), game / "res");
    }
    void TearDown() override {
        std::error_code ec;
        if (!game.empty()) fs::remove_all(game, ec);
    }

    std::string log() const {
        std::ifstream in(game / "tavolune.log", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path game;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A worker killed at seed 1 loses one seed with two workers and three with one (the one worker
// held them all); the run's first log line counts its processes.
TEST_F(SingularCounts, OneIsSingularAndMoreArePlural) {
    const std::string coach = "--coach --rules default --win-score 400 --test-worker-abort 1 ";
    const struct {
        std::string args;
        const char* in_log;
        const char* on_stderr;  // "" when nothing is looked for there
    } cases[] = {
        {"--evaluate 1 --jobs 1 --fixed-step 0.05 --win-score 400",
         "Evaluating 1 service from seed 0 on 1 process\n", ""},
        {"--evaluate 2 --jobs 2 --fixed-step 0.05 --win-score 400",
         "Evaluating 2 services from seed 0 on 2 processes\n", ""},
        {coach + "--jobs 2", "services at win score 400 on 2 processes\n",
         "nothing proposed: 1 service was not played; "},
        {coach + "--jobs 1", "services at win score 400 on 1 process\n",
         "nothing proposed: 3 services were not played; "},
    };
    for (const auto& c : cases) {
        fs::remove(game / "tavolune.log");
        const CommandResult r = run_command(
            "(cd " + shell_quoted(game.string()) + " && ALSOFT_DRIVERS=null ./tavolune " + c.args +
            " --save-dir " + shell_quoted((game / "save").string()) + " >/dev/null)");
        EXPECT_TRUE(contains(log(), c.in_log)) << c.args << "\n" << log();
        EXPECT_TRUE(contains(r.output, c.on_stderr)) << c.args << "\n" << r.output;
    }
}

}  // namespace
