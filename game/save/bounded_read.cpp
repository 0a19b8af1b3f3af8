#include "game/save/bounded_read.h"

#include "engine/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

constexpr std::size_t kChunk = 16 * 1024;
constexpr std::size_t kMegabyte = 1024 * 1024;

std::string size_text(std::size_t bytes) {
    if (bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

// What stands in the file's place, when it is not a regular file.
std::string kind_problem(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
    if (S_ISSOCK(mode)) return "a socket, not a file";
    return "not a regular file";
}

std::string too_large(std::size_t limit, const char* holder) {
    return "larger than the " + size_text(limit) + " " + holder + " may hold";
}

bool read_open(int fd, std::size_t limit, const char* holder, std::string& out,
               std::string& problem) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        problem = platform::error_text(errno);
        return false;
    }
    // Checked again on the open file: the name may have been swapped since it was looked at.
    if (!S_ISREG(st.st_mode)) {
        problem = kind_problem(st.st_mode);
        return false;
    }
    if (static_cast<std::size_t>(st.st_size) > limit) {
        problem = too_large(limit, holder);
        return false;
    }
    std::string content;
    char buffer[kChunk];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = platform::error_text(errno);
            return false;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
        // A file that grows while it is read is cut off here, not followed.
        if (content.size() > limit) {
            problem = too_large(limit, holder);
            return false;
        }
    }
    out = std::move(content);
    return true;
}

}  // namespace

bool read_bounded(const std::filesystem::path& file, std::size_t limit, std::string& out,
                  std::string& problem, const char* holder) {
    // The kind is checked before opening: opening a device can have effects of its own.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        problem = platform::error_text(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = kind_problem(st.st_mode);
        return false;
    }
    // Non-blocking, so a pipe put in the file's place since the check cannot stall the game.
    int fd = -1;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        problem = platform::error_text(errno);
        return false;
    }
    const bool read = read_open(fd, limit, holder, out, problem);
    ::close(fd);
    return read;
}
