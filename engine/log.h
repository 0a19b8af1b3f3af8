#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The game's one diagnostic channel: console plus "tavolune.log", with the media library's error
// stream copied into the file.
class Log {
public:
    static std::filesystem::path exe_dir(const char* argv0);
    // Where the log may go, in order: `file` itself, unless it lies in a folder the package
    // manager keeps (under /usr, but not /usr/local); the per-user state folder
    // ($XDG_STATE_HOME, else ~/.local/state) / `app_folder` / the file's name; the system's
    // temporary folder under a name of the user's own ("tavolune-1000.log").
    static std::vector<std::filesystem::path> places(const std::filesystem::path& file,
                                                     const std::string& app_folder);
    // Starts the log afresh at the first of `places` where it can be opened (a missing folder is
    // made, private to the user). A link, a file of another user or with a second name is never
    // opened: the last places are in folders others may write to. With no place, console only.
    static void init(const std::vector<std::filesystem::path>& places);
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
