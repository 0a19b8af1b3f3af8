/*
 * Wraps the POSIX file calls as one shared table of functions, retrying writes and syncs that a
 * signal interrupts and reporting other failures by return value or, for rename, through ec.
 */
#include "game/save/file_ops.h"

#include "engine/platform.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace fs = std::filesystem;

namespace {

constexpr mode_t kNewFileMode = 0644;

int create_for_writing(const fs::path& pattern, fs::path& created) {
    return platform::create_new_file(pattern, kNewFileMode, created);
}

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as failure too, or the loop might never end.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool sync_handle(int fd) {
    int rc = 0;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Not retried after EINTR: on Linux the descriptor is already released by then, and its number may
// belong to another file.
bool close_handle(int fd) { return ::close(fd) == 0; }

void rename_file(const fs::path& from, const fs::path& to, std::error_code& ec) {
    fs::rename(from, to, ec);
}

void remove_file(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

bool sync_directory(const fs::path& folder) {
    // A bare file name has an empty parent path, which open would reject.
    const fs::path name = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = sync_handle(fd);
    ::close(fd);
    return synced;
}

}  // namespace

const FileOps& system_file_ops() {
    static const FileOps ops{create_for_writing, write_all,   sync_handle,   close_handle,
                             rename_file,        remove_file, sync_directory};
    return ops;
}
