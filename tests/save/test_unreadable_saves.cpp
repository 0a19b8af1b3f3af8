#include "game/rules/rules.h"
#include "game/save/save_system.h"
#include "game/ui/options.h"
#include "save_fixture.h"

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

// The tests run as root, who reads any file whatever its mode; a folder in the file's place is
// something even root cannot read as a file, and cannot copy as one either.
TEST_F(UnreadableSave, AFileThatCannotBeReadOrCopiedIsNeverReplaced) {
    for (const SavedFile& f : saved_files()) {
        SCOPED_TRACE(f.name);
        fs::create_directory(f.path());
        f.load();
        EXPECT_FALSE(f.save_defaults()) << "the refusal must reach the screen that saved";
        EXPECT_TRUE(fs::is_directory(f.path()));
        EXPECT_EQ(warnings().back(), "Save: " + f.path().u8string() +
                                         " could not be read and no copy of it could be kept, so "
                                         "it is left as it is");
        EXPECT_FALSE(fs::exists(f.path().u8string() + ".tmp"));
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
