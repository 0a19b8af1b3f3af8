// Feeds arbitrary bytes to the JSON reader and to the three save-file loaders. The first byte
// picks the target ('0' reader, '1' options, '2' rules, '3' high scores); the rest is the file.
// Beyond "no crash", it checks what the loaders promise: usable values, and a repaired file
// that reads back to the same values.

#include "game/rules/rules.h"
#include "game/save/json.h"
#include "game/save/save_system.h"
#include "game/ui/options.h"

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

enum Target { kReader = 0, kOptions = 1, kRules = 2, kScores = 3, kTargets = 4 };
constexpr std::size_t kMaxTable = 10;

void check(bool ok) {
    if (!ok) std::abort();
}

void put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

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
    check(SaveSystem::load_options() == o);
}

bool same(const RuleSets& a, const RuleSets& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].rules.size() != b[i].rules.size()) return false;
        for (std::size_t j = 0; j < a[i].rules.size(); ++j) {
            const Rule& x = a[i].rules[j];
            const Rule& y = b[i].rules[j];
            if (x.condition != y.condition || x.action != y.action || x.enabled != y.enabled)
                return false;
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
    check(same(SaveSystem::load_rules(), sets));
}

void fuzz_scores(const std::string& text) {
    put(SaveSystem::scores_path(), text);
    const auto table = SaveSystem::load_high_scores();
    check(table.size() <= kMaxTable);
    for (std::size_t i = 1; i < table.size(); ++i) check(table[i - 1].score >= table[i].score);
    SaveSystem::HighScore run;
    run.score = 1;
    int best = 0;
    const int place = SaveSystem::record_high_score(run, &best);
    check(place >= -1 && place < static_cast<int>(kMaxTable));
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
