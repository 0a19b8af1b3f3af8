/*
 * Checks where saves go and how single files are written, copied and read there. The folder tests
 * call SaveSystem::init with an override and an executable folder, then read the outcome back
 * through dir(), the path functions and the log, so init has to come first in each. EnvVar steers
 * the user data folder during such a test. The remaining fixture tests work on files in dir_ and
 * check both the result and what a failure leaves behind, and the last test checks the date text.
 */
#include "game/save/save_system.h"
#include "tests/support/save_fixture.h"

#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Sets (or, with no value, unsets) an environment variable for one test and restores it after.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid once the environment changes.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Runs even when an ASSERT leaves the test early, so a changed variable can't leak into the
    // next test.
    ~EnvVar() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    // No value means the variable did not exist, which the destructor restores by unsetting it; an
    // empty string is put back as an empty string.
    std::optional<std::string> old_;
};

class SaveFolder : public SaveFolderTest {};

TEST_F(SaveFolder, OverrideWinsOverTheUserDataFolder) {
    // A usable user data folder is on offer too, so the override has something to win over.
    EnvVar xdg("XDG_DATA_HOME", (root_ / "data").string());
    SaveSystem::init(root_ / "mine" / "deep", root_ / "exe");
    EXPECT_EQ(SaveSystem::dir(), root_ / "mine" / "deep");
    EXPECT_TRUE(fs::is_directory(root_ / "mine" / "deep"));
    EXPECT_EQ(SaveSystem::options_path(), root_ / "mine" / "deep" / "options.json");
    EXPECT_EQ(SaveSystem::rules_path(), root_ / "mine" / "deep" / "rules.json");
    EXPECT_EQ(SaveSystem::scores_path(), root_ / "mine" / "deep" / "highscores.json");
    EXPECT_EQ(log("info").back(), "Save directory: " + (root_ / "mine" / "deep").u8string());
}

TEST_F(SaveFolder, UserDataFolderGetsATavoluneFolder) {
    EnvVar xdg("XDG_DATA_HOME", (root_ / "data").string());
    SaveSystem::init({}, root_ / "exe");
    EXPECT_EQ(SaveSystem::dir(), root_ / "data" / "Tavolune");
    EXPECT_TRUE(fs::is_directory(SaveSystem::dir()));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(SaveFolder, UnusableOverrideFallsBackNextToTheExecutable) {
    // A folder can't be created where a regular file already stands, so the override fails
    // whatever the user's permissions are.
    write(root_ / "plain", "a file, not a folder");
    SaveSystem::init(root_ / "plain", root_ / "exe");
    EXPECT_EQ(SaveSystem::dir(), root_ / "exe" / "save");
    EXPECT_TRUE(fs::is_directory(root_ / "exe" / "save"));
    EXPECT_EQ(warnings(),
              std::vector<std::string>{"Save: cannot create " + (root_ / "plain").u8string() +
                                       ", using " + (root_ / "exe" / "save").u8string()});
}

TEST_F(SaveFolder, NoUserDataFolderUsesTheFallbackSilently) {
    EnvVar xdg("XDG_DATA_HOME", std::nullopt);
    EnvVar home("HOME", std::string());
    SaveSystem::init({}, root_ / "exe");
    EXPECT_EQ(SaveSystem::dir(), root_ / "exe" / "save");
    EXPECT_TRUE(warnings().empty());
}

TEST_F(SaveFolder, NoUsableFolderAtAllIsAnErrorAndEveryWriteFailsCleanly) {
    // Both candidates lie beneath a regular file, "plain/x" as the override and "plain/save" as
    // the fallback, so neither can be created.
    write(root_ / "plain", "");
    SaveSystem::init(root_ / "plain" / "x", root_ / "plain");
    EXPECT_EQ(log("error").back(), "Save: cannot create " + (root_ / "plain" / "save").u8string() +
                                       " either; saving will fail");
    EXPECT_FALSE(SaveSystem::write_atomic(SaveSystem::options_path(), "x"));
    EXPECT_FALSE(SaveSystem::has_saved_rules());
}

TEST_F(SaveFolder, WriteAtomicReplacesTheWholeFileAndLeavesNoTemporary) {
    const fs::path f = dir_ / "f.json";
    // The old content is far longer than the new, so writing over it without truncating would
    // leave a tail of x's after "short".
    write(f, std::string(1000, 'x'));
    ASSERT_TRUE(SaveSystem::write_atomic(f, "short"));
    EXPECT_EQ(read(f), "short");
    EXPECT_EQ(temp_files_beside(f), std::vector<std::string>{});
    // The explicit length of 5 keeps the zero byte and what follows; without it the string would
    // end after "a". The "\r\n" would show up any newline translation.
    const std::string binary("a\0b\r\n", 5);
    ASSERT_TRUE(SaveSystem::write_atomic(f, binary));
    std::string back;
    ASSERT_TRUE(SaveSystem::read_file(f, back));
    EXPECT_EQ(back, binary);
}

TEST_F(SaveFolder, WriteIntoAMissingFolderFailsAndTouchesNothing) {
    EXPECT_FALSE(SaveSystem::write_atomic(dir_ / "nope" / "f.json", "x"));
    // The X's stand unreplaced in the message because no temporary file was created to give them
    // real letters.
    EXPECT_EQ(log("error").back(), "Save: cannot write " +
                                       (dir_ / "nope" / "f.json.tmp-XXXXXX").u8string() +
                                       ": No such file or directory");
}

TEST_F(SaveFolder, ARenameThatFailsKeepsTheOldTarget) {
    const fs::path target = dir_ / "busy";
    fs::create_directories(target / "child");  // a non-empty folder cannot be replaced by a file
    EXPECT_FALSE(SaveSystem::write_atomic(target, "x"));
    // rfind with position 0 matches only at the start, so a result of 0 means "begins with"; the
    // system's reason after the colon is left open.
    EXPECT_EQ(log("error").back().rfind("Save: cannot replace " + target.u8string() + ": ", 0), 0u);
    EXPECT_TRUE(fs::is_directory(target / "child"));
}

TEST_F(SaveFolder, BadCopyKeepsOnlyTheNewest) {
    const fs::path f = dir_ / "rules.json";
    write(f, "first");
    ASSERT_TRUE(SaveSystem::keep_bad_copy(f));
    write(f, "second");
    ASSERT_TRUE(SaveSystem::keep_bad_copy(f));
    EXPECT_EQ(read(dir_ / "rules.json.bad"), "second");
    // The original is still in place, so this is a copy and not a move.
    EXPECT_EQ(read(f), "second");
    EXPECT_EQ(warnings().back(),
              "Save: kept the bad file as " + (dir_ / "rules.json.bad").u8string());
    EXPECT_FALSE(SaveSystem::keep_bad_copy(dir_ / "missing.json"));
    EXPECT_EQ(
        warnings().back().rfind(
            "Save: could not keep a copy as " + (dir_ / "missing.json.bad").u8string() + ": ", 0),
        0u);
}

// Only a regular file up to the cap is read: a device would fill the memory, a pipe would stall
// the start. A file exactly at the cap, or a link to a regular file, still reads.
TEST_F(SaveFolder, ReadFileTakesOnlyRegularFilesUpToTheCap) {
    for (const OddEntry& odd : odd_entries()) {
        SCOPED_TRACE(odd.kind);
        const fs::path f = dir_ / "odd.json";
        // The previous round's entry may be a folder or a pipe, so it is cleared before the next
        // one is made under the same name.
        fs::remove_all(f);
        odd.make(f);
        // A marker that shows whether a failed read touched the output.
        std::string out = "kept";
        std::string problem;
        EXPECT_FALSE(SaveSystem::read_file(f, out, problem));
        EXPECT_EQ(problem, odd.problem);
        EXPECT_EQ(out, "kept");
    }
    const fs::path full = dir_ / "full.json";
    // Exactly at the cap, so a limit that is off by one would refuse it.
    write(full, std::string(SaveSystem::kMaxFileBytes, 'x'));
    fs::create_symlink(full, dir_ / "link.json");
    for (const fs::path& f : {full, dir_ / "link.json"}) {
        std::string out;
        std::string problem;
        EXPECT_TRUE(SaveSystem::read_file(f, out, problem)) << problem;
        EXPECT_EQ(out.size(), SaveSystem::kMaxFileBytes);
    }
}

TEST_F(SaveFolder, ReadFileLeavesTheOutputAloneWhenItFails) {
    std::string out = "kept";
    EXPECT_FALSE(SaveSystem::read_file(dir_ / "missing", out));
    EXPECT_FALSE(SaveSystem::read_file(dir_, out));
    EXPECT_EQ(out, "kept");
}

// Noon local time, far from any change of day in the time zone the tests run in.
std::time_t local_noon(int year, int month, int day) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so March 2025 is stored as 125 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // A negative value lets mktime work out whether summer time applies on that date.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(SaveDate, IsTheLocalDayMonthAndYearWithTwoDigitDayAndMonth) {
    struct Case {
        int year, month, day;
        const char* text;
    };
    // 5 March shows both the zero padding and the day coming before the month.
    for (const Case& c : {Case{2025, 3, 5, "05/03/2025"}, Case{1999, 12, 31, "31/12/1999"},
                          Case{2024, 2, 29, "29/02/2024"}, Case{2030, 10, 1, "01/10/2030"}}) {
        EXPECT_EQ(SaveSystem::today(local_noon(c.year, c.month, c.day)), c.text);
    }
}

}  // namespace
