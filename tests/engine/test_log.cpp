#include "engine/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <SFML/System/Err.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines_of(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tavolune_log_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        Log::shutdown();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(LogFile, LinesCarryTimeLevelAndMessageAndEachRunStartsAfresh) {
    const fs::path file = dir / "tavolune.log";
    Log::init(file);
    Log::info("first run");
    Log::shutdown();
    Log::init(file);
    Log::info("caf\xc3\xa9 opens");
    Log::warn("low stock");
    Log::error("no plates");
    Log::shutdown();
    const auto lines = lines_of(file);
    ASSERT_EQ(lines.size(), 3u);
    // "YYYY-MM-DD HH:MM:SS " comes first; the rest is exact.
    EXPECT_EQ(lines[0].substr(19), " [info] caf\xc3\xa9 opens");
    EXPECT_EQ(lines[1].substr(19), " [warn] low stock");
    EXPECT_EQ(lines[2].substr(19), " [error] no plates");
    EXPECT_EQ(lines[0][4], '-');
    EXPECT_EQ(lines[0][13], ':');
    EXPECT_EQ(Log::file(), file);
}

TEST_F(LogFile, MediaLibraryErrorsLandInTheFileWithoutAStamp) {
    const fs::path file = dir / "tavolune.log";
    Log::init(file);
    sf::err() << "Failed to load image \"x.png\"" << std::endl;
    Log::shutdown();
    const auto lines = lines_of(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Failed to load image \"x.png\"");
}

TEST_F(LogFile, UnwritableLocationFallsBackToTheTemporaryFolder) {
    const fs::path file = dir / "missing" / "folder" / "tavolune_fallback.log";
    Log::init(file);
    Log::info("still logged");
    EXPECT_EQ(Log::file(), fs::temp_directory_path() / "tavolune_fallback.log");
    Log::shutdown();
    EXPECT_EQ(lines_of(fs::temp_directory_path() / "tavolune_fallback.log").size(), 1u);
    fs::remove(fs::temp_directory_path() / "tavolune_fallback.log");
}

TEST(LogPlatform, LibraryCheckTellsPresentFromMissing) {
    EXPECT_TRUE(Log::dll_loadable("libc.so.6"));
    EXPECT_FALSE(Log::dll_loadable("libtavolune-no-such-library.so"));
}

TEST(LogPlatform, ExecutableFolderHoldsTheRunningProgram) {
    const fs::path dir = Log::exe_dir(nullptr);
    EXPECT_TRUE(fs::exists(dir / "test_engine"));
}

}  // namespace
