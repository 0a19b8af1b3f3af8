#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// Reads `file` whole when it is a regular file of at most `limit` bytes. Otherwise returns false
// with `problem` saying why in words ("a named pipe, not a file", "Permission denied") and leaves
// `out` alone. It never waits on a named pipe, never reads from a device, and never reads more
// than `limit` + 1 bytes whatever the file claims or becomes while it is read. `holder` names
// what the limit is for in the problem ("larger than the 1 MB a save file may hold").
bool read_bounded(const std::filesystem::path& file, std::size_t limit, std::string& out,
                  std::string& problem, const char* holder = "a save file");
