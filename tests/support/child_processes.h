#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace test_processes {

// Processes whose parent is this one, from /proc: what a cancelled search must not leave.
inline int children() {
    int count = 0;
    const std::string me = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state, parent;
        if (stat >> pid >> name >> state >> parent && parent == me) ++count;
    }
    return count;
}

}  // namespace test_processes
