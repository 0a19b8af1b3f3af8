/*
 * Turns the messages between an evaluation's parent and its workers into lines of text and back. A
 * job is a series of lines, each led by a key word and closed by "go"; after it, seed lines go to
 * the worker and outcome or refusal lines come back. Fields are found by position, so each writer
 * and its reader must change together and keep the same order. The functions share no state:
 * readers fill the caller's objects and return false on a line they cannot use.
 */
#include "game/evaluation/evaluation_protocol.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "game/restaurants/restaurant_def.h"
#include "game/save/json.h"

namespace evaluation_protocol {

namespace {

constexpr const char* kOutcomeTag = "outcome";
constexpr const char* kSeedTag = "seed";
// The spaces on both sides belong to the marker: they part it from the last number before it and
// from the free text after it.
constexpr const char* kReasonTag = " reason ";
constexpr const char* kRestaurantTag = "restaurant";
constexpr const char* kRefusedTag = "refused ";

std::string hex(double x) {
    char buf[64];
    // %a writes the binary value without decimal rounding; 0.5, for instance, can come out as
    // 0x1p-1.
    std::snprintf(buf, sizeof buf, "%a", x);
    return buf;
}

// Reads a hexadecimal (or decimal) float word; false when the word is not one.
template <typename T>
bool read_real(std::istream& in, T& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    // The word is taken as text and given to strtod because stream extraction into a floating type
    // is not dependable for hexadecimal notation.
    const double v = std::strtod(word.c_str(), &end);
    // Refuses a word with no number at its start and one with something left over, such as "1.5x".
    if (end == word.c_str() || *end != '\0') return false;
    // A float was widened to double before it was written, so narrowing it here gives back the
    // same float.
    out = static_cast<T>(v);
    return true;
}

// The role is missing here because job_text puts "in" and the role's index in front. The condition
// is read back as one word, so it must not hold spaces.
std::string rule_line(const Rule& r) {
    return r.condition + " " + action_info(r.action).id + " " + hex(r.value) + " " +
           (r.enabled ? "1" : "0") + "\n";
}

bool read_rule(std::istream& in, EvaluationJob& job) {
    int role = 0;
    Rule r;
    std::string action;
    int enabled = 0;
    // The role becomes an index into job.rules below, so it is held to 0 to 3 before anything is
    // stored.
    if (!(in >> role >> r.condition >> action) || role < 0 || role >= 4) return false;
    if (!action_from_id(action, r.action) || !read_real(in, r.value) || !(in >> enabled)) {
        return false;
    }
    r.enabled = enabled != 0;
    // Appending happens after the whole line has been read, so a bad line leaves the job's rules
    // as they were. Rules keep the order in which they were sent.
    job.rules[static_cast<std::size_t>(role)].rules.push_back(r);
    return true;
}

// "restaurant cafe 1 0123456789abcdef \"/home/p/.local/share/tavolune/restaurants/cafe\"": the
// folder last, quoted, since a save folder may hold spaces. The folder is made absolute, so a
// worker started elsewhere still finds it.
std::string restaurant_line(const RestaurantDef& r) {
    std::error_code ec;
    // The error_code overload reports failure without throwing; the folder is then sent as it was
    // given.
    const std::filesystem::path folder = std::filesystem::absolute(r.folder, ec);
    char digest[24];
    // Padded to 16 digits, so a digest of 255 travels as 00000000000000ff. With the closing null
    // that needs 17 of the 24 bytes.
    std::snprintf(digest, sizeof digest, "%016" PRIx64, r.digest());
    return std::string(kRestaurantTag) + " " + r.id + " " + (r.players_own ? "1" : "0") + " " +
           digest + " " + json::quote(ec ? r.folder : folder.u8string()) + "\n";
}

bool read_restaurant(std::istream& in, RestaurantRef& out) {
    // Filled locally and copied to `out` at the end, so a line that fails halfway leaves the
    // caller's reference untouched.
    RestaurantRef r;
    int own = 0;
    std::string digest;
    if (!(in >> r.id >> own >> digest) || digest.empty() ||
        digest.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    r.players_own = own != 0;
    r.digest = std::strtoull(digest.c_str(), nullptr, 16);
    std::string rest;
    std::getline(in, rest);
    try {
        const json::Json folder = json::parse_document(rest);
        // Valid JSON of another kind, such as a number, is no folder either.
        if (!folder.is(json::Json::String)) return false;
        r.folder = folder.text;
    } catch (const json::ParseError&) {
        return false;
    }
    out = r;
    return true;
}

}  // namespace

std::string job_text(const EvaluationJob& job) {
    std::string text = "step " + hex(job.step) + "\nmax_time " + hex(job.max_time) +
                       "\nwin_score " + std::to_string(job.win_score) + "\nfirst_seed " +
                       std::to_string(job.first_seed) + "\nabort_at " +
                       std::to_string(job.abort_at_seed) + "\n";
    // Optional lines are sent when they differ from what a fresh EvaluationJob holds; without them
    // the worker keeps its defaults of -1, false and no named restaurant.
    if (job.stop_at_seed >= 0) text += "stop_at " + std::to_string(job.stop_at_seed) + "\n";
    if (job.background) text += "background 1\n";
    if (job.restaurant) text += restaurant_line(*job.restaurant);
    // The rules travel as they are, unchecked: a set the editor would refuse (--test-invalid-rule)
    // must play in a worker as it plays in the parent.
    text += "clear\n";
    // These lines must follow "clear": the worker's job starts out with the default rule sets, and
    // the rules sent would otherwise be added to those.
    for (std::size_t i = 0; i < job.rules.size(); ++i) {
        for (const Rule& r : job.rules[i].rules)
            text += "in " + std::to_string(i) + " " + rule_line(r);
    }
    return text + "go\n";
}

// The first word chooses the field and the rest of the line is its value. An unknown key or an
// empty line gives false, on which the worker gives up the job.
bool read_job_line(const std::string& line, EvaluationJob& job, bool& complete) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "go") {
        complete = true;
        return true;
    }
    if (key == "step") return read_real(in, job.step);
    if (key == "max_time") return read_real(in, job.max_time);
    if (key == "win_score") return static_cast<bool>(in >> job.win_score);
    if (key == "first_seed") return static_cast<bool>(in >> job.first_seed);
    if (key == "abort_at") return static_cast<bool>(in >> job.abort_at_seed);
    if (key == "stop_at") return static_cast<bool>(in >> job.stop_at_seed);
    if (key == "background") return static_cast<bool>(in >> job.background);
    if (key == "clear") {
        for (RuleSet& set : job.rules) set.rules.clear();
        return true;
    }
    if (key == "in") return read_rule(in, job);
    if (key == kRestaurantTag) return read_restaurant(in, job.named_restaurant);
    return false;
}

std::string refusal_text(const std::string& why) {
    std::string text = why;
    // A line break inside the reason would end the message early and leave the rest as a line of
    // its own, so each becomes a space.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return kRefusedTag + text + "\n";
}

bool read_refusal_line(const std::string& line, std::string& why) {
    // A line shorter than the tag compares as different, so the substr below always starts within
    // the line.
    if (line.compare(0, std::strlen(kRefusedTag), kRefusedTag) != 0) return false;
    why = line.substr(std::strlen(kRefusedTag));
    return true;
}

std::string seed_text(int index) {
    return std::string(kSeedTag) + " " + std::to_string(index) + "\n";
}

bool read_seed_line(const std::string& line, int& index) {
    std::istringstream in(line);
    std::string key;
    // A negative index is refused because the worker adds it to the first seed as an unsigned
    // number.
    return in >> key >> index && key == kSeedTag && index >= 0;
}

// Arrays of fixed size are written without a length, while `fired` and each list in `fired_rules`
// are preceded by their count. The reason comes last because it is free text and runs to the end
// of the line.
std::string outcome_text(int index, const ServiceOutcome& o) {
    std::ostringstream out;
    const ScoreSummary& s = o.summary;
    out << kOutcomeTag << ' ' << index << ' ' << o.seed << ' ' << o.decided << ' ' << o.won << ' '
        << o.score << ' ' << o.peak_score << ' ' << o.reputation << ' ' << o.served << ' ' << o.lost
        << ' ' << hex(o.time) << ' ' << s.visits << ' ' << s.served << ' ' << s.walkouts << ' '
        << hex(s.total_tips) << ' ' << hex(s.mood_stars) << ' ' << hex(s.speed_stars) << ' '
        << hex(s.tip_stars) << ' ' << hex(s.overall_stars);
    for (const StageStats& st : s.stages) {
        out << ' ' << st.samples << ' ' << hex(st.total_seconds) << ' ' << st.on_target;
    }
    out << ' ' << o.fired.size();
    for (const auto& [role, count] : o.fired) out << ' ' << static_cast<int>(role) << ' ' << count;
    for (int count : o.idle_alerts) out << ' ' << count;
    for (const Loss& loss : o.lost_points.causes)
        out << ' ' << loss.count << ' ' << hex(loss.points);
    for (const std::vector<int>& counts : o.fired_rules) {
        out << ' ' << counts.size();
        for (int count : counts) out << ' ' << count;
    }
    out << kReasonTag << o.reason << '\n';
    return out.str();
}

bool read_outcome_line(const std::string& line, int& index, ServiceOutcome& o) {
    // The first match is the real marker, since just numbers follow the tag before it. A reason
    // that itself contains " reason " therefore survives whole.
    const std::size_t reason_at = line.find(kReasonTag);
    if (reason_at == std::string::npos) return false;
    std::istringstream in(line.substr(0, reason_at));
    std::string tag;
    ScoreSummary& s = o.summary;
    // The chain stops at the first failure, and `ok` carries that through the sections below so
    // they read nothing more. On false, `o` may be partly filled and must be discarded.
    bool ok = in >> tag >> index >> o.seed >> o.decided >> o.won >> o.score >> o.peak_score >>
                  o.reputation >> o.served >> o.lost &&
              tag == kOutcomeTag && read_real(in, o.time) &&
              in >> s.visits >> s.served >> s.walkouts && read_real(in, s.total_tips) &&
              read_real(in, s.mood_stars) && read_real(in, s.speed_stars) &&
              read_real(in, s.tip_stars) && read_real(in, s.overall_stars);
    for (StageStats& st : s.stages) {
        ok = ok && in >> st.samples && read_real(in, st.total_seconds) && in >> st.on_target;
    }
    std::size_t roles = 0;
    ok = ok && in >> roles;
    for (std::size_t i = 0; ok && i < roles; ++i) {
        int role = 0;
        int count = 0;
        ok = static_cast<bool>(in >> role >> count);
        o.fired[static_cast<Role>(role)] = count;
    }
    for (int& count : o.idle_alerts) ok = ok && in >> count;
    for (Loss& loss : o.lost_points.causes)
        ok = ok && in >> loss.count && read_real(in, loss.points);
    constexpr std::size_t kMaxListed = 64;  // far above any list the editor allows
    for (std::vector<int>& counts : o.fired_rules) {
        std::size_t n = 0;
        // The count is checked before the list is sized, so a garbled number cannot ask for a huge
        // allocation. After a failure the remaining lists are left empty.
        ok = ok && in >> n && n <= kMaxListed;
        counts.assign(ok ? n : 0, 0);
        for (int& count : counts) ok = ok && in >> count;
    }
    o.reason = line.substr(reason_at + std::strlen(kReasonTag));
    return ok;
}

}  // namespace evaluation_protocol
