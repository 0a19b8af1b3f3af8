#pragma once

#include "engine/log.h"
#include "game/save/save_system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// What a write left beside `target` under a temporary name (target's name + ".tmp..."): after
// any write, finished or failed, there should be nothing.
inline std::vector<std::string> temp_files_beside(const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    const std::string prefix = target.filename().u8string() + ".tmp";
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(target.parent_path(), ec)) {
        const std::string name = e.path().filename().u8string();
        if (name.rfind(prefix, 0) == 0) found.push_back(name);
    }
    return found;
}

// A fresh save folder and log per test, so log lines and files can be checked exactly.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have slashes in their names, which would turn one folder name into
        // nested folders.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("tavolune_save_" + std::to_string(::getpid())) / name;
        // A failed test leaves its folder behind, and a later process can get the same id.
        fs::remove_all(root_);
        fs::create_directories(root_);
        Log::init(root_ / "test.log");
        SaveSystem::init(root_ / "save", root_);
        dir_ = SaveSystem::dir();
    }

    void TearDown() override {
        Log::shutdown();
        std::error_code ec;
        // A test may have taken rights away from the save folder, and without them its contents
        // could not be deleted. The error code keeps a missing folder from throwing.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        if (!HasFailure()) std::filesystem::remove_all(root_, ec);
    }

    // Gives an empty string for a file that cannot be opened, so a missing file and an empty one
    // look the same here.
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static void write(const std::filesystem::path& file, const std::string& text) {
        // Replaces any earlier content. The temporary stream closes at the end of the statement,
        // so the text is in the file when the call returns.
        std::ofstream(file, std::ios::binary) << text;
    }

    // Log lines since SetUp, as "[level] message" without the time stamp.
    std::vector<std::string> log() const {
        std::vector<std::string> lines;
        std::ifstream in(root_ / "test.log");
        std::string line;
        while (std::getline(in, line)) {
            // Cuts at the first " [" and keeps the bracket, so "12:00 [warn] text" becomes "[warn]
            // text". A line without one stays whole.
            const auto at = line.find(" [");
            lines.push_back(at == std::string::npos ? line : line.substr(at + 1));
        }
        return lines;
    }

    // Only the lines from `level` ("info", "warn", "error").
    std::vector<std::string> log(const std::string& level) const {
        std::vector<std::string> out;
        const std::string tag = "[" + level + "] ";
        for (const auto& line : log()) {
            // Matches at position 0 alone, so a message that merely mentions the tag further on is
            // not picked up.
            if (line.rfind(tag, 0) == 0) out.push_back(line.substr(tag.size()));
        }
        return out;
    }

    std::vector<std::string> warnings() const { return log("warn"); }

    std::filesystem::path root_;
    std::filesystem::path dir_;
};

// Entries that stand where a save file should be but must not be read as one: each with the
// reason the load names and a check that the entry set aside is still the same thing.
struct OddEntry {
    const char* kind;
    // Needs a free path: mkfifo and create_symlink fail when the name is taken.
    std::function<void(const std::filesystem::path&)> make;
    std::string problem;
    std::function<bool(const std::filesystem::path&)> is_same;
};

inline const std::vector<OddEntry>& odd_entries() {
    namespace fs = std::filesystem;
    // Built on the first call and shared after that, so the returned reference stays valid until
    // the program ends.
    static const std::vector<OddEntry> entries = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder, not a file",
         [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)); }},
        {"named pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); },
         "a named pipe, not a file",
         [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "a device, not a file",
         [](const fs::path& p) {
             // symlink_status looks at the link itself, while status would follow it and report
             // the device.
             return fs::is_symlink(fs::symlink_status(p)) && fs::read_symlink(p) == "/dev/zero";
         }},
        {"file over the cap",
         [](const fs::path& p) {
             // One byte above the limit, the smallest size that has to be refused.
             std::ofstream(p, std::ios::binary) << std::string(SaveSystem::kMaxFileBytes + 1, ' ');
         },
         "larger than the 1 MB a save file may hold",
         [](const fs::path& p) {
             return fs::is_regular_file(fs::symlink_status(p)) &&
                    fs::file_size(p) == SaveSystem::kMaxFileBytes + 1;
         }},
    };
    return entries;
}
