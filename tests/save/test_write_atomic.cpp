#include "game/save/file_ops.h"
#include "game/save/save_system.h"
#include "tests/support/save_fixture.h"

#include <cerrno>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

// The real file operations, with every call written down and one of them made to fail.
struct RecordingOps {
    Calls calls;
    std::string failing;  // the call that fails, "" for none
    int error = EIO;      // the reason the failing call gives

    bool step(const std::string& what) {
        calls.push_back(what);
        if (what != failing) return true;
        errno = error;
        return false;
    }

    FileOps ops() {
        const FileOps& real = system_file_ops();
        FileOps o;
        o.open = [this, &real](const fs::path& p) { return step("open") ? real.open(p) : -1; };
        o.write = [this, &real](int h, const char* d, std::size_t n) {
            return step("write") && real.write(h, d, n);
        };
        o.sync = [this, &real](int h) { return step("sync") && real.sync(h); };
        o.close = [this, &real](int h) { return real.close(h) && step("close"); };
        o.rename = [this, &real](const fs::path& a, const fs::path& b, std::error_code& ec) {
            if (step("rename")) {
                real.rename(a, b, ec);
            } else {
                ec = std::error_code(error, std::generic_category());
            }
        };
        o.remove = [this, &real](const fs::path& p) {
            step("remove");
            real.remove(p);
        };
        o.sync_folder = [this, &real](const fs::path& d) {
            return step("sync_folder") && real.sync_folder(d);
        };
        return o;
    }
};

class WriteAtomic : public SaveFolderTest {
protected:
    fs::path target() const { return dir_ / "rules.json"; }
    std::string tmp() const { return target().u8string() + ".tmp"; }
};

TEST_F(WriteAtomic, TheDataReachesTheDiskBeforeTheRenameAndTheFolderAfterIt) {
    write(target(), "old");
    RecordingOps rec;
    ASSERT_TRUE(SaveSystem::write_atomic(target(), "new", rec.ops()));
    EXPECT_EQ(rec.calls, (Calls{"open", "write", "sync", "close", "rename", "sync_folder"}));
    EXPECT_EQ(read(target()), "new");
    EXPECT_FALSE(fs::exists(tmp()));
    EXPECT_TRUE(warnings().empty());
}

// Whatever step fails, the target keeps its old complete content, nothing is renamed over it, no
// ".tmp" is left behind, and the error names the system's reason.
TEST_F(WriteAtomic, AFailureBeforeTheRenameKeepsTheOldFile) {
    struct Case {
        const char* failing;
        Calls calls;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"open", {"open"}, "Save: cannot write " + tmp() + ": Input/output error"},
        {"write",
         {"open", "write", "close", "remove"},
         "Save: write failed for " + tmp() + ": Input/output error"},
        {"sync",
         {"open", "write", "sync", "close", "remove"},
         "Save: write failed for " + tmp() + ": Input/output error"},
        {"close",
         {"open", "write", "sync", "close", "remove"},
         "Save: write failed for " + tmp() + ": Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        write(target(), "old");
        RecordingOps rec;
        rec.failing = c.failing;
        EXPECT_FALSE(SaveSystem::write_atomic(target(), "new", rec.ops()));
        EXPECT_EQ(rec.calls, c.calls);
        EXPECT_EQ(read(target()), "old");
        EXPECT_FALSE(fs::exists(tmp()));
        EXPECT_EQ(log("error").back(), c.error);
    }
}

// The rename replaces the target in one step or not at all, so a refused rename must leave the
// target alone: removing it to try again would lose it when the second try fails too.
TEST_F(WriteAtomic, ARefusedRenameKeepsTheTargetAndLeavesNoTmp) {
    write(target(), "old");
    RecordingOps rec;
    rec.failing = "rename";
    EXPECT_FALSE(SaveSystem::write_atomic(target(), "new", rec.ops()));
    EXPECT_EQ(rec.calls, (Calls{"open", "write", "sync", "close", "rename", "remove"}));
    EXPECT_EQ(read(target()), "old");
    EXPECT_FALSE(fs::exists(tmp()));
    EXPECT_EQ(log("error").back(),
              "Save: cannot replace " + target().u8string() + ": Input/output error");
}

// The new file is complete once renamed; a folder that cannot be synced is worth a warning only.
TEST_F(WriteAtomic, AFolderThatCannotBeSyncedStillCountsAsSaved) {
    RecordingOps rec;
    rec.failing = "sync_folder";
    EXPECT_TRUE(SaveSystem::write_atomic(target(), "new", rec.ops()));
    EXPECT_EQ(read(target()), "new");
    EXPECT_EQ(warnings().back(), "Save: could not sync the folder of " + target().u8string());
}

// A ".bad" copy is written like any save: a copy that fails half-way (a full disk) leaves the
// older copy as it was and names the real reason.
TEST_F(WriteAtomic, AFailedBadCopyKeepsTheOlderCopy) {
    const std::string bad = target().u8string() + ".bad";
    for (const char* failing : {"open", "write", "sync", "close", "rename"}) {
        SCOPED_TRACE(failing);
        write(target(), "the damaged file, newer");
        write(bad, "the older copy");
        RecordingOps rec;
        rec.failing = failing;
        rec.error = ENOSPC;
        EXPECT_FALSE(SaveSystem::keep_bad_copy(target(), rec.ops()));
        EXPECT_EQ(read(bad), "the older copy");
        EXPECT_FALSE(fs::exists(bad + ".tmp"));
        EXPECT_EQ(read(target()), "the damaged file, newer");
        EXPECT_EQ(warnings().back(),
                  "Save: could not keep a copy as " + bad + ": No space left on device");
    }
    RecordingOps rec;
    EXPECT_TRUE(SaveSystem::keep_bad_copy(target(), rec.ops()));
    EXPECT_EQ(rec.calls, (Calls{"open", "write", "sync", "close", "rename", "sync_folder"}));
    EXPECT_EQ(read(bad), "the damaged file, newer");
}

}  // namespace
