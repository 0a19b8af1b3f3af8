// "progress.json": the stars won and the best score of each restaurant of the campaign.

#include "game/save/progress.h"

#include "engine/log.h"
#include "game/save/json.h"
#include "game/save/load_report.h"
#include "game/save/repairing_load.h"
#include "game/save/save_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using json::Json;
using json::ParseError;
using ProgressMap = std::map<std::string, RestaurantProgress>;

constexpr const char* kPrefix = "Progress: ";
constexpr int kVersion = 1;
// The reader looks the list up under this key and the writer stores it there, so a file that uses
// another key is rejected whole.
constexpr const char* kListKey = "restaurants";

// `of` returns a reference even for an id without an entry, so this empty result has to outlive
// the call.
const RestaurantProgress kNothingWon{};

// Clamped while still a double, because casting one outside int's range is undefined: 2.6 becomes
// 3, 1e12 becomes INT_MAX.
int to_int(double x) {
    return static_cast<int>(
        std::clamp(std::round(x), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A star can stand without a best score, when the file's "best" was not a number. Checking
// `played` alone would drop such an entry at the next save.
bool anything_won(const RestaurantProgress& p) {
    return p.played() || std::any_of(p.stars.begin(), p.stars.end(), [](bool s) { return s; });
}

std::string entry_text(const std::string& id, const RestaurantProgress& p) {
    std::string out = "{\"id\": " + json::quote(id);
    for (std::size_t k = 0; k < win_targets::kCount; ++k)
        out += ", \"" + win_targets::lower_name(k) + "\": " + (p.stars[k] ? "true" : "false");
    // Left out rather than written as 0: a best of 0 reads back as played, which keeps a
    // restaurant open.
    if (p.best) out += ", \"best\": " + std::to_string(*p.best);
    return out + "}";
}

// The stars of one entry; a star that is not true or false counts as not won.
void read_stars(const Json& e, const std::string& id, RestaurantProgress& p, LoadReport& report) {
    for (std::size_t k = 0; k < win_targets::kCount; ++k) {
        const std::string key = win_targets::lower_name(k);
        const Json* v = e.member(key);
        // A missing star stays unwon without a warning, so it does not mark the load as repaired.
        if (v == nullptr) continue;
        if (v->is(Json::Boolean)) {
            p.stars[k] = v->boolean;
        } else {
            report.warn(id + ": \"" + key + "\" is not true/false, counted as not won");
        }
    }
}

void read_entry(const Json& e, ProgressMap& out, LoadReport& report) {
    const Json* id = e.member("id");
    if (id == nullptr || !id->is(Json::String) || !is_restaurant_id(id->text)) {
        report.warn("skipped an entry without a restaurant id");
        return;
    }
    // The first entry of an id wins here, unlike equal keys inside one object, where the parser
    // keeps the last.
    if (out.count(id->text) != 0) {
        report.warn("duplicate entry for '" + id->text + "' ignored");
        return;
    }
    RestaurantProgress p;
    read_stars(e, id->text, p, report);
    if (const Json* best = e.member("best"); best != nullptr) {
        if (best->is(Json::Number)) {
            p.best = to_int(best->number);
        } else {
            report.warn(id->text + ": \"best\" is not a number, left out");
        }
    }
    out[id->text] = p;
}

ProgressMap read_progress(const std::string& text, LoadReport& report) {
    const Json doc = json::parse_document(text);
    const Json* list = doc.member(kListKey);
    // Without the list the whole file is handled like broken JSON and load_repairing falls back to
    // the rebuilt progress; a bad entry inside the list costs only itself.
    if (list == nullptr || !list->is(Json::Array))
        throw ParseError("no \"" + std::string(kListKey) + "\" list");
    ProgressMap out;
    for (const Json& e : list->items) read_entry(e, out, report);
    return out;
}

}  // namespace

Progress Progress::read(const std::vector<CampaignEntry>& order) {
    Progress rebuilt;
    rebuilt.order_ = order;
    // Needs `order_` set first, since runs of restaurants that `entry` cannot find there are
    // skipped.
    rebuilt.merge_high_scores();
    const std::filesystem::path file = SaveSystem::progress_path();
    Progress progress = rebuilt;
    progress.restaurants_ = load_repairing(
        RepairingLoad<ProgressMap>{kPrefix, "the progress the high scores show", file,
                                   [&] { return rebuilt.restaurants_; }, read_progress,
                                   [&](const ProgressMap& map) {
                                       // load_repairing hands over only what the file held, or the
                                       // fall-back. Merging the high scores in first makes the
                                       // written file agree with the progress that `read` returns.
                                       Progress written = rebuilt;
                                       written.restaurants_ = map;
                                       written.merge(rebuilt.restaurants_);
                                       return written.save();
                                   },
                                   "wrote the repaired progress back to " + file.u8string()});
    // Needed even after the merge in the save callback: that one works on a copy, and a file that
    // loads without repairs never reaches it.
    progress.merge(rebuilt.restaurants_);
    return progress;
}

// Every run in the high-score tables counts as if it had just been recorded. The tables keep
// each restaurant's best runs, so the best score and every star they earned survive there.
void Progress::merge_high_scores() {
    for (const SaveSystem::HighScore& h : SaveSystem::peek_high_scores())
        if (entry(h.restaurant) != nullptr) record_result(h.restaurant, h.target, h.score, h.won);
}

// Stars are only ever added and the best only rises, so merging twice changes nothing.
void Progress::merge(const std::map<std::string, RestaurantProgress>& other) {
    for (const auto& [id, theirs] : other) {
        RestaurantProgress& mine = restaurants_[id];
        for (std::size_t k = 0; k < win_targets::kCount; ++k)
            mine.stars[k] = mine.stars[k] || theirs.stars[k];
        if (theirs.best) mine.best = mine.best ? std::max(*mine.best, *theirs.best) : theirs.best;
    }
}

// The result points into `order_`, so it lasts only while that vector is unchanged; `is_open` also
// relies on this to step back to the neighbour.
const CampaignEntry* Progress::entry(const std::string& id) const {
    const auto at = std::find_if(order_.begin(), order_.end(),
                                 [&](const CampaignEntry& e) { return e.id == id; });
    return at == order_.end() ? nullptr : &*at;
}

bool Progress::is_open(const std::string& id) const {
    const CampaignEntry* e = entry(id);
    if (e == nullptr) return false;
    // The test for the front has to come before the step to `e - 1`, which would otherwise leave
    // the vector. Any recorded run counts as played, even a lost one that scored 0.
    if (e->players_own || e == &order_.front() || of(id).played()) return true;
    const CampaignEntry& before = *(e - 1);
    return of(before.id).stars[0];
}

const RestaurantProgress& Progress::of(const std::string& id) const {
    const auto at = restaurants_.find(id);
    return at == restaurants_.end() ? kNothingWon : at->second;
}

std::array<bool, win_targets::kCount> Progress::record_result(const std::string& id, int win_score,
                                                              int score, bool won) {
    std::array<bool, win_targets::kCount> fresh{};
    if (!is_restaurant_id(id)) {
        Log::warn(kPrefix + std::string("a run of '") + id + "' is not kept: no restaurant id");
        return fresh;
    }
    // The best score is stored before the campaign lookup, so a valid id outside `order_` keeps
    // its score but earns no stars.
    RestaurantProgress& p = restaurants_[id];
    p.best = p.best ? std::max(*p.best, score) : score;
    const CampaignEntry* e = entry(id);
    if (e == nullptr) return fresh;
    for (std::size_t k = 0; k < win_targets::kCount; ++k) {
        const int target = e->targets[k];
        // With targets 100, 200 and 300, a run played to 200 and won at 150 earns the first star
        // by score and the second by the win, while the third stays unwon. Stars already held are
        // skipped, so they are not returned as fresh.
        if (p.stars[k] || !(score >= target || (won && win_score == target))) continue;
        p.stars[k] = true;
        fresh[k] = true;
    }
    return fresh;
}

// The campaign's restaurants in their order, then any the campaign no longer lists (a player's
// restaurant moved away, a shipped one renamed), so putting one back brings its stars back too.
std::string Progress::text() const {
    std::vector<std::string> ids;
    for (const CampaignEntry& e : order_) ids.push_back(e.id);
    for (const auto& [id, p] : restaurants_)
        if (entry(id) == nullptr) ids.push_back(id);
    std::string out =
        "{\n  \"version\": " + std::to_string(kVersion) + ",\n  \"" + kListKey + "\": [";
    bool first = true;
    for (const std::string& id : ids) {
        const RestaurantProgress& p = of(id);
        if (!anything_won(p)) continue;
        out += first ? "\n    " : ",\n    ";
        out += entry_text(id, p);
        // Cleared only once an entry is written, so restaurants skipped above leave no stray
        // comma.
        first = false;
    }
    return out + "\n  ]\n}\n";
}

bool Progress::save() const {
    const std::filesystem::path file = SaveSystem::progress_path();
    // The text is built only after may_replace agrees, and a refusal leaves the file unwritten.
    if (!SaveSystem::may_replace(file) || !SaveSystem::write_atomic(file, text())) return false;
    Log::info(kPrefix + std::string("saved ") + file.u8string());
    return true;
}
