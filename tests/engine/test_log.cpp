#include "engine/log.h"

#include "engine/platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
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

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void set(const std::string& name, const char* value) {
        if (old_.count(name) == 0) {
            const char* was = std::getenv(name.c_str());
            old_[name] = was ? std::optional<std::string>(was) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : old_) set(name, value ? value->c_str() : nullptr);
    }

private:
    std::map<std::string, std::optional<std::string>> old_;
};

// Without a display the console is all a player sees of a fatal error: it must say where the
// details are, as the dialog does.
TEST_F(LogFile, FatalTextOnTheConsoleNamesTheLogFile) {
    ScopedEnv env;
    env.set("DISPLAY", nullptr);
    const fs::path file = dir / "tavolune.log";
    Log::init(file);
    std::ostringstream err;
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    Log::fatal("Tavolune", "caf\xc3\xa9 is closed");
    std::cerr.rdbuf(old);
    Log::shutdown();
    EXPECT_EQ(err.str(), "Error: caf\xc3\xa9 is closed\n\nDetails were written to:\n" +
                             file.u8string() + "\n");
    const auto lines = lines_of(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(19), " [error] caf\xc3\xa9 is closed");
}

// A stand-in xmessage on the PATH records how it was started.
TEST_F(LogFile, XmessageDialogIsToldToDrawUtf8) {
    const fs::path tool = dir / "xmessage";
    std::ofstream(tool)
        << "#!/bin/sh\n"
           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"${0%/*}/args.txt\"\n"
           "printf '%s\\n' \"$LC_ALL\" > \"${0%/*}/locale.txt\"\n";
    fs::permissions(tool, fs::perms::owner_all);
    ScopedEnv env;
    env.set("PATH", dir.c_str());
    env.set("DISPLAY", ":tavolune-test");
    env.set("LC_ALL", "C");
    const std::string text = "Save folder /home/zo\xc3\xab/caf\xc3\xa9";
    platform::show_error_box("Tavolune", text);
    const auto args = lines_of(dir / "args.txt");
    ASSERT_FALSE(args.empty()) << "the dialog tool did not run";
    EXPECT_EQ(args.back(), text);
    const std::vector<std::string> international = {"-xrm", "*international: true"};
    EXPECT_NE(std::search(args.begin(), args.end(), international.begin(), international.end()),
              args.end())
        << testing::PrintToString(args);
    // The international resource draws in the locale's encoding, which must be UTF-8.
    EXPECT_EQ(lines_of(dir / "locale.txt"), std::vector<std::string>{"C.UTF-8"});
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
