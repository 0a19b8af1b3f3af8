#include "tests/e2e/scenario.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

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

}  // namespace
