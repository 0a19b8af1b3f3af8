#include "game/save/file_ops.h"
#include "game/save/save_system.h"
#include "tests/support/save_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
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
    fs::path created;     // the temporary file the write made

    bool step(const std::string& what) {
        calls.push_back(what);
        if (what != failing) return true;
        errno = error;
        return false;
    }

    FileOps ops() {
        const FileOps& real = system_file_ops();
        FileOps o;
        o.create = [this, &real](const fs::path& pattern, fs::path& made) {
            if (!step("create")) return -1;
            const int handle = real.create(pattern, made);
            created = made;
            return handle;
        };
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
    // The temporary name as a failed create names it, before its letters were chosen.
    std::string pattern() const { return target().u8string() + ".tmp-XXXXXX"; }
};

TEST_F(WriteAtomic, TheDataReachesTheDiskBeforeTheRenameAndTheFolderAfterIt) {
    write(target(), "old");
    RecordingOps rec;
    ASSERT_TRUE(SaveSystem::write_atomic(target(), "new", rec.ops()));
    EXPECT_EQ(rec.calls, (Calls{"create", "write", "sync", "close", "rename", "sync_folder"}));
    EXPECT_EQ(read(target()), "new");
    EXPECT_EQ(rec.created.parent_path(), dir_);
    EXPECT_EQ(temp_files_beside(target()), std::vector<std::string>{});
    EXPECT_TRUE(warnings().empty());
}

// Whatever sits under the old fixed temporary name is someone else's: the write goes through a
// new file of its own and leaves that entry exactly as it was. A pipe is held open for reading
// without blocking, so a write that opened it anyway would not hang the test but show up as
// bytes in the pipe.
struct AtTheOldName {
    const char* kind;
    std::function<void(const fs::path& at, const fs::path& folder)> make;
    std::function<bool(const fs::path& at, const fs::path& folder)> unchanged;
};

void put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string text_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::vector<AtTheOldName>& entries_at_the_old_name() {
    static const std::vector<AtTheOldName> entries = {
        {"named pipe", [](const fs::path& at, const fs::path&) { ::mkfifo(at.c_str(), 0600); },
         [](const fs::path& at, const fs::path&) { return fs::is_fifo(fs::symlink_status(at)); }},
        {"player's file", [](const fs::path& at, const fs::path&) { put(at, "the player's"); },
         [](const fs::path& at, const fs::path&) {
             return fs::is_regular_file(fs::symlink_status(at)) && text_of(at) == "the player's";
         }},
        {"dangling link",
         [](const fs::path& at, const fs::path& folder) {
             fs::create_symlink(folder / "nowhere.json", at);
         },
         [](const fs::path& at, const fs::path& folder) {
             return fs::is_symlink(fs::symlink_status(at)) && !fs::exists(folder / "nowhere.json");
         }},
        {"link to a file",
         [](const fs::path& at, const fs::path& folder) {
             put(folder / "real.json", "real content");
             fs::create_symlink(folder / "real.json", at);
         },
         [](const fs::path& at, const fs::path& folder) {
             return fs::is_symlink(fs::symlink_status(at)) &&
                    text_of(folder / "real.json") == "real content";
         }},
    };
    return entries;
}

// Bytes a writer left in the pipe at `at`, read through `reader` without waiting.
std::string pending_bytes(int reader) {
    char buffer[64];
    const ssize_t n = reader < 0 ? 0 : ::read(reader, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

TEST_F(WriteAtomic, WhatSitsUnderTheOldTemporaryNameIsNeitherOpenedNorChanged) {
    for (const AtTheOldName& e : entries_at_the_old_name()) {
        SCOPED_TRACE(e.kind);
        const fs::path at = target().u8string() + ".tmp";
        write(target(), "old");
        e.make(at, dir_);
        const int reader = fs::is_fifo(at) ? ::open(at.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        EXPECT_TRUE(SaveSystem::can_write_beside(target()));
        EXPECT_TRUE(SaveSystem::write_atomic(target(), "new"));
        EXPECT_EQ(pending_bytes(reader), "");
        if (reader >= 0) ::close(reader);
        EXPECT_TRUE(e.unchanged(at, dir_));
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(target())));
        EXPECT_EQ(read(target()), "new");
        EXPECT_EQ(temp_files_beside(target()), std::vector<std::string>{"rules.json.tmp"});
        fs::remove(at);
        fs::remove(dir_ / "real.json");
    }
}

// Whatever step fails, the target keeps its old complete content, nothing is renamed over it, no
// temporary file is left behind, and the error names the system's reason.
TEST_F(WriteAtomic, AFailureBeforeTheRenameKeepsTheOldFile) {
    struct Case {
        const char* failing;
        Calls calls;
    };
    const std::vector<Case> cases = {
        {"create", {"create"}},
        {"write", {"create", "write", "close", "remove"}},
        {"sync", {"create", "write", "sync", "close", "remove"}},
        {"close", {"create", "write", "sync", "close", "remove"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        write(target(), "old");
        RecordingOps rec;
        rec.failing = c.failing;
        EXPECT_FALSE(SaveSystem::write_atomic(target(), "new", rec.ops()));
        EXPECT_EQ(rec.calls, c.calls);
        EXPECT_EQ(read(target()), "old");
        EXPECT_EQ(temp_files_beside(target()), std::vector<std::string>{});
        const std::string error = rec.created.empty()
                                      ? "Save: cannot write " + pattern()
                                      : "Save: write failed for " + rec.created.u8string();
        EXPECT_EQ(log("error").back(), error + ": Input/output error");
    }
}

// The rename replaces the target in one step or not at all, so a refused rename must leave the
// target alone: removing it to try again would lose it when the second try fails too.
TEST_F(WriteAtomic, ARefusedRenameKeepsTheTargetAndLeavesNoTmp) {
    write(target(), "old");
    RecordingOps rec;
    rec.failing = "rename";
    EXPECT_FALSE(SaveSystem::write_atomic(target(), "new", rec.ops()));
    EXPECT_EQ(rec.calls, (Calls{"create", "write", "sync", "close", "rename", "remove"}));
    EXPECT_EQ(read(target()), "old");
    EXPECT_EQ(temp_files_beside(target()), std::vector<std::string>{});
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
    for (const char* failing : {"create", "write", "sync", "close", "rename"}) {
        SCOPED_TRACE(failing);
        write(target(), "the damaged file, newer");
        write(bad, "the older copy");
        RecordingOps rec;
        rec.failing = failing;
        rec.error = ENOSPC;
        EXPECT_FALSE(SaveSystem::keep_bad_copy(target(), rec.ops()));
        EXPECT_EQ(read(bad), "the older copy");
        EXPECT_EQ(temp_files_beside(bad), std::vector<std::string>{});
        EXPECT_EQ(read(target()), "the damaged file, newer");
        EXPECT_EQ(warnings().back(),
                  "Save: could not keep a copy as " + bad + ": No space left on device");
    }
    RecordingOps rec;
    EXPECT_TRUE(SaveSystem::keep_bad_copy(target(), rec.ops()));
    EXPECT_EQ(rec.calls, (Calls{"create", "write", "sync", "close", "rename", "sync_folder"}));
    EXPECT_EQ(read(bad), "the damaged file, newer");
}

}  // namespace
