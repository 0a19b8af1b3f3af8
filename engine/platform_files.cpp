#include "engine/platform.h"

#include <fcntl.h>

#include <cerrno>
#include <random>
#include <string>

namespace platform {

namespace {

constexpr const char* kPlaceholder = "XXXXXX";
constexpr std::size_t kPlaceholderSize = 6;
// A name taken this many times in a row is no bad luck: something fills the folder faster than
// we can pick names, and giving up is better than spinning.
constexpr int kAttempts = 100;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool ends_in_placeholder(const std::string& name) {
    return name.size() >= kPlaceholderSize &&
           name.compare(name.size() - kPlaceholderSize, kPlaceholderSize, kPlaceholder) == 0;
}

// O_EXCL makes the create fail on any entry already there, links included, so nothing a player
// or another program left under the name is opened; a named pipe is never waited on.
int open_new(const std::string& name, unsigned mode) {
    int fd = -1;
    do {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

int create_new_file(const std::filesystem::path& pattern, unsigned mode,
                    std::filesystem::path& created) {
    std::string name = pattern.native();
    if (!ends_in_placeholder(name)) {
        errno = EINVAL;
        return -1;
    }
    std::random_device entropy;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        for (std::size_t i = name.size() - kPlaceholderSize; i < name.size(); ++i)
            name[i] = kLetters[pick(entropy)];
        const int fd = open_new(name, mode);
        if (fd >= 0) {
            created = name;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace platform
