#include "game/save/save_system.h"

#include "engine/log.h"
#include "engine/platform.h"
#include "game/save/bounded_read.h"
#include "game/save/file_ops.h"

#include <cerrno>
#include <ctime>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "Tavolune";
constexpr const char* kFallbackFolder = "save";
constexpr const char* kOptionsFile = "options.json";
constexpr const char* kRulesFile = "rules.json";
constexpr const char* kScoresFile = "highscores.json";
constexpr const char* kProgressFile = "progress.json";
// The temporary file's name beside its target; the X's become a name no entry had.
constexpr const char* kTmpPattern = ".tmp-XXXXXX";
constexpr const char* kBadSuffix = ".bad";
constexpr const char* kDateFormat = "%d/%m/%Y";
constexpr std::size_t kDateSize = 32;

fs::path with_suffix(const fs::path& file, const char* suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

bool make_directory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

// A failed replace: the step that failed ("cannot write rules.json.tmp-XXXXXX") and the system's
// reason.
struct WriteFailure {
    std::string step;
    std::string reason;
};

// The reason of the call that just failed; a stand-in that set no errno still gets a reason.
std::string last_error() { return platform::error_text(errno != 0 ? errno : EIO); }

// The data goes to the disk before the rename and the rename before we report success: without
// the first sync a crash can leave the new name on an empty file. Nothing half-done is left: a
// failed write or rename removes the temporary file, and the target is never removed, since the
// rename replaces it in one step or not at all. The temporary file is always a new one of our
// own: a fixed name would write into whatever sits there (a player's file, a named pipe that
// never opens, a link to somewhere else) and then delete it.
bool replace_file(const fs::path& target, const std::string& text, const FileOps& ops,
                  WriteFailure& failure) {
    const fs::path pattern = with_suffix(target, kTmpPattern);
    fs::path tmp;
    const int handle = ops.create(pattern, tmp);
    if (handle < 0) {
        failure = {"cannot write " + pattern.u8string(), last_error()};
        return false;
    }
    std::string reason;
    if (!ops.write(handle, text.data(), text.size()) || !ops.sync(handle)) reason = last_error();
    // A failed close can mean the data never reached the disk: never rename such a file over a
    // good one.
    if (!ops.close(handle) && reason.empty()) reason = last_error();
    if (!reason.empty()) {
        ops.remove(tmp);
        failure = {"write failed for " + tmp.u8string(), reason};
        return false;
    }
    std::error_code ec;
    ops.rename(tmp, target, ec);
    if (ec) {
        ops.remove(tmp);
        failure = {"cannot replace " + target.u8string(), ec.message()};
        return false;
    }
    // The new file is complete either way; an unsynced folder may only bring back the old one.
    if (!ops.sync_folder(target.parent_path()))
        Log::warn("Save: could not sync the folder of " + target.u8string());
    return true;
}

// Files that existed but could not be read when they were loaded: a save must not replace what
// the player has without a copy of it.
std::set<fs::path> s_unreadable;

fs::path candidate_dir(const fs::path& override_dir) {
    if (!override_dir.empty()) return override_dir;
    const fs::path data = platform::user_data_dir();
    return data.empty() ? fs::path() : data / kAppFolder;
}

}  // namespace

fs::path SaveSystem::_dir;

void SaveSystem::init(const fs::path& override_dir, const fs::path& exe_dir) {
    s_unreadable.clear();
    const fs::path candidate = candidate_dir(override_dir);
    if (!candidate.empty() && make_directory(candidate)) {
        _dir = candidate;
    } else {
        // An override that cannot be used falls back next to the executable, not to the
        // per-user folder: the player asked for a place of their own.
        _dir = exe_dir.empty() ? fs::path(kFallbackFolder) : exe_dir / kFallbackFolder;
        if (!candidate.empty()) {
            Log::warn("Save: cannot create " + candidate.u8string() + ", using " + _dir.u8string());
        }
        if (!make_directory(_dir)) {
            Log::error("Save: cannot create " + _dir.u8string() + " either; saving will fail");
        }
    }
    std::error_code ec;
    const fs::path shown = fs::absolute(_dir, ec);
    Log::info("Save directory: " + (ec ? _dir : shown).u8string());
}

const fs::path& SaveSystem::dir() { return _dir; }
fs::path SaveSystem::options_path() { return _dir / kOptionsFile; }
fs::path SaveSystem::rules_path() { return _dir / kRulesFile; }
fs::path SaveSystem::scores_path() { return _dir / kScoresFile; }
fs::path SaveSystem::progress_path() { return _dir / kProgressFile; }

bool SaveSystem::has_saved_rules() {
    // Only a file the loader could read counts; a pipe or a folder in its place holds no rules.
    std::error_code ec;
    return fs::is_regular_file(rules_path(), ec) && !ec;
}

std::string SaveSystem::today() { return today(std::time(nullptr)); }

std::string SaveSystem::today(std::time_t when) {
    std::tm local{};
    char text[kDateSize] = "";
    if (localtime_r(&when, &local) != nullptr)
        std::strftime(text, sizeof text, kDateFormat, &local);
    return text;
}

bool SaveSystem::read_file(const fs::path& file, std::string& out, std::string& problem) {
    return read_bounded(file, kMaxFileBytes, out, problem);
}

bool SaveSystem::read_file(const fs::path& file, std::string& out) {
    std::string ignored;
    return read_file(file, out, ignored);
}

bool SaveSystem::write_atomic(const fs::path& target, const std::string& text) {
    return write_atomic(target, text, system_file_ops());
}

bool SaveSystem::write_atomic(const fs::path& target, const std::string& text, const FileOps& ops) {
    WriteFailure failure;
    if (replace_file(target, text, ops, failure)) return true;
    Log::error("Save: " + failure.step + ": " + failure.reason);
    return false;
}

bool SaveSystem::can_write_beside(const fs::path& target) {
    const FileOps& ops = system_file_ops();
    fs::path tmp;
    const int handle = ops.create(with_suffix(target, kTmpPattern), tmp);
    if (handle < 0) return false;
    ops.close(handle);
    ops.remove(tmp);
    return true;
}

bool SaveSystem::keep_bad_copy(const fs::path& file) {
    return keep_bad_copy(file, system_file_ops());
}

// The copy is made from what the file holds now, read the same careful way as at load.
bool SaveSystem::keep_bad_copy(const fs::path& file, const FileOps& ops) {
    const fs::path copy = with_suffix(file, kBadSuffix);
    std::string text;
    WriteFailure failure;
    if (!read_file(file, text, failure.reason) || !replace_file(copy, text, ops, failure)) {
        Log::warn("Save: could not keep a copy as " + copy.u8string() + ": " + failure.reason);
        return false;
    }
    Log::warn("Save: kept the bad file as " + copy.u8string());
    return true;
}

bool SaveSystem::set_aside(const fs::path& file) {
    const fs::path aside = with_suffix(file, kBadSuffix);
    std::error_code ec;
    system_file_ops().rename(file, aside, ec);
    if (ec) {
        Log::warn("Save: could not move " + file.u8string() + " aside as " + aside.u8string() +
                  ": " + ec.message());
        return false;
    }
    Log::warn("Save: moved " + file.u8string() + " aside as " + aside.u8string());
    return true;
}

void SaveSystem::note_unreadable(const fs::path& file) { s_unreadable.insert(file); }

bool SaveSystem::may_replace(const fs::path& file) {
    const auto it = s_unreadable.find(file);
    if (it == s_unreadable.end()) return true;
    // Gone since (the player moved it away): there is nothing left to lose.
    std::error_code ec;
    const bool gone = fs::symlink_status(file, ec).type() == fs::file_type::not_found;
    if (!gone && !set_aside(file)) {
        Log::warn("Save: " + file.u8string() +
                  " could not be read and no copy of it could be kept, so it is left as it is");
        return false;
    }
    s_unreadable.erase(it);
    return true;
}
