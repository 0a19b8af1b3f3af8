// Saves on a disk that is full, on a small file system of its own (a tmpfs mounted for the test;
// skipped where mounting is not allowed).

#include "engine/log.h"
#include "game/save/save_system.h"
#include "tests/app/run_command.h"
#include "tests/support/save_fixture.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDiskSize = "size=64k";
constexpr std::size_t kDamagedBytes = 6000;  // more than a page, as a real rules file can be
constexpr std::size_t kRandomLetters = 6;    // what makes a temporary file's name its own

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Writes until the file system refuses, so not one byte is left.
void fill(const fs::path& filler) {
    std::FILE* f = std::fopen(filler.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::setvbuf(f, nullptr, _IONBF, 0);
    const char byte = 'x';
    while (std::fwrite(&byte, 1, 1, f) == 1) {
    }
    std::fclose(f);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tavolune_full_disk_" + std::to_string(::getpid()));
        disk = root / "disk";
        fs::create_directories(disk);
        if (::mount("tavolune-test", disk.c_str(), "tmpfs", 0, kDiskSize) != 0) {
            const std::string why = std::strerror(errno);
            fs::remove_all(root);
            GTEST_SKIP() << "cannot mount a small file system here: " << why;
        }
        mounted = true;
    }
    void TearDown() override {
        Log::shutdown();
        if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path root;
    fs::path disk;
    bool mounted = false;
};

// The real game on a full disk: the damaged rules file needs a ".bad" copy that cannot be
// written. The older copy stays whole, the file stays as it was, and the log names the real
// reason.
TEST_F(FullDisk, TheGameKeepsTheOlderBadCopyAndSaysTheDiskIsFull) {
    if (!fs::exists("tavolune")) GTEST_SKIP() << "needs the built game: run from the build folder";
    const fs::path game = root / "game";
    fs::create_directories(game);
    fs::copy_file("tavolune", game / "tavolune");
    fs::create_directory_symlink(fs::absolute("res"), game / "res");
    const std::string damaged = "not json" + std::string(kDamagedBytes, ' ');
    write_file(disk / "rules.json", damaged);
    write_file(disk / "rules.json.bad", "the older copy");
    fill(disk / "filler");

    const auto r = run_command("cd " + shell_quoted(game.string()) +
                               " && ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 ./tavolune "
                               "--evaluate 1 --save-dir " +
                               shell_quoted(disk.string()));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(read_file(disk / "rules.json"), damaged);
    EXPECT_EQ(read_file(disk / "rules.json.bad"), "the older copy");
    EXPECT_FALSE(fs::exists(disk / "rules.json.bad.tmp"));
    const std::string log = read_file(game / "tavolune.log");
    EXPECT_TRUE(contains(log, "[warn] Save: could not keep a copy as " +
                                  (disk / "rules.json.bad").string() +
                                  ": No space left on device\n"))
        << log;
}

// A save that does not fit keeps the old file and leaves no temporary file taking up the space.
TEST_F(FullDisk, ASaveThatDoesNotFitKeepsTheOldFile) {
    Log::init(root / "test.log");
    SaveSystem::init(disk, root);
    write_file(SaveSystem::options_path(), "the old options");
    fill(disk / "filler");
    EXPECT_FALSE(SaveSystem::write_atomic(SaveSystem::options_path(), std::string(8000, 'n')));
    EXPECT_EQ(read_file(SaveSystem::options_path()), "the old options");
    EXPECT_EQ(temp_files_beside(SaveSystem::options_path()), std::vector<std::string>{});
    Log::shutdown();
    const std::string log = read_file(root / "test.log");
    const std::string failed =
        "[error] Save: write failed for " + (disk / "options.json.tmp-").string();
    const std::size_t at = log.find(failed);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.substr(at + failed.size() + kRandomLetters), ": No space left on device\n")
        << log;
}

// Results that do not fit say why, whichever scripted mode wrote them: --evaluate writes line by
// line, so its first failed write comes long before the check at the end.
TEST_F(FullDisk, ResultsThatDoNotFitNameTheFullDisk) {
    if (!fs::exists("tavolune")) GTEST_SKIP() << "needs the built game: run from the build folder";
    fill(disk / "filler");
    const fs::path replay =
        fs::path(__FILE__).parent_path().parent_path() / "replays" / "lost_bad.replay.json";
    const struct {
        const char* mode;
        std::string args;
    } cases[] = {
        {"evaluate", "--evaluate 2 --jobs 1 --fixed-step 0.05 --win-score 400"},
        {"verify", "--verify-replay " + shell_quoted(replay.string())},
    };
    for (const auto& c : cases) {
        const auto r =
            run_command("(ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 ./tavolune " + c.args +
                        " --save-dir " + shell_quoted((root / "save").string()) + " >" +
                        shell_quoted((disk / "out.txt").string()) + ")");
        EXPECT_EQ(r.exit_code, 1) << c.mode << ": " << r.output;
        EXPECT_TRUE(
            contains(r.output, "Error: cannot write to standard output (No space left on device)"))
            << c.mode << ": " << r.output;
    }
}

}  // namespace
