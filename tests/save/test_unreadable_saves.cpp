#include "game/rules/rules.h"
#include "game/save/options.h"
#include "game/save/save_system.h"
#include "tests/support/save_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The options and rules files: both load at start and are saved later by a screen.
struct SavedFile {
    const char* name;
    std::function<fs::path()> path;
    std::function<void()> load;
    std::function<bool()> save_defaults;
};

const std::vector<SavedFile>& saved_files() {
    static const std::vector<SavedFile> files = {
        {"options", SaveSystem::options_path, [] { SaveSystem::load_options(); },
         [] { return SaveSystem::save_options(Options::defaults()); }},
        {"rules", SaveSystem::rules_path, [] { SaveSystem::load_rules(); },
         [] { return SaveSystem::save_rules(default_rule_sets()); }},
    };
    return files;
}

class UnreadableSave : public SaveFolderTest {};

// Whatever stands in the file's place is never read or copied: the load names why it gave the
// defaults, and the next save renames the entry aside as it is before writing a file of its own.
TEST_F(UnreadableSave, AnOddEntryIsMovedAsideAsItIsAndTheSaveGoesThrough) {
    for (const SavedFile& f : saved_files()) {
        for (const OddEntry& odd : odd_entries()) {
            SCOPED_TRACE(std::string(f.name) + ", " + odd.kind);
            const std::string bad = f.path().u8string() + ".bad";
            odd.make(f.path());
            f.load();
            const std::string defaults =
                f.name == std::string("rules") ? "the house defaults" : "the defaults";
            EXPECT_EQ(warnings().back(),
                      std::string(f.name == std::string("rules") ? "Rules: " : "Options: ") +
                          "cannot read " + f.path().u8string() + " (" + odd.problem + "), using " +
                          defaults);
            EXPECT_TRUE(f.save_defaults());
            EXPECT_EQ(warnings().back(), "Save: moved " + f.path().u8string() + " aside as " + bad);
            EXPECT_TRUE(odd.is_same(bad));
            EXPECT_EQ(read(f.path()).rfind("{\n  \"version\": 1,", 0), 0u);
            fs::remove_all(bad);
            fs::remove(f.path());
        }
    }
}

// --rules-file names why it cannot use the file, as the save files' loaders do.
TEST_F(UnreadableSave, ARulesFileForOneRunSaysWhyItCannotBeRead) {
    const fs::path file = dir_ / "mine.json";
    for (const OddEntry& odd : odd_entries()) {
        SCOPED_TRACE(odd.kind);
        odd.make(file);
        RuleSets sets;
        EXPECT_FALSE(SaveSystem::read_rules_file(file, sets));
        EXPECT_EQ(warnings().back(),
                  "Rules: cannot read " + file.u8string() + " (" + odd.problem + ")");
        fs::remove_all(file);
    }
}

// Only a file counts as saved rules: a folder, a pipe or a device in its place holds none.
TEST_F(UnreadableSave, AnOddEntryIsNoSavedRules) {
    for (const OddEntry& odd : odd_entries()) {
        SCOPED_TRACE(odd.kind);
        odd.make(SaveSystem::rules_path());
        EXPECT_EQ(SaveSystem::has_saved_rules(), odd.kind == std::string("file over the cap"));
        fs::remove_all(SaveSystem::rules_path());
    }
}

// When the entry cannot be moved aside (a folder full of things holds the ".bad" name), the save
// is refused and the entry stays where it was.
TEST_F(UnreadableSave, AnEntryThatCannotBeMovedAsideIsNeverReplaced) {
    for (const SavedFile& f : saved_files()) {
        SCOPED_TRACE(f.name);
        fs::create_directory(f.path());
        fs::create_directories(f.path().u8string() + ".bad/older");
        f.load();
        EXPECT_FALSE(f.save_defaults()) << "the refusal must reach the screen that saved";
        EXPECT_TRUE(fs::is_directory(f.path()));
        EXPECT_TRUE(fs::is_directory(f.path().u8string() + ".bad/older"));
        EXPECT_EQ(warnings()
                      .at(warnings().size() - 2)
                      .rfind("Save: could not move " + f.path().u8string() + " aside as " +
                                 f.path().u8string() + ".bad: ",
                             0),
                  0u);
        EXPECT_EQ(warnings().back(), "Save: " + f.path().u8string() +
                                         " could not be read and no copy of it could be kept, so "
                                         "it is left as it is");
        EXPECT_EQ(temp_files_beside(f.path()), std::vector<std::string>{});
    }
}

// Once the player has made the file readable again, the next save sets it aside before replacing
// it, since the game never saw what it held.
TEST_F(UnreadableSave, AFileUnreadableAtStartIsKeptAsBadBeforeItIsReplaced) {
    for (const SavedFile& f : saved_files()) {
        SCOPED_TRACE(f.name);
        fs::create_directory(f.path());
        f.load();
        fs::remove(f.path());
        write(f.path(), "the player's own file");
        EXPECT_TRUE(f.save_defaults());
        EXPECT_EQ(read(f.path().u8string() + ".bad"), "the player's own file");
        EXPECT_EQ(read(f.path()).rfind("{\n  \"version\": 1,", 0), 0u);
        // Set aside once: the file written now is the game's own.
        write(f.path().u8string() + ".bad", "older copy");
        EXPECT_TRUE(f.save_defaults());
        EXPECT_EQ(read(f.path().u8string() + ".bad"), "older copy");
    }
}

TEST_F(UnreadableSave, AFileRemovedSinceItWasFoundUnreadableIsSimplyWritten) {
    for (const SavedFile& f : saved_files()) {
        SCOPED_TRACE(f.name);
        fs::create_directory(f.path());
        f.load();
        fs::remove(f.path());
        EXPECT_TRUE(f.save_defaults());
        EXPECT_TRUE(fs::is_regular_file(f.path()));
        EXPECT_FALSE(fs::exists(f.path().u8string() + ".bad"));
    }
}

TEST_F(UnreadableSave, AReadableFileIsReplacedWithoutACopy) {
    for (const SavedFile& f : saved_files()) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(f.save_defaults());
        f.load();
        EXPECT_TRUE(f.save_defaults());
        EXPECT_FALSE(fs::exists(f.path().u8string() + ".bad"));
    }
}

}  // namespace
