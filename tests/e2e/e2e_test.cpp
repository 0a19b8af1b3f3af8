#include "tests/e2e/scenario.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> scenario_files() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(SCENARIO_DIR)) {
        if (e.path().extension() == ".scn") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

fs::path run_folder(const std::string& name, int run) {
    return fs::temp_directory_path() /
           ("tavolune-e2e-" + std::to_string(getpid()) + "-" + name + "-" + std::to_string(run));
}

class ScenarioTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(ScenarioTest, MeetsItsChecks) {
    const Scenario s = read_scenario(GetParam());
    const fs::path exe = TAVOLUNE_EXE;
    const fs::path res = fs::absolute(fs::path(exe).parent_path() / "res");
    std::vector<RunOutput> runs;
    bool passed = true;
    for (int i = 0; i < s.repeat; ++i) {
        const fs::path dir = run_folder(s.name, i);
        runs.push_back(run_scenario(s, exe, res, dir));
        for (const auto& why : check_scenario(s, runs.back(), dir)) {
            ADD_FAILURE() << "run " << i + 1 << ": " << why << "\n--- log:\n"
                          << ::testing::PrintToString(runs.back().log) << "\n--- stderr:\n"
                          << runs.back().stderr_text << "\n--- mouse:\n"
                          << ::testing::PrintToString(runs.back().mouse_notes);
            passed = false;
        }
    }
    // Replays must repeat exactly: the same switches give the same log apart from time stamps.
    for (std::size_t i = 1; i < runs.size(); ++i) {
        EXPECT_EQ(runs[0].log, runs[i].log) << "run " << i + 1 << " differs from run 1";
        passed = passed && runs[0].log == runs[i].log;
    }
    if (passed) {
        for (int i = 0; i < s.repeat; ++i) fs::remove_all(run_folder(s.name, i));
    }
}

std::string scenario_name(const ::testing::TestParamInfo<fs::path>& info) {
    std::string name = info.param.stem().string();
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Game, ScenarioTest, ::testing::ValuesIn(scenario_files()), scenario_name);

// ---- the rule lab against --evaluate ------------------------------------------------------------

// Runs the game with `args`; `keep`, when given, receives the text of that file of the run's
// folder before the folder goes.
RunOutput run_args(const std::string& name, const std::vector<std::string>& args,
                   const std::string& keep = "", std::string* kept = nullptr) {
    Scenario s;
    s.name = name;
    s.args = args;
    const fs::path exe = TAVOLUNE_EXE;
    const fs::path dir = run_folder(name, 0);
    RunOutput out = run_scenario(s, exe, fs::absolute(exe.parent_path() / "res"), dir);
    if (kept) {
        std::ifstream in(dir / keep, std::ios::binary);
        kept->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove_all(dir);
    return out;
}

// The log lines that start with `prefix`, with it removed.
std::vector<std::string> lines_after(const std::vector<std::string>& lines,
                                     const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        const auto at = line.find(prefix);
        if (at != std::string::npos) found.push_back(line.substr(at + prefix.size()));
    }
    return found;
}

// The trial started with its key from the pause menu's editor shows the figures of
// `--evaluate` of the same rules, and the paused service resumes at the time it stopped. With a
// fixed step the script's clock waits while the trial runs, so the keys after it find it done
// however slow the machine; sanitized builds play a smaller trial.
TEST(LabTrial, FromThePausedServiceItShowsTheFiguresOfAnEvaluation) {
    const std::string services = std::to_string(E2E_LAB_SERVICES);
    const RunOutput lab = run_args(
        "lab_trial_keys", {"--play", "--rules", "helpers", "--seed", "1", "--fixed-step", "0.05",
                           "--keys", "2:Escape,3:R,4:L,5:Escape,6:Escape", "--test-lab-services",
                           services, "--quit-after", "8", "--save-dir", "{dir}/save"});
    const RunOutput eval =
        run_args("lab_trial_evaluate", {"--evaluate", services, "--rules", "helpers"});
    ASSERT_EQ(lab.exit_code, 0) << lab.stderr_text;
    ASSERT_EQ(eval.exit_code, 0) << eval.stderr_text;
    const std::vector<std::string> figures = lines_after(lab.log, "[info] Rule lab: ");
    std::vector<std::string> summary;
    for (const std::string& line : figures) {
        if (line.rfind("wins ", 0) == 0 || line.rfind("mean wait", 0) == 0 ||
            line.rfind("rules fired", 0) == 0)
            summary.push_back(line);
    }
    // wins, wins by target, mean wait, rules fired
    ASSERT_EQ(summary.size(), 4u) << ::testing::PrintToString(lab.log);
    for (const std::string& line : summary)
        EXPECT_NE(eval.stdout_text.find(line + "\n"), std::string::npos) << line;
    const auto stamp = [](const std::vector<std::string>& log, const std::string& what) {
        for (const std::string& line : log) {
            const auto at = line.find(what);
            if (at != std::string::npos) return line.substr(0, at);
        }
        return std::string("(missing)");
    };
    EXPECT_EQ(stamp(lab.log, " rule editor opened mid-run"),
              stamp(lab.log, " rules updated mid-run, service resumes"));
    EXPECT_NE(stamp(lab.log, " rule editor opened mid-run"), "(missing)");
    EXPECT_NE(lines_after(lab.log, "[info] Rule lab: trying the rules on " + services +
                                       " services, seeds 0 to ")
                  .size(),
              0u)
        << ::testing::PrintToString(lab.log);
}

// ---- fast-forward against the window ---------------------------------------------------------

// The service lines of a log: "[t=" marks what the simulation did and when.
std::vector<std::string> service_lines(const std::vector<std::string>& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log) {
        if (line.find("[t=") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// A recording without its "recorded" line, the wall-clock time it was written.
std::string without_record_time(const std::string& replay) {
    std::istringstream in(replay);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"recorded\":") == std::string::npos) kept += line + "\n";
    }
    return kept;
}

// Frames played unseen are the window's own frames: the same Manager keys at the same times give
// the same recording, byte for byte bar the time it was written, and the same service lines as a
// run that draws them all.
TEST(FastForward, PlaysTheFramesAWindowedRunWouldHave) {
    const std::vector<std::string> base = {
        "--play",       "--rules", "good",
        "--seed",       "4",       "--fixed-step",
        "0.05",         "--keys",  "2:D~1.5,4:S~1,6:E,8:A~2,10:E,21:Tab",
        "--quit-after", "24",      "--save-dir",
        "{dir}/save"};
    std::vector<std::string> fast = base;
    fast.insert(fast.end(), {"--fast-forward", "22"});
    const std::string replay = "save/replays/replay-000001-seed4.replay.json";
    std::string drawn_replay, fast_replay;
    const RunOutput drawn = run_args("fast_forward_drawn", base, replay, &drawn_replay);
    const RunOutput unseen = run_args("fast_forward_unseen", fast, replay, &fast_replay);
    ASSERT_EQ(drawn.exit_code, 0) << drawn.stderr_text;
    ASSERT_EQ(unseen.exit_code, 0) << unseen.stderr_text;
    ASSERT_FALSE(drawn_replay.empty()) << ::testing::PrintToString(drawn.log);
    EXPECT_EQ(without_record_time(fast_replay), without_record_time(drawn_replay));
    EXPECT_NE(without_record_time(drawn_replay), drawn_replay) << "the time line has moved";
    EXPECT_EQ(service_lines(unseen.log), service_lines(drawn.log));
    EXPECT_GT(service_lines(drawn.log).size(), 3u);
}

}  // namespace
