#pragma once

#include "game/save/campaign_entry.h"

#include <array>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

struct FileOps;
namespace json {
struct Json;
}
struct Options;
struct RuleSet;

// Everything that outlives a run: options, the staff rule sets and the high-score table, kept as
// three small JSON files in one save folder. Nothing here throws or shows anything on screen;
// every problem is a log line and every loader returns usable values, whatever the file holds.
class SaveSystem {
public:
    // One row of the high-score table.
    struct HighScore {
        // Entries written before the choice of targets were all played to the service's default.
        static constexpr int kOlderTarget = 5000;

        int score = 0;
        std::string date;
        int rush = 1;
        int served = 0;
        bool won = false;
        float time = 0.f;
        // The recording of the run in the save folder's "replays" folder; empty when none.
        std::string replay;
        // The win score the run was played to: each target keeps a table of its own.
        int target = kOlderTarget;
        // The run recorded last, which the high-score screen opens on; one entry at most.
        bool newest = false;
        // The restaurant the run was played in: each restaurant keeps tables of its own.
        // Entries written before there were others are the home restaurant's.
        std::string restaurant = restaurant_ids::kHome;
    };

    // Chooses and creates the save folder: `override_dir` (--save-dir), else "Tavolune" in the
    // per-user data folder, else "save" next to the executable.
    static void init(const std::filesystem::path& override_dir,
                     const std::filesystem::path& exe_dir);
    static const std::filesystem::path& dir();
    static std::filesystem::path options_path();
    static std::filesystem::path rules_path();
    static std::filesystem::path scores_path();
    static std::filesystem::path progress_path();
    static bool has_saved_rules();
    // The local date as "%d/%m/%Y" (05/03/2025), now or at `when`.
    static std::string today();
    static std::string today(std::time_t when);

    // The most a save file may hold. The real ones hold a few kilobytes; anything larger, like a
    // device that never ends, is treated as damaged instead of read.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // Safe file handling shared by the three files.
    // Reads the whole file when it is a regular file of at most kMaxFileBytes; otherwise false,
    // with `problem` saying why ("a named pipe, not a file") and `out` untouched.
    static bool read_file(const std::filesystem::path& file, std::string& out,
                          std::string& problem);
    static bool read_file(const std::filesystem::path& file, std::string& out);
    // Writes through a new file of its own beside the target (file + ".tmp-" and six random
    // letters), a sync and a rename, so after a crash at any moment the target holds either its
    // old or its new complete content. Nothing already beside the target is opened or removed. A
    // failure leaves the target as it was and no temporary file behind, and logs the system's
    // reason.
    static bool write_atomic(const std::filesystem::path& target, const std::string& text);
    static bool write_atomic(const std::filesystem::path& target, const std::string& text,
                             const FileOps& ops);
    // Whether `write_atomic` could make its temporary file beside `target` now: one is made and
    // removed again, and nothing else in the folder is touched.
    static bool can_write_beside(const std::filesystem::path& target);
    // Copies a file to file + ".bad" before it is repaired or replaced, the same way
    // `write_atomic` writes: an older ".bad" is replaced only by a complete copy.
    static bool keep_bad_copy(const std::filesystem::path& file);
    static bool keep_bad_copy(const std::filesystem::path& file, const FileOps& ops);
    // Renames an entry that could not be read (a folder, a pipe, a device, a file too large) to
    // file + ".bad"; what it holds is never read or copied.
    static bool set_aside(const std::filesystem::path& file);
    // Remembers a file that exists but could not be read when it was loaded.
    static void note_unreadable(const std::filesystem::path& file);
    // Whether a save may replace `file`. One that could not be read is set aside as ".bad"
    // first; when that fails, the file is left as it is and the answer is false.
    static bool may_replace(const std::filesystem::path& file);

    static bool save_options(const Options& options);
    static Options load_options();

    static bool save_rules(const std::array<RuleSet, 4>& sets);
    static std::array<RuleSet, 4> load_rules();
    // The same for a rules file of the save folder other than "rules.json" (another
    // restaurant's): read, repaired and written back exactly as that one is.
    static bool save_rules(const std::filesystem::path& file, const std::array<RuleSet, 4>& sets);
    static std::array<RuleSet, 4> load_rules(const std::filesystem::path& file);
    // Reads a file of the rules file's layout given for one run, with the loader's own warnings;
    // false when it cannot be used as it is (unreadable, not JSON, or a part that would need a
    // repair). The file is never changed.
    static bool read_rules_file(const std::filesystem::path& file, std::array<RuleSet, 4>& out);
    // The rules file's layout on one line, to share a rule set as text; the loader reads it back.
    static std::string rules_line(const std::array<RuleSet, 4>& sets);
    // Reads a shared rule set; false with the first problem in `problem` when any part of it would
    // have to be repaired, and then `out` is left as it was.
    static bool read_rules_text(const std::string& text, std::array<RuleSet, 4>& out,
                                std::string& problem);

    // The rules file's layout, for other files that carry a rule book (the replays): the text of
    // `sets`, and `sets` from a parsed document, false when any part would need a repair.
    static std::string rules_to_text(const std::array<RuleSet, 4>& sets);
    static bool rules_from_json(const json::Json& doc, std::array<RuleSet, 4>& out);

    // Every target's table, best first.
    static std::vector<HighScore> load_high_scores();
    // The table as it reads, for a glance that must change nothing: no log line, and a damaged
    // file is left for the next real load to deal with (it reads as empty here).
    static std::vector<HighScore> peek_high_scores();
    // The rows of `scores` played in `restaurant` to `target`, in their order; without a
    // restaurant, the home restaurant's.
    static std::vector<HighScore> table_of(const std::vector<HighScore>& scores, int target);
    static std::vector<HighScore> table_of(const std::vector<HighScore>& scores,
                                           const std::string& restaurant, int target);
    static bool has_lost_before();
    // The run's 0-based place in the table of its restaurant and target, or -1 outside the top
    // ten; `previous_best` (when given) receives that table's best score before the run, or -1
    // for an empty table.
    static int record_high_score(const HighScore& run, int* previous_best);

private:
    static std::filesystem::path _dir;
};
