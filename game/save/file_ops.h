#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <system_error>

// The system calls behind `SaveSystem::write_atomic` and `SaveSystem::keep_bad_copy`. The game
// uses `system_file_ops()`; tests hand in their own set to watch the order of the calls or make
// one of them fail. A call that fails leaves the system's reason in errno (rename: in `ec`).
struct FileOps {
    // Creates a file of its own for writing from `pattern` (a name ending in "XXXXXX", which is
    // made unique), never opening an entry that was already there; a handle with `created` set,
    // or -1.
    std::function<int(const std::filesystem::path& pattern, std::filesystem::path& created)> create;
    std::function<bool(int handle, const char* data, std::size_t size)> write;
    // Asks the system to put the file's data on the disk before it returns.
    std::function<bool(int handle)> sync;
    std::function<bool(int handle)> close;
    std::function<void(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::error_code& ec)>
        rename;
    // Removes a file; a failure is not reported.
    std::function<void(const std::filesystem::path&)> remove;
    // Puts a folder's entries (a rename inside it) on the disk.
    std::function<bool(const std::filesystem::path& folder)> sync_folder;
};

const FileOps& system_file_ops();
