#pragma once

#include <filesystem>
#include <string>

// The game's one diagnostic channel: console plus "tavolune.log", with the media library's error
// stream copied into the file.
class Log {
public:
    static std::filesystem::path exe_dir(const char* argv0);
    static void init(const std::filesystem::path& file);
    static void info(const std::string& message);
    // Information lines go to the file only while off; a headless evaluation keeps standard
    // output for its own results.
    static void set_console_info(bool on);
    static void warn(const std::string& message);
    static void error(const std::string& message);
    // Logs the message as an error and shows a modal dialog; does not end the process.
    static void fatal(const std::string& title, const std::string& message);
    static std::filesystem::path file();
    static bool dll_loadable(const std::string& name);
    static void shutdown();
};
