#include "engine/log.h"

#include "engine/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// An installed game cannot write next to its executable (here a folder holds the log's name,
// which even root cannot open as a file): the log goes to the per-user state folder, else to the
// temporary folder under a name of the user's own, and the fatal text names the place in use.
TEST_F(LogFile, AnUnwritablePlaceFallsBackToTheStateFolderThenToAnOwnTemporaryName) {
    ScopedEnv env;
    env.set("DISPLAY", nullptr);
    env.set("TMPDIR", (dir / "tmp").c_str());
    fs::create_directories(dir / "tmp");
    const fs::path blocked = dir / "exe" / "tavolune.log";
    fs::create_directories(blocked);
    const std::string own = "tavolune-" + std::to_string(::getuid()) + ".log";
    struct Case {
        const char* what;
        std::optional<std::string> state;
        std::string home;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"state folder", (dir / "state").string(), "", dir / "state" / "Tavolune" / "tavolune.log"},
        {"home", std::nullopt, (dir / "home").string(),
         dir / "home" / ".local" / "state" / "Tavolune" / "tavolune.log"},
        // A plain file where the home folder should be: no state folder can be made there.
        {"temporary folder", std::nullopt, (dir / "plain").string(), dir / "tmp" / own},
    };
    std::ofstream(dir / "plain") << "not a folder";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.set("XDG_STATE_HOME", c.state ? c.state->c_str() : nullptr);
        env.set("HOME", c.home.empty() ? nullptr : c.home.c_str());
        Log::init(Log::places(blocked, "Tavolune"));
        EXPECT_EQ(Log::file(), c.expected);
        std::ostringstream err;
        std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
        Log::fatal("Tavolune", "closed");
        std::cerr.rdbuf(old);
        Log::shutdown();
        EXPECT_EQ(err.str(),
                  "Error: closed\n\nDetails were written to:\n" + c.expected.u8string() + "\n");
        ASSERT_EQ(lines_of(c.expected).size(), 1u);
        EXPECT_EQ(fs::status(c.expected).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
    }
}

TEST_F(LogFile, PlacesIgnoreARelativeStateFolder) {
    ScopedEnv env;
    env.set("XDG_STATE_HOME", "relative/state");
    env.set("HOME", "/home/zoe");
    env.set("TMPDIR", "/var/tmp");
    const std::vector<fs::path> expected = {
        "/opt/tavolune/tavolune.log", "/home/zoe/.local/state/Tavolune/tavolune.log",
        "/var/tmp/tavolune-" + std::to_string(::getuid()) + ".log"};
    EXPECT_EQ(Log::places("/opt/tavolune/tavolune.log", "Tavolune"), expected);
}

// A packaged game lives under /usr, which the package manager keeps: even a game run as root
// must not leave a log there for the package's removal to miss.
TEST_F(LogFile, PlacesSkipTheGamesFolderOnlyWhereThePackageManagerKeepsIt) {
    ScopedEnv env;
    env.set("XDG_STATE_HOME", "/home/zoe/.state");
    const fs::path state = "/home/zoe/.state/Tavolune/tavolune.log";
    struct Case {
        const char* file;
        bool kept_first;
    };
    const Case cases[] = {
        {"/usr/lib/games/tavolune/tavolune.log", false},
        {"/usr/games/tavolune.log", false},
        {"/usr/local/lib/tavolune/tavolune.log", true},
        {"/usr/local/../lib/tavolune/tavolune.log", false},
        {"/usrlocal/tavolune/tavolune.log", true},
        {"/home/zoe/.local/lib/tavolune/tavolune.log", true},
        {"/opt/tavolune/tavolune.log", true},
    };
    for (const Case& c : cases) {
        const std::vector<fs::path> places = Log::places(c.file, "Tavolune");
        ASSERT_GE(places.size(), 2u) << c.file;
        EXPECT_EQ(places.front(), c.kept_first ? fs::path(c.file) : state) << c.file;
    }
}

// What another user may have planted under the log's name is never opened: a link (to a file of
// the player's, here), a second name of another file, a file of another user, a named pipe. The
// log goes to the next place and the planted entry is left as it was.
TEST_F(LogFile, NeverWritesThroughALinkOrIntoAFileNotItsOwn) {
    const fs::path victim = dir / "victim.txt";
    const fs::path next = dir / "next.log";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
    };
    const std::vector<Case> cases = {
        {"link", [&](const fs::path& p) { fs::create_symlink(victim, p); }},
        {"second name", [&](const fs::path& p) { fs::create_hard_link(victim, p); }},
        {"another user's file",
         [](const fs::path& p) {
             std::ofstream(p) << "theirs";
             ASSERT_EQ(::chown(p.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)), 0);
         }},
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path planted = dir / "planted.log";
        std::ofstream(victim) << "precious";
        c.plant(planted);
        const auto before = fs::symlink_status(planted).type();
        Log::init({planted, next});
        Log::info("a line");
        EXPECT_EQ(Log::file(), next);
        Log::shutdown();
        EXPECT_EQ(lines_of(victim), std::vector<std::string>{"precious"});
        EXPECT_EQ(fs::symlink_status(planted).type(), before);
        fs::remove(planted);
        fs::remove(victim);
    }
}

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
