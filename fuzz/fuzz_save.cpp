// Feeds arbitrary bytes to the JSON reader and to the three save-file loaders. The first byte
// picks the target ('0' reader, '1' options, '2' rules, '3' high scores); the rest is the file.
// Beyond "no crash", it checks what the loaders promise: usable values, a repaired file that
// reads back to the same values, a ".bad" copy that holds the file's original bytes whenever the
// file was rewritten, and a high-score table that reads back as recorded.

#include "game/rules/rules.h"
#include "game/save/json.h"
#include "game/save/options.h"
#include "game/save/save_system.h"

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

enum Target { kReader = 0, kOptions = 1, kRules = 2, kScores = 3, kTargets = 4 };
constexpr std::size_t kMaxTable = 10;

// Names the broken promise before the crash, so a finding reads without a debugger. C's stderr:
// the loaders' own console lines are silenced on the C++ streams.
void check_at(bool ok, const char* what, int line) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_save.cpp:%d: check failed: %s\n", line, what);
    std::abort();
}
#define check(ok) check_at((ok), #ok, __LINE__)

void put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string get(const fs::path& file) {
    std::string text;
    SaveSystem::read_file(file, text);
    return text;
}

fs::path bad_copy(const fs::path& file) {
    fs::path out = file;
    out += ".bad";
    return out;
}

// Nothing the player wrote is lost: a ".bad" copy is the original, and a file that was rewritten
// has one.
void check_original_kept(const fs::path& file, const std::string& text) {
    std::error_code ec;
    const bool has_copy = fs::exists(bad_copy(file), ec);
    if (has_copy) check(get(bad_copy(file)) == text);
    if (get(file) != text) check(has_copy);
}

// Two values agree as far as a file can hold them (two decimals): a rewritten file rounds.
bool same_in_file(double a, double b) { return json::num(a) == json::num(b); }

void clear_folder() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SaveSystem::dir(), ec))
        fs::remove_all(entry.path(), ec);
}

void fuzz_reader(const std::string& text) {
    try {
        json::Parser p(text);
        p.value();
        check(p.pos <= text.size() && p.depth == 0);
    } catch (const json::ParseError& e) {
        check(e.message.find(" at offset ") != std::string::npos);
    }
}

void fuzz_options(const std::string& text) {
    put(SaveSystem::options_path(), text);
    const Options o = SaveSystem::load_options();
    check(o.problem().empty());
    check(o.resolution >= 0 && o.resolution < static_cast<int>(Options::kResolutions));
    for (const int v : {o.master, o.effects, o.music}) check(v >= 0 && v <= 100);
    check_original_kept(SaveSystem::options_path(), text);
    check(SaveSystem::load_options() == o);
}

// `exact` when the file was not rewritten between the two loads, so nothing was rounded.
bool same(const RuleSets& a, const RuleSets& b, bool exact) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].rules.size() != b[i].rules.size()) return false;
        for (std::size_t j = 0; j < a[i].rules.size(); ++j) {
            const Rule& x = a[i].rules[j];
            const Rule& y = b[i].rules[j];
            if (x.condition != y.condition || x.action != y.action || x.enabled != y.enabled)
                return false;
            if (exact ? x.value != y.value : !same_in_file(x.value, y.value)) return false;
        }
    }
    return true;
}

void fuzz_rules(const std::string& text) {
    put(SaveSystem::rules_path(), text);
    const RuleSets sets = SaveSystem::load_rules();
    for (std::size_t i = 0; i < sets.size(); ++i) {
        check(sets[i].role == staff_roles[i] && sets[i].validate());
    }
    check_original_kept(SaveSystem::rules_path(), text);
    const bool rewritten = get(SaveSystem::rules_path()) != text;
    check(same(SaveSystem::load_rules(), sets, !rewritten));
}

// Dates compare as written: a file cannot hold control bytes, which are saved as spaces.
bool same_entry(const SaveSystem::HighScore& a, const SaveSystem::HighScore& b) {
    return a.score == b.score && json::quote(a.date) == json::quote(b.date) && a.rush == b.rush &&
           a.served == b.served && a.won == b.won && same_in_file(a.time, b.time);
}

SaveSystem::HighScore lost_run() {
    SaveSystem::HighScore run;
    run.score = 1;
    run.date = "05/03/2025";
    run.rush = 3;
    run.served = 7;
    run.time = 123.25f;
    return run;
}

void fuzz_scores(const std::string& text) {
    put(SaveSystem::scores_path(), text);
    const auto table = SaveSystem::load_high_scores();
    check(table.size() <= kMaxTable);
    for (std::size_t i = 1; i < table.size(); ++i) check(table[i - 1].score >= table[i].score);
    check_original_kept(SaveSystem::scores_path(), text);

    const SaveSystem::HighScore run = lost_run();
    int best = 0;
    const int place = SaveSystem::record_high_score(run, &best);
    check(place >= -1 && place < static_cast<int>(kMaxTable));
    check(best == (table.empty() ? -1 : table.front().score));
    // The file must hold the old table with the run in its place, the ten best, values kept.
    auto expected = table;
    if (place >= 0) expected.insert(expected.begin() + place, run);
    if (expected.size() > kMaxTable) expected.resize(kMaxTable);
    const auto after = SaveSystem::load_high_scores();
    check(after.size() == expected.size());
    for (std::size_t i = 0; i < after.size(); ++i) check(same_entry(after[i], expected[i]));
    check(SaveSystem::has_lost_before());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loaders log every repair to the console; thousands of runs a second would drown it.
    std::cout.setstate(std::ios::badbit);
    std::cerr.setstate(std::ios::badbit);
    // A memory-backed folder when there is one: every input writes and renames files.
    char in_memory[] = "/dev/shm/tavolune_fuzz_XXXXXX";
    char on_disk[] = "/tmp/tavolune_fuzz_XXXXXX";
    const char* folder = ::mkdtemp(in_memory);
    if (folder == nullptr) folder = ::mkdtemp(on_disk);
    if (folder == nullptr) std::abort();
    SaveSystem::init(folder, folder);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(SaveSystem::dir(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    clear_folder();
    switch (data[0] % kTargets) {
        case kReader:
            fuzz_reader(text);
            break;
        case kOptions:
            fuzz_options(text);
            break;
        case kRules:
            fuzz_rules(text);
            break;
        default:
            fuzz_scores(text);
            break;
    }
    return 0;
}
