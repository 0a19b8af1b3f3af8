// "highscores.json": the ten best runs and whether the player has ever lost one.

#include "engine/log.h"
#include "game/common/utf8_text.h"
#include "game/common/win_targets.h"
#include "game/save/json.h"
#include "game/save/save_system.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>

namespace {

using json::Json;
using json::ParseError;

constexpr const char* kPrefix = "High scores: ";
constexpr std::size_t kTableSize = 10;
constexpr std::size_t kMaxDateBytes = 32;
constexpr std::size_t kMaxReplayNameBytes = 128;
constexpr const char* kRestaurantKey = "restaurant";
constexpr int kMinRush = 1;
constexpr int kMaxRush = 99;

using HighScore = SaveSystem::HighScore;

struct ScoreFile {
    std::vector<HighScore> entries;
    bool lost_before = false;
    // False when the file on disk holds something we could not read and could not set aside:
    // writing over it would lose it.
    bool writable = true;
    // Some entry was left out, so the next save would not write back what the file holds.
    bool repaired = false;
};

// Whole numbers from a file may be anything a double holds; clamp before converting so a huge
// value cannot overflow the int.
int to_int(double x) {
    return static_cast<int>(
        std::clamp(x, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

float to_time(double x) {
    return static_cast<float>(std::clamp(x, 0.0, static_cast<double>(FLT_MAX)));
}

// A run's win score as --win-score takes it: a whole number in range. Anything else would open a
// table of its own for a score no service was played to.
bool read_target(const Json& v, int& out) {
    if (!v.is(Json::Number) || v.number != std::trunc(v.number)) return false;
    if (v.number < win_targets::kMinWinScore || v.number > win_targets::kMaxWinScore) return false;
    out = static_cast<int>(v.number);
    return true;
}

// "" when the entry was read into `out`, else why it was left out.
std::string read_entry(const Json& e, HighScore& out) {
    const Json* score = e.member("score");
    if (score == nullptr || !score->is(Json::Number)) return "skipped an entry without a score";
    out.score = to_int(std::round(score->number));  // halves away from zero
    if (const Json* v = e.member("target"); v != nullptr && !read_target(*v, out.target))
        return "skipped an entry whose target is not a whole number from " +
               std::to_string(win_targets::kMinWinScore) + " to " +
               std::to_string(win_targets::kMaxWinScore);
    if (const Json* v = e.member(kRestaurantKey); v != nullptr) {
        // An id no restaurant could have would open a table nobody can play to.
        if (!v->is(Json::String) || !is_restaurant_id(v->text))
            return "skipped an entry whose restaurant is not a restaurant id";
        out.restaurant = v->text;
    }
    if (const Json* v = e.member("date"); v != nullptr && v->is(Json::String))
        out.date = utf8::cut(v->text, kMaxDateBytes);
    if (const Json* v = e.member("rush"); v != nullptr && v->is(Json::Number))
        out.rush = std::clamp(to_int(std::trunc(v->number)), kMinRush, kMaxRush);
    if (const Json* v = e.member("served"); v != nullptr && v->is(Json::Number))
        out.served = std::max(0, to_int(std::trunc(v->number)));
    if (const Json* v = e.member("won"); v != nullptr && v->is(Json::Boolean)) out.won = v->boolean;
    if (const Json* v = e.member("time"); v != nullptr && v->is(Json::Number))
        out.time = to_time(v->number);
    if (const Json* v = e.member("replay"); v != nullptr && v->is(Json::String))
        out.replay = utf8::cut(v->text, kMaxReplayNameBytes);
    if (const Json* v = e.member("newest"); v != nullptr && v->is(Json::Boolean))
        out.newest = v->boolean;
    return "";
}

bool same_table(const HighScore& a, const HighScore& b) {
    return a.target == b.target && a.restaurant == b.restaurant;
}

// The ten best of each restaurant and target, in the order they come; the rest are dropped.
void keep_top_of_each_table(std::vector<HighScore>& entries) {
    std::map<std::pair<std::string, int>, std::size_t> kept;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const HighScore& h) {
                                     return ++kept[{h.restaurant, h.target}] > kTableSize;
                                 }),
                  entries.end());
}

ScoreFile read_scores(const std::string& text, bool tell = true) {
    const Json doc = json::parse_document(text);
    const Json* scores = doc.member("scores");
    if (scores == nullptr || !scores->is(Json::Array)) throw ParseError("no \"scores\" list");
    ScoreFile file;
    if (const Json* v = doc.member("lostBefore"); v != nullptr && v->is(Json::Boolean))
        file.lost_before = v->boolean;
    for (const Json& e : scores->items) {
        HighScore entry;
        const std::string problem = read_entry(e, entry);
        if (problem.empty()) {
            file.entries.push_back(entry);
            continue;
        }
        file.repaired = true;
        if (tell) Log::warn(kPrefix + problem);
    }
    // Stable: of equal scores the older entry, earlier in the file, keeps the higher rank.
    std::stable_sort(file.entries.begin(), file.entries.end(),
                     [](const HighScore& a, const HighScore& b) { return a.score > b.score; });
    keep_top_of_each_table(file.entries);
    return file;
}

ScoreFile load_score_file() {
    const std::filesystem::path file = SaveSystem::scores_path();
    const std::string path = file.u8string();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) && !ec) return {};
    std::string text;
    std::string problem;
    if (!SaveSystem::read_file(file, text, problem)) {
        Log::warn(kPrefix + std::string("cannot read ") + path + " (" + problem + ")");
        // The next record renames it aside before the new list is written.
        SaveSystem::note_unreadable(file);
        return {};
    }
    try {
        ScoreFile scores = read_scores(text);
        // The next run saved writes the table without what was left out: keep the file first.
        if (scores.repaired) scores.writable = SaveSystem::keep_bad_copy(file);
        return scores;
    } catch (const ParseError& e) {
        Log::warn(kPrefix + path + " is not valid JSON (" + e.message + "), starting a new list");
        ScoreFile fresh;
        fresh.writable = SaveSystem::keep_bad_copy(file);
        return fresh;
    }
}

// The home restaurant's entries are written as before there were others, so a file of a save
// that never played elsewhere stays as an older game wrote it.
std::string restaurant_text(const HighScore& h) {
    if (h.restaurant == restaurant_ids::kHome) return "";
    return ", \"" + std::string(kRestaurantKey) + "\": " + json::quote(h.restaurant);
}

std::string entry_text(const HighScore& h) {
    return "{\"score\": " + std::to_string(h.score) + ", \"target\": " + std::to_string(h.target) +
           restaurant_text(h) + ", \"date\": " + json::quote(h.date) +
           ", \"rush\": " + std::to_string(h.rush) + ", \"served\": " + std::to_string(h.served) +
           ", \"won\": " + (h.won ? "true" : "false") + ", \"time\": " + json::num(h.time) +
           (h.replay.empty() ? std::string() : ", \"replay\": " + json::quote(h.replay)) +
           (h.newest ? ", \"newest\": true" : "") + "}";
}

std::string scores_text(const ScoreFile& file) {
    std::string out = "{\n  \"version\": 1,\n  \"lostBefore\": ";
    out += file.lost_before ? "true" : "false";
    out += ",\n  \"scores\": [";
    for (std::size_t i = 0; i < file.entries.size(); ++i) {
        // The comma goes before every entry but the first, since JSON allows none after the last.
        if (i > 0) out += ",";
        out += "\n    " + entry_text(file.entries[i]);
    }
    return out + "\n  ]\n}\n";
}

// The position counts from zero: 0 is logged as rank 1, and 10 is already outside the table.
void log_saved(const HighScore& run, std::size_t position) {
    const std::string where = position < kTableSize ? "rank " + std::to_string(position + 1)
                                                    : std::string("not in the top 10");
    Log::info(kPrefix + std::string("saved ") + SaveSystem::scores_path().u8string() + " (score " +
              std::to_string(run.score) + ", " + where + ")");
}

}  // namespace

std::vector<HighScore> SaveSystem::load_high_scores() { return load_score_file().entries; }

std::vector<HighScore> SaveSystem::table_of(const std::vector<HighScore>& scores, int target) {
    return table_of(scores, restaurant_ids::kHome, target);
}

std::vector<HighScore> SaveSystem::table_of(const std::vector<HighScore>& scores,
                                            const std::string& restaurant, int target) {
    std::vector<HighScore> table;
    for (const HighScore& h : scores)
        if (h.target == target && h.restaurant == restaurant) table.push_back(h);
    return table;
}

// Looks without side effects of its own: unlike load_score_file it logs no skipped entries and
// sets no file aside, and any failure gives an empty list.
std::vector<HighScore> SaveSystem::peek_high_scores() {
    std::string text;
    std::string problem;
    std::error_code ec;
    if (!std::filesystem::exists(scores_path(), ec) || !read_file(scores_path(), text, problem))
        return {};
    try {
        return read_scores(text, false).entries;
    } catch (const ParseError&) {
        return {};
    }
}

// Goes through the full load, so a damaged file is set aside by this question too.
bool SaveSystem::has_lost_before() { return load_score_file().lost_before; }

int SaveSystem::record_high_score(const HighScore& run, int* previous_best) {
    ScoreFile file = load_score_file();
    const std::vector<HighScore> table = table_of(file.entries, run.restaurant, run.target);
    if (previous_best != nullptr) *previous_best = table.empty() ? -1 : table.front().score;
    // A tie ranks below the older entry: the first score that was reached keeps its place.
    const auto at = std::find_if(file.entries.begin(), file.entries.end(),
                                 [&](const HighScore& h) { return h.score < run.score; });
    const auto position = static_cast<std::size_t>(std::count_if(
        file.entries.begin(), at, [&](const HighScore& h) { return same_table(h, run); }));
    for (HighScore& h : file.entries) h.newest = false;
    HighScore newest = run;
    newest.newest = true;
    file.entries.insert(at, newest);
    keep_top_of_each_table(file.entries);
    if (!run.won) file.lost_before = true;
    if (!file.writable || !may_replace(scores_path())) {
        Log::warn(kPrefix + scores_path().u8string() +
                  " is kept as it is, so this run is not saved");
    } else if (write_atomic(scores_path(), scores_text(file))) {
        log_saved(run, position);
    }
    return position < kTableSize ? static_cast<int>(position) : -1;
}
