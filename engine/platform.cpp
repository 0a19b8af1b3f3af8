#include "engine/platform.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace platform {

namespace {

constexpr std::size_t kFirstPathBuffer = 260;
constexpr std::size_t kMaxPathBuffer = 1 << 16;

// Dialog tools tried in order; each gets the title and text as separate arguments, never
// through a shell, so nothing in a message can run as a command.
struct DialogTool {
    const char* program;
    std::vector<std::string> (*arguments)(const std::string& title, const std::string& text);
    // Variables set for the tool alone, "NAME=value".
    std::vector<std::string> environment;
};

std::vector<std::string> zenity_args(const std::string& title, const std::string& text) {
    return {"zenity", "--error", "--no-markup", "--title=" + title, "--text=" + text};
}

std::vector<std::string> kdialog_args(const std::string& title, const std::string& text) {
    return {"kdialog", "--title", title, "--error", text};
}

// xmessage has no switch of its own for UTF-8: its toolkit's "international" resource draws the
// text in the locale's encoding, and only a UTF-8 locale makes that our text's encoding (in the C
// locale the message comes out blank, without the resource as Latin-1 garbage).
std::vector<std::string> xmessage_args(const std::string& title, const std::string& text) {
    return {"xmessage", "-xrm", "*international: true", "-center", "-title", title, text};
}

const DialogTool kDialogTools[] = {{"zenity", zenity_args, {}},
                                   {"kdialog", kdialog_args, {}},
                                   {"xmessage", xmessage_args, {"LC_ALL=C.UTF-8"}}};

// This process's environment with `overrides` put in place of variables of the same name.
std::vector<std::string> child_environment(const std::vector<std::string>& overrides) {
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const bool replaced =
            std::any_of(overrides.begin(), overrides.end(),
                        [&](const std::string& o) { return o.rfind(name, 0) == 0; });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

std::vector<char*> c_strings(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string dirs = path;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

bool run_and_wait(std::vector<std::string> args, const std::vector<std::string>& overrides) {
    std::vector<std::string> env = child_environment(overrides);
    std::vector<char*> argv = c_strings(args);
    std::vector<char*> envp = c_strings(env);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace

std::filesystem::path executable_path() {
    std::vector<char> buffer(kFirstPathBuffer);
    while (buffer.size() <= kMaxPathBuffer) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(n)));
        }
        buffer.resize(buffer.size() * 2);  // the name filled the buffer: it may be cut short
    }
    return {};
}

bool library_loadable(const std::string& name) {
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

const char* audio_library_name() { return "libopenal.so.1"; }

void show_error_box(const std::string& title, const std::string& text) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return;
    for (const auto& tool : kDialogTools) {
        if (on_path(tool.program) && run_and_wait(tool.arguments(title, text), tool.environment)) {
            return;
        }
    }
}

bool display_available() {
    // The probe connection stays open: an X server with no other client (Xvfb in automated runs)
    // resets when its last client leaves, and the window opened right after would find it gone.
    static Display* s_probe = nullptr;
    if (s_probe == nullptr) s_probe = XOpenDisplay(nullptr);
    return s_probe != nullptr;
}

std::filesystem::path user_data_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg == '/') return std::filesystem::path(xdg);
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share";
    return {};
}

std::filesystem::path user_state_dir() {
    // A relative value is to be ignored, as for every XDG folder.
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg != nullptr && *xdg == '/') return std::filesystem::path(xdg);
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "state";
    return {};
}

std::filesystem::path temp_dir() {
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path() : dir;
}

unsigned user_id() { return static_cast<unsigned>(getuid()); }

std::string error_text(int code) { return std::generic_category().message(code); }

}  // namespace platform
