#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/level_system.h"

namespace level_test {

// Writes `bytes` to a file in the temporary folder and returns its path; each call gets its own
// name so a failed test leaves nothing behind that another one reads.
inline std::string write_level(const std::string& bytes) {
    static int s_count = 0;
    const auto path =
        std::filesystem::temp_directory_path() /
        ("tavolune_level_" + std::to_string(::getpid()) + "_" + std::to_string(++s_count) + ".txt");
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Loads rows given as strings (joined with line feeds) at tile size 60.
inline void load_rows(const std::vector<std::string>& rows) {
    std::string bytes;
    for (const auto& row : rows) bytes += row + "\n";
    const std::string path = write_level(bytes);
    LevelSystem::load_level(path, 60.f);
    std::filesystem::remove(path);
}

// A walled pocket with one way in from the right: paths out of it must go the long way round.
inline const std::vector<std::string> kMaze = {
    "..........", ".#######..", ".#.....#..", ".#.###.#..",
    ".#...#....", ".#####.#..", "..........",
};

}  // namespace level_test
