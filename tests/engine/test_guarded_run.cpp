/*
 * Checks the wrapper around the game's run: an exception of any type turns into a console message,
 * a log line and the failure code, while a normal return passes through. Each case opens the log,
 * catches standard error in a string, runs a body that throws, and then compares both outputs.
 */
#include "engine/guarded_run.h"

#include "engine/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFailure = 1;

// Nothing that escapes the game's run ends the process unexplained: each kind of exception gives
// the fatal text with the log's place on the console, the log's error line, and the failure code.
TEST(GuardedRun, EveryEscapingExceptionBecomesTheFatalMessage) {
    struct Case {
        const char* what;
        std::function<int()> body;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"text", []() -> int { throw std::string("Couldn't open level file: x.txt"); },
         "Couldn't open level file: x.txt"},
        {"runtime error", []() -> int { throw std::runtime_error("Missing font f.ttf"); },
         "Missing font f.ttf"},
        {"out of memory", []() -> int { throw std::bad_alloc(); }, "Out of memory."},
        {"anything else", []() -> int { throw 42; }, "An unexpected error stopped the game."},
    };
    const char* display = std::getenv("DISPLAY");
    // Copied before the variable is unset, since the pointer from getenv may not stay valid after
    // the environment changes.
    const std::string saved_display = display ? display : "";
    ::unsetenv("DISPLAY");  // the console only: no dialog waits for a click
    const fs::path log =
        fs::temp_directory_path() / ("tavolune_guard_" + std::to_string(::getpid()) + ".log");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened before the guarded run, because the message on the console names the log's path.
        Log::init(log);
        std::ostringstream err;
        std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
        const int code = run_guarded("Tavolune: load error", kFailure, c.body);
        // Standard error gets its own buffer back before "err" goes out of scope; otherwise later
        // writes would go to a destroyed buffer.
        std::cerr.rdbuf(old);
        // Closed before the file is read, so the error line is on disk by then.
        Log::shutdown();
        EXPECT_EQ(code, kFailure);
        EXPECT_EQ(err.str(),
                  "Error: " + c.message + "\n\nDetails were written to:\n" + log.u8string() + "\n");
        std::ifstream in(log);
        std::string line;
        std::getline(in, line);
        // The level starts at character 19 of the line. All cases use one path, so finding this
        // case's message on the first line also shows that init starts the file afresh.
        EXPECT_EQ(line.substr(19), " [error] " + c.message);
    }
    fs::remove(log);
    // Only a variable that existed is put back; if DISPLAY was unset at the start, it stays unset.
    if (display) ::setenv("DISPLAY", saved_display.c_str(), 1);
}

TEST(GuardedRun, ARunThatReturnsKeepsItsCode) {
    EXPECT_EQ(run_guarded("Tavolune", kFailure, [] { return 0; }), 0);
    // A code other than 0 and kFailure shows that the body's own value comes back unchanged.
    EXPECT_EQ(run_guarded("Tavolune", kFailure, [] { return 2; }), 2);
}

}  // namespace
