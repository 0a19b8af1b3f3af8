#include "engine/log.h"

#include "engine/platform.h"

#include <SFML/System/Err.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <iostream>
#include <streambuf>
#include <system_error>

namespace {

// Copies the media library's error stream into the log file as it comes, character by
// character, while it still reaches its old destination.
class TeeBuf : public std::streambuf {
public:
    TeeBuf(std::streambuf* first, std::streambuf* second) : first_(first), second_(second) {}

protected:
    int overflow(int c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
        const char ch = traits_type::to_char_type(c);
        if (first_ != nullptr) first_->sputc(ch);
        if (second_ != nullptr) second_->sputc(ch);
        return c;
    }

    int sync() override {
        if (first_ != nullptr) first_->pubsync();
        if (second_ != nullptr) second_->pubsync();
        return 0;
    }

private:
    std::streambuf* first_;
    std::streambuf* second_;
};

void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the log has nowhere else to report to
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The log file's handle as a stream buffer without a buffer of its own: every line is written
// through at once, as a log must be when the game is about to fail.
class FileBuf : public std::streambuf {
public:
    void set(int fd) { fd_ = fd; }

protected:
    int overflow(int c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
        const char ch = traits_type::to_char_type(c);
        write_all(fd_, &ch, 1);
        return c;
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override {
        write_all(fd_, s, static_cast<std::size_t>(n));
        return n;
    }

private:
    int fd_ = -1;
};

constexpr const char* kTimeFormat = "%Y-%m-%d %H:%M:%S";
constexpr const char* kDetailsAt = "\n\nDetails were written to:\n";
constexpr std::size_t kStampSize = 32;
constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;
constexpr const char* kUserSeparator = "-";

std::filesystem::path s_path;
int s_fd = -1;
FileBuf s_file_buf;
std::streambuf* s_sf_err_old = nullptr;
TeeBuf* s_tee = nullptr;
bool s_console_info = true;

void write_line(const char* level, const std::string& message) {
    if (s_fd < 0) return;
    char stamp[kStampSize] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(stamp, sizeof stamp, kTimeFormat, &local);
    const std::string line = std::string(stamp) + " [" + level + "] " + message + "\n";
    write_all(s_fd, line.data(), line.size());
}

// Only a plain file of the user's own with no other name is taken: in a folder others can write
// to, a link, a pipe or a planted file may be a trap.
bool is_own_plain_file(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           st.st_nlink == 1;
}

// A handle on `file` started afresh, or -1. Non-blocking while it is checked, so a named pipe in
// the log's place cannot stall the start.
int open_private(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path().parent_path(), ec);
    ::mkdir(file.parent_path().c_str(), kFolderMode);
    int fd = -1;
    do {
        fd = ::open(file.c_str(),
                    O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kFileMode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (!is_own_plain_file(fd) || ::ftruncate(fd, 0) != 0 || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// /usr belongs to the package manager and may be mounted read-only; a packaged game run as root
// could still write there, and its log would outlive the package's removal. /usr/local is the
// administrator's own.
bool kept_by_package_manager(const std::filesystem::path& folder) {
    const std::filesystem::path usr("/usr");
    const std::filesystem::path local("/usr/local");
    const auto under = [&folder](const std::filesystem::path& top) {
        const auto rest = folder.lexically_normal().lexically_relative(top);
        return !rest.empty() && *rest.begin() != "..";
    };
    return under(usr) && !under(local);
}

}  // namespace

std::filesystem::path Log::exe_dir(const char*) {
    const auto exe = platform::executable_path();
    if (!exe.empty()) return exe.parent_path();
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

std::vector<std::filesystem::path> Log::places(const std::filesystem::path& file,
                                               const std::string& app_folder) {
    std::vector<std::filesystem::path> out;
    if (!kept_by_package_manager(file.parent_path())) out.push_back(file);
    const auto state = platform::user_state_dir();
    if (!state.empty()) out.push_back(state / app_folder / file.filename());
    const auto tmp = platform::temp_dir();
    if (!tmp.empty()) {
        const auto own = file.stem().string() + kUserSeparator +
                         std::to_string(platform::user_id()) + file.extension().string();
        out.push_back(tmp / own);
    }
    return out;
}

void Log::init(const std::vector<std::filesystem::path>& places) {
    s_path.clear();
    for (const auto& place : places) {
        s_fd = open_private(place);
        if (s_fd >= 0) {
            s_path = place;
            break;
        }
    }
    s_file_buf.set(s_fd);
    s_sf_err_old = sf::err().rdbuf();
    s_tee = new TeeBuf(s_sf_err_old, s_fd >= 0 ? &s_file_buf : nullptr);
    sf::err().rdbuf(s_tee);
}

void Log::init(const std::filesystem::path& file) {
    init(std::vector<std::filesystem::path>{file});
}

void Log::set_console_info(bool on) { s_console_info = on; }

void Log::info(const std::string& message) {
    if (s_console_info) std::cout << message << std::endl;
    write_line("info", message);
}

void Log::warn(const std::string& message) {
    std::cerr << "Warning: " << message << '\n';
    write_line("warn", message);
}

void Log::error(const std::string& message) {
    std::cerr << "Error: " << message << '\n';
    write_line("error", message);
}

void Log::fatal(const std::string& title, const std::string& message) {
    std::string text = message;
    if (!s_path.empty()) text += kDetailsAt + s_path.u8string();
    // Without a dialog tool or a display the console is all the player sees, so it gets the
    // dialog's whole text; the log file needs no pointer to itself.
    std::cerr << "Error: " << text << '\n';
    write_line("error", message);
    platform::show_error_box(title, text);
}

std::filesystem::path Log::file() { return s_path; }

bool Log::dll_loadable(const std::string& name) { return platform::library_loadable(name); }

void Log::shutdown() {
    if (s_tee != nullptr) {
        sf::err().rdbuf(s_sf_err_old);
        delete s_tee;
        s_tee = nullptr;
        s_sf_err_old = nullptr;
    }
    if (s_fd >= 0) ::close(s_fd);
    s_fd = -1;
    s_file_buf.set(-1);
}
