// The replay file: a small JSON document that names what started the service and carries every
// running frame's time and the player's input changes.

#include "game/replay/replay_file.h"

#include "game/common/text_format.h"

#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/game_system.h"
#include "game/replay/replay_events.h"
#include "game/replay/replay_packed.h"
#include "game/save/json.h"
#include "game/save/save_system.h"
#include "game/service/manager_input.h"

namespace {

using json::Json;

// Written as the file's "kind" and compared whole in read_header, so changing this text would turn
// away every recording made with it.
constexpr const char* kKind = "Tavolune replay";
// A character's position here is its value, 0 to 63, so the order is part of the file format. The
// first 32 characters end a number and the last 32 say that more follows. Neither '.' nor '!' is
// among them, which lets the decoder tell a number from a repeat or a raw time by its first
// character.
constexpr const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Each character carries five bits of the number, and the sixth bit, kMore, is the continuation
// flag.
constexpr std::uint32_t kDigitBits = 5;
constexpr std::uint32_t kMore = 1u << kDigitBits;
constexpr std::uint32_t kDigitMask = kMore - 1;
constexpr char kRepeat = '.';
constexpr char kRaw = '!';
constexpr int kRawDigits = 8;
constexpr float kMicro = 1000000.f;
// The frame loop clamps every frame to this, so a longer one was never recorded: believed, it
// would run the physics for as many steps as it lasts.
constexpr long long kMaxMicros = 50000;

// Comparing bit patterns is stricter than comparing floats: 0 and -0 differ here, though == calls
// them equal.
std::uint32_t bits_of(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float float_of(std::uint32_t b) {
    float f = 0.f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// The frame clock counts whole microseconds, so nearly every frame time is one of these.
float from_micros(long long us) { return static_cast<float>(us) / kMicro; }

// Rounds to the nearest microsecond, then accepts only if turning that back into a float gives the
// very same bits. 0.016667f passes as 16667, but 1.f / 60.f also rounds to 16667 and comes back as
// a different float, so it is refused and the encoder writes its bits instead. The negated
// comparison also refuses NaN.
bool as_micros(float dt, long long& us) {
    if (!(dt >= 0.f) || dt > GameSystem::kMaxFrameTime) return false;
    us = std::llround(static_cast<double>(dt) * 1e6);
    return us <= kMaxMicros && bits_of(from_micros(us)) == bits_of(dt);
}

// Folds the sign into the lowest bit so that small changes either way stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Five-bit groups follow, lowest first, all but the last flagged with kMore. A
// change of 16667 becomes 33334, whose groups 22, 17, 0 and 1 are written "2xgB".
void put_varint(std::string& out, long long delta) {
    auto z = static_cast<std::uint64_t>(delta < 0 ? ((-delta) << 1) - 1 : delta << 1);
    while (z >= kMore) {
        out += kDigits[kMore | (z & kDigitMask)];
        z >>= kDigitBits;
    }
    out += kDigits[z];
}

int digit_value(char c) {
    // strchr also finds the string's own terminator, so without the '\0' test below a zero
    // character would count as value 64.
    const char* at = std::strchr(kDigits, c);
    return c != '\0' && at != nullptr ? static_cast<int>(at - kDigits) : -1;
}

// Nine significant digits are enough to tell any two floats apart, so the text reads back as the
// same value.
std::string exact(float f) { return strfmt("%.9g", static_cast<double>(f)); }

// Padded to eight digits whatever the value. The raw frame times rely on that width, since the
// decoder steps over exactly kRawDigits characters.
std::string hex32(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08" PRIx32, v);
    return buf;
}

// Sixteen padded digits, which the callers put in quotes: a JSON number read as a double would
// lose bits beyond the 53rd.
std::string hex64(std::uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

// In the service's own order, which names the first part to differ: a JSON object would not
// keep it.
std::string parts_text(const std::vector<StatePart>& parts) {
    std::string out = "[";
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i > 0 ? ", [" : "[") + json::quote(parts[i].name) + ", \"" + hex64(parts[i].value) +
               "\"]";
    return out + "]";
}

// The trailing newlines go because the callers put a comma or a closing brace straight after the
// value.
std::string rules_value(const std::array<RuleSet, 4>& rules) {
    std::string text = SaveSystem::rules_to_text(rules);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The digest is left out when there are no parts, and read_parts turns the missing member back
// into an empty list. The keys must match those in read_checkpoint; note that rng is stored as
// "random".
std::string checkpoint_text(const Replay::Checkpoint& c) {
    return "{\"time\": " + exact(c.time) + ", \"score\": " + std::to_string(c.score) +
           ", \"reputation\": " + std::to_string(c.reputation) +
           ", \"served\": " + std::to_string(c.served) +
           ", \"walkouts\": " + std::to_string(c.walkouts) + ", \"random\": \"" + hex32(c.rng) +
           "\", \"state\": \"" + hex32(c.state) + "\"" +
           (c.parts.empty() ? std::string() : ", \"digest\": " + parts_text(c.parts)) + "}";
}

std::string summary_text(const Replay::Summary& s) {
    return "{\"reason\": " + json::quote(s.reason) +
           ", \"ended\": " + (s.ended ? "true" : "false") +
           ", \"won\": " + (s.won ? "true" : "false") + ", \"score\": " + std::to_string(s.score) +
           ", \"reputation\": " + std::to_string(s.reputation) +
           ", \"served\": " + std::to_string(s.served) +
           ", \"walkouts\": " + std::to_string(s.walkouts) + ", \"time\": " + exact(s.time) + "}";
}

// Puts each item on a line of its own, and an empty list comes out as "[]". item_text has to
// return a complete JSON value, since nothing is quoted here.
template <typename T, typename F>
std::string list_text(const std::vector<T>& items, F item_text) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += i > 0 ? ",\n    " : "\n    ";
        out += item_text(items[i]);
    }
    return out + (items.empty() ? "]" : "\n  ]");
}

// Reading: each helper throws the reader's error with what is wrong.
struct Bad {
    // Handed to the caller of replay_from_json as `problem`, so it is worded for the player.
    std::string what;
};

// Gives a missing member and one of the wrong kind the same message. The reference points into
// `doc`, so it must not outlive the document.
const Json& need(const Json& doc, const char* key, Json::Kind kind) {
    const Json* v = doc.member(key);
    if (v == nullptr || !v->is(kind)) throw Bad{std::string("no usable \"") + key + "\""};
    return *v;
}

// Accepts whole numbers from lo to hi, both included. The range test is written as a negation so
// that NaN fails it too. Callers cast the result straight to an integer type, so the bounds they
// pass must fit that type.
double need_number(const Json& doc, const char* key, double lo, double hi) {
    const double x = need(doc, key, Json::Number).number;
    if (!(x >= lo && x <= hi) || std::trunc(x) != x)
        throw Bad{std::string("\"") + key + "\" is out of range"};
    return x;
}

int need_int(const Json& doc, const char* key) {
    // The same limit serves both signs, so the lowest int, -2147483648, is refused.
    constexpr double kLimit = 2147483647.0;
    return static_cast<int>(need_number(doc, key, -kLimit, kLimit));
}

float need_float(const Json& doc, const char* key) {
    const double x = need(doc, key, Json::Number).number;
    if (!std::isfinite(x)) throw Bad{std::string("\"") + key + "\" is not a number"};
    return static_cast<float>(x);
}

std::uint32_t need_hex(const Json& doc, const char* key) {
    const std::string& text = need(doc, key, Json::String).text;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    // The length limit is the width hex32 writes, and the test on `end` refuses text with anything
    // left over after the digits.
    if (text.empty() || text.size() > kRawDigits || *end != '\0')
        throw Bad{std::string("\"") + key + "\" is not a checksum"};
    return static_cast<std::uint32_t>(v);
}

// Checks every character first because strtoull by itself would also take leading spaces, a sign
// or "0x". Sixteen digits at most cannot overflow 64 bits. `out` is left alone on failure.
bool hex64_of(const std::string& text, std::uint64_t& out) {
    constexpr std::size_t kDigits64 = 16;
    if (text.empty() || text.size() > kDigits64 ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    out = static_cast<std::uint64_t>(std::strtoull(text.c_str(), nullptr, 16));
    return true;
}

// Absent in recordings made before the service had a digest.
std::vector<StatePart> read_parts(const Json& checkpoint) {
    // A missing digest gives an empty list, which checkpoint_difference takes as nothing to
    // compare, while one that is present but malformed fails the whole file. The parts keep the
    // order they have in the file.
    std::vector<StatePart> parts;
    const Json* list = checkpoint.member("digest");
    if (list == nullptr) return parts;
    const Bad damaged{"a checkpoint's \"digest\" is damaged"};
    if (!list->is(Json::Array)) throw damaged;
    for (const Json& e : list->items) {
        if (!e.is(Json::Array) || e.items.size() != 2 || !e.items[0].is(Json::String) ||
            !e.items[1].is(Json::String))
            throw damaged;
        StatePart p;
        p.name = e.items[0].text;
        if (!hex64_of(e.items[1].text, p.value)) throw damaged;
        parts.push_back(p);
    }
    return parts;
}

// The upper bound is included: with 100 frames, 0 to 100 are accepted, and 100 stands for the
// moment after the last frame ran.
std::uint64_t need_frame(const Json& doc, std::size_t frames) {
    return static_cast<std::uint64_t>(need_number(doc, "frame", 0, static_cast<double>(frames)));
}

// `what` finishes the error message, as in "the rules at the start are damaged".
std::array<RuleSet, 4> need_rules(const Json& doc, const char* what) {
    std::array<RuleSet, 4> rules;
    if (!SaveSystem::rules_from_json(need(doc, "rules", Json::Object), rules))
        throw Bad{std::string("the rules ") + what + " are damaged"};
    return rules;
}

Replay::Checkpoint read_checkpoint(const Json& e) {
    Replay::Checkpoint c;
    c.time = need_float(e, "time");
    c.score = need_int(e, "score");
    c.reputation = need_int(e, "reputation");
    c.served = need_int(e, "served");
    c.walkouts = need_int(e, "walkouts");
    c.rng = need_hex(e, "random");
    c.state = need_hex(e, "state");
    c.parts = read_parts(e);
    return c;
}

// Every field is required, so a summary lacking one fails the file rather than being compared with
// a default value.
Replay::Summary read_summary(const Json& e) {
    Replay::Summary s;
    s.reason = need(e, "reason", Json::String).text;
    s.ended = need(e, "ended", Json::Boolean).boolean;
    s.won = need(e, "won", Json::Boolean).boolean;
    s.score = need_int(e, "score");
    s.reputation = need_int(e, "reputation");
    s.served = need_int(e, "served");
    s.walkouts = need_int(e, "walkouts");
    s.time = need_float(e, "time");
    return s;
}

// Absent in recordings made before there were restaurants; when named, its digest must be too,
// or a changed restaurant could not be told from the one recorded.
void read_restaurant(const Json& doc, Replay& r) {
    const Json* id = doc.member("restaurant");
    if (id == nullptr) return;
    if (!id->is(Json::String) || id->text.empty()) throw Bad{"\"restaurant\" is damaged"};
    const Json* digest = doc.member("restaurant_digest");
    if (digest == nullptr || !digest->is(Json::String) ||
        !hex64_of(digest->text, r.restaurant_digest))
        throw Bad{"no usable \"restaurant_digest\""};
    r.restaurant = id->text;
}

// The kind comes first, so that other JSON is called not a replay, and the format next, so that a
// newer file is reported as newer and not as lacking some field. read_frames later picks its
// decoder by the format set here.
void read_header(const Json& doc, Replay& r) {
    const Json* kind = doc.member("kind");
    if (kind == nullptr || !kind->is(Json::String) || kind->text != kKind)
        throw Bad{"not a Tavolune replay"};
    r.format = static_cast<int>(need_number(doc, "format", 1, 1e9));
    if (r.format > Replay::kFormat)
        throw Bad{"recorded by a newer game (format " + std::to_string(r.format) +
                  ", this game reads format " + std::to_string(Replay::kFormat) + ")"};
    r.game_version = need(doc, "gameVersion", Json::String).text;
    // Optional: a missing date, or one that is not a string, leaves the field empty and does not
    // fail the file.
    if (const Json* v = doc.member("recorded"); v != nullptr && v->is(Json::String))
        r.recorded = v->text;
    // The seeds use the full range of 32 bits, which a double holds exactly.
    r.seed = static_cast<std::uint32_t>(need_number(doc, "seed", 0, 4294967295.0));
    r.c_seed = static_cast<std::uint32_t>(need_number(doc, "cSeed", 0, 4294967295.0));
    r.win_score = static_cast<int>(need_number(doc, "winScore", 1, 1e9));
    read_restaurant(doc, r);
    r.rules = need_rules(doc, "at the start");
}

// Needs the format from read_header, and must run before read_lists, which checks its frame
// numbers against the number of frames decoded here.
void read_frames(const Json& doc, Replay& r) {
    const auto count = static_cast<std::size_t>(
        need_number(doc, "frameCount", 0, static_cast<double>(Replay::kMaxFrames)));
    const std::string& text = need(doc, "frames", Json::String).text;
    std::string problem;
    const bool read = r.format >= 2
                          ? unpack_frame_times(text, Replay::kMaxFrames, r.frames, problem)
                          : decode_frame_times(text, r.frames, problem);
    if (!read) throw Bad{problem};
    // The separate count tells a truncated list from a damaged count: if the file says 1000 frames
    // and 990 decode cleanly, it was cut short.
    if (r.frames.size() < count)
        throw Bad{"the file is cut short: " + std::to_string(r.frames.size()) + " of " +
                  std::to_string(count) + " frames"};
    if (r.frames.size() > count)
        throw Bad{"the frame count is damaged: it says " + std::to_string(count) +
                  " frames, the frame times hold " + std::to_string(r.frames.size())};
}

// The inputs are read before the events because recorded_events_problem looks up which keys were
// down at each event's frame. The frame times must be in place as well, since their number bounds
// every frame read here.
void read_lists(const Json& doc, Replay& r) {
    const std::size_t frames = r.frames.size();
    // `last` starts at 0, a frame the first entry may really have, so `first` lifts the strict
    // growth test for that entry alone. Frames 0, 5, 9 pass; in 0, 5, 5 the third entry is
    // refused.
    std::uint64_t last = 0;
    // The recorder notes at most one change a frame, so the frames only grow: more entries than
    // frames are damage.
    bool first = true;
    for (const Json& e : need(doc, "inputs", Json::Array).items) {
        if (!e.is(Json::Array) || e.items.size() != 2 || !e.items[0].is(Json::Number) ||
            !e.items[1].is(Json::Number))
            throw Bad{"an input entry is damaged"};
        const double f = e.items[0].number;
        const double b = e.items[1].number;
        if (!(f >= static_cast<double>(last) && f <= static_cast<double>(frames)) ||
            (!first && !(f > static_cast<double>(last))) ||
            !(b >= 0 && b <= static_cast<double>(ManagerInput::kAllBits)))
            throw Bad{"an input entry is out of order or range"};
        last = static_cast<std::uint64_t>(f);
        first = false;
        r.inputs.push_back({last, static_cast<std::uint32_t>(b)});
    }
    for (const Json& e : need(doc, "ruleChanges", Json::Array).items)
        r.rule_changes.push_back(
            {need_frame(e, frames), need_float(e, "time"), need_rules(e, "changed mid-run")});
    // The kind is stored as found; the check after this loop refuses unknown ones.
    for (const Json& e : need(doc, "events", Json::Array).items)
        r.events.push_back(
            {need_frame(e, frames), need_float(e, "time"), need(e, "kind", Json::String).text});
    // Watching shows each event, so a list no live service could have noted is damage too.
    if (const std::string why = recorded_events_problem(r); !why.empty()) throw Bad{why};
    for (const Json& e : need(doc, "checkpoints", Json::Array).items)
        r.checkpoints.push_back(read_checkpoint(e));
    r.summary = read_summary(need(doc, "summary", Json::Object));
}

}  // namespace

// Writes each frame in the shortest form that keeps its bits: a repeat mark, a change in
// microseconds, or the raw bits. Times of 0.016667, 0.016667 and 0.016668 s come out as "2xgB",
// "." and "C", the last being a change of 1 stored as 2.
std::string encode_frame_times(const std::vector<float>& frames) {
    std::string out;
    // A guess at two characters a frame; it only saves reallocations, and the string may grow past
    // it.
    out.reserve(frames.size() * 2);
    long long last_us = 0;
    std::uint32_t last_bits = 0;
    // last_bits starts as the bits of 0.f, so without this flag a first frame of zero length would
    // be written as a repeat, which the decoder refuses when no frame precedes it.
    bool any = false;
    for (const float dt : frames) {
        long long us = 0;
        if (any && bits_of(dt) == last_bits) {
            out += kRepeat;
        } else if (as_micros(dt, us)) {
            put_varint(out, us - last_us);
            last_us = us;
        } else {
            // last_us stays as it was, so the next change counts from the last time written in
            // microseconds, not from this one. The decoder keeps to the same rule; altering one
            // side alone would shift all the later times.
            out += kRaw;
            out += hex32(bits_of(dt));
        }
        // Updated for every frame, raw ones included, so a run of equal raw times costs one
        // character for each after the first.
        last_bits = bits_of(dt);
        any = true;
    }
    return out;
}

// The reverse of encode_frame_times, with the same running last_us. On failure `out` still holds
// the frames decoded so far, so callers must go by the result. Empty text is a valid list of no
// frames.
bool decode_frame_times(const std::string& text, std::vector<float>& out, std::string& problem) {
    out.clear();
    long long last_us = 0;
    std::size_t i = 0;
    auto damaged = [&] {
        // Frames are counted from 1 for the reader: with 811 decoded, the message names frame 812.
        problem = "the frame times are damaged at frame " + std::to_string(out.size() + 1);
        return false;
    };
    auto too_long = [&](float dt) {
        problem = "frame " + std::to_string(out.size() + 1) + " lasts " +
                  strfmt("%g", static_cast<double>(dt)) + " s, longer than a frame can (" +
                  strfmt("%g", static_cast<double>(GameSystem::kMaxFrameTime)) + " s)";
        return false;
    };
    while (i < text.size()) {
        // Tested before each frame is added, because a single '.' makes a whole frame and a long
        // run of them would otherwise grow the list without limit. Exactly kMaxFrames is accepted,
        // provided no text follows.
        if (out.size() >= Replay::kMaxFrames) {
            problem =
                "the frame times hold more than " + std::to_string(Replay::kMaxFrames) + " frames";
            return false;
        }
        const char c = text[i];
        if (c == kRepeat) {
            if (out.empty()) return damaged();
            out.push_back(out.back());
            ++i;
        } else if (c == kRaw) {
            // The mark and all eight digits must lie within the text before any of them is read.
            if (i + 1 + kRawDigits > text.size()) return damaged();
            std::uint32_t b = 0;
            for (int k = 1; k <= kRawDigits; ++k) {
                const char h = text[i + static_cast<std::size_t>(k)];
                // The casts matter: passing a negative char to the character tests is undefined
                // behaviour.
                const int v = std::isxdigit(static_cast<unsigned char>(h))
                                  ? (std::isdigit(static_cast<unsigned char>(h))
                                         ? h - '0'
                                         : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10)
                                  : -1;
                if (v < 0) return damaged();
                // The highest digit comes first, as hex32 writes it, unlike the five-bit groups
                // below, which start with the lowest.
                b = (b << 4) | static_cast<std::uint32_t>(v);
            }
            const float dt = float_of(b);
            // Any bit pattern can turn up here, so negative times, NaN and infinity are refused as
            // damage before the length test, which then only has finite times to report.
            if (!(dt >= 0.f) || !std::isfinite(dt)) return damaged();
            if (dt > GameSystem::kMaxFrameTime) return too_long(dt);
            out.push_back(dt);
            i += 1 + kRawDigits;
        } else {
            std::uint64_t z = 0;
            std::uint32_t shift = 0;
            for (;;) {
                const int v = i < text.size() ? digit_value(text[i]) : -1;
                // Text that ends in the middle of a number gives -1 and counts as damage. Shifts
                // run from 0 to 40, so a number has at most nine characters and 45 bits, which
                // keeps the shift below 64 and the sum below from overflowing.
                if (v < 0 || shift > 40) return damaged();
                ++i;
                z |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) & kDigitMask)
                     << shift;
                shift += kDigitBits;
                if ((static_cast<std::uint32_t>(v) & kMore) == 0) break;
            }
            // Undoes the sign folding of put_varint: odd values are negative, so 1 gives -1 and 3
            // gives -2, while 4 gives 2.
            const long long delta =
                (z & 1) ? -static_cast<long long>((z + 1) >> 1) : static_cast<long long>(z >> 1);
            // The running time is checked after every change, so it is back between 0 and
            // kMaxMicros before the next change is added.
            last_us += delta;
            if (last_us < 0) return damaged();
            if (last_us > kMaxMicros) return too_long(from_micros(last_us));
            out.push_back(from_micros(last_us));
        }
    }
    return true;
}

// Built by hand in a fixed, readable order, but the reader finds members by name, so only the
// names bind the two. played_in is left out because it is looked up again on loading.
std::string replay_to_json(const Replay& r) {
    std::string out = "{\n  \"kind\": \"" + std::string(kKind) + "\",\n";
    // The replay's own format is written, not kFormat, and the same number picks the encoding of
    // the frame times at the end. A replay read from format 1 is therefore written as format 1
    // again.
    out += "  \"format\": " + std::to_string(r.format) + ",\n";
    out += "  \"gameVersion\": " + json::quote(r.game_version) + ",\n";
    out += "  \"recorded\": " + json::quote(r.recorded) + ",\n";
    out += "  \"seed\": " + std::to_string(r.seed) + ",\n";
    out += "  \"cSeed\": " + std::to_string(r.c_seed) + ",\n";
    out += "  \"winScore\": " + std::to_string(r.win_score) + ",\n";
    // Both members are left out together, and read_restaurant takes a missing name to mean the
    // fields keep their empty defaults.
    if (!r.restaurant.empty()) {
        out += "  \"restaurant\": " + json::quote(r.restaurant) + ",\n";
        out += "  \"restaurant_digest\": \"" + hex64(r.restaurant_digest) + "\",\n";
    }
    out += "  \"rules\": " + rules_value(r.rules) + ",\n";
    out += "  \"summary\": " + summary_text(r.summary) + ",\n";
    out += "  \"checkpoints\": " + list_text(r.checkpoints, checkpoint_text) + ",\n";
    out += "  \"ruleChanges\": " +
           list_text(r.rule_changes,
                     [](const Replay::RuleChange& c) {
                         return "{\"frame\": " + std::to_string(c.frame) +
                                ", \"time\": " + exact(c.time) +
                                ", \"rules\": " + rules_value(c.rules) + "}";
                     }) +
           ",\n";
    out += "  \"events\": " +
           list_text(r.events,
                     [](const Replay::Event& e) {
                         return "{\"frame\": " + std::to_string(e.frame) +
                                ", \"time\": " + exact(e.time) +
                                ", \"kind\": " + json::quote(e.kind) + "}";
                     }) +
           ",\n";
    // Not done with list_text, which would give each small pair a line of its own: here a new line
    // starts at every eighth pair, at i = 0, 8, 16 and so on.
    std::string inputs = "[";
    for (std::size_t i = 0; i < r.inputs.size(); ++i) {
        inputs += (i > 0 ? "," : "") + std::string(i % 8 == 0 ? "\n    " : " ") + "[" +
                  std::to_string(r.inputs[i].frame) + "," + std::to_string(r.inputs[i].bits) + "]";
    }
    out += "  \"inputs\": " + inputs + (r.inputs.empty() ? "]" : "\n  ]") + ",\n";
    // Repeats what the frame times already tell, so that read_frames can notice when some are
    // lost.
    out += "  \"frameCount\": " + std::to_string(r.frames.size()) + ",\n";
    out += "  \"frames\": \"" +
           (r.format >= 2 ? pack_frame_times(r.frames) : encode_frame_times(r.frames)) + "\"\n}\n";
    return out;
}

bool replay_from_json(const std::string& text, Replay& out, std::string& problem) {
    // Everything is read into a local replay and moved out only at the end, so `out` is untouched
    // when reading fails. The three readers must run in this order, as each uses what the one
    // before it filled in.
    Replay r;
    try {
        const Json doc = json::parse_document(text);
        if (!doc.is(Json::Object)) throw Bad{"not a Tavolune replay"};
        read_header(doc, r);
        read_frames(doc, r);
        read_lists(doc, r);
    } catch (const json::ParseError& e) {
        problem = "not JSON (" + e.message + ")";
        return false;
    } catch (const Bad& e) {
        problem = e.what;
        return false;
    }
    out = std::move(r);
    return true;
}

// The time is rounded to two decimals for reading, so two summaries can print alike and still
// differ in summary_difference.
std::string describe_summary(const Replay::Summary& s) {
    return s.reason + ", score " + std::to_string(s.score) + ", reputation " +
           std::to_string(s.reputation) + ", served " + std::to_string(s.served) + ", walkouts " +
           std::to_string(s.walkouts) + ", time " + strfmt("%.2f s", static_cast<double>(s.time));
}

// The order of the tests decides what is reported, since only the first difference is named: if
// both the reason and the score differ, the message speaks of the end.
std::string summary_difference(const Replay::Summary& a, const Replay::Summary& b) {
    auto both = [](const char* name, const std::string& x, const std::string& y) {
        return std::string(name) + " " + x + " recorded, " + y + " replayed";
    };
    auto yes_no = [](bool v) { return std::string(v ? "yes" : "no"); };
    if (a.reason != b.reason) return both("end", json::quote(a.reason), json::quote(b.reason));
    if (a.ended != b.ended) return both("decided", yes_no(a.ended), yes_no(b.ended));
    if (a.won != b.won) return both("won", yes_no(a.won), yes_no(b.won));
    if (a.score != b.score) return both("score", std::to_string(a.score), std::to_string(b.score));
    if (a.reputation != b.reputation)
        return both("reputation", std::to_string(a.reputation), std::to_string(b.reputation));
    if (a.served != b.served)
        return both("served", std::to_string(a.served), std::to_string(b.served));
    if (a.walkouts != b.walkouts)
        return both("walkouts", std::to_string(a.walkouts), std::to_string(b.walkouts));
    // A replay must end on the very same bits, so no tolerance is allowed, and the times are
    // printed with nine digits so that even a tiny difference shows.
    if (bits_of(a.time) != bits_of(b.time))
        return both("end time", exact(a.time) + " s", exact(b.time) + " s");
    return "";
}

namespace {

// The first of the values a reader knows, or the checksum, that differs.
std::string plain_difference(const Replay::Checkpoint& a, const Replay::Checkpoint& b) {
    auto both = [](const char* name, const std::string& x, const std::string& y) {
        return std::string(name) + " " + x + " recorded, " + y + " replayed";
    };
    // The values a player can follow come first, then the random state, and the checksum last, so
    // that a bare checksum message means all the others agreed.
    if (a.score != b.score) return both("score", std::to_string(a.score), std::to_string(b.score));
    if (a.reputation != b.reputation)
        return both("reputation", std::to_string(a.reputation), std::to_string(b.reputation));
    if (a.served != b.served)
        return both("served", std::to_string(a.served), std::to_string(b.served));
    if (a.walkouts != b.walkouts)
        return both("walkouts", std::to_string(a.walkouts), std::to_string(b.walkouts));
    if (a.rng != b.rng) return both("random state", hex32(a.rng), hex32(b.rng));
    // The checksum holds the clock's exact bits; the times written beside it are for reading.
    if (a.state != b.state) return both("state checksum", hex32(a.state), hex32(b.state));
    return "";
}

}  // namespace

std::string checkpoint_difference(const Replay::Checkpoint& a, const Replay::Checkpoint& b) {
    // Compared separately from the digest, because either can differ alone. If only the digest
    // does, the message starts with "state digest differs"; if only a plain value does, that text
    // is returned without any parts.
    const std::string plain = plain_difference(a, b);
    // Older recordings have no digest: their checkpoints are compared as they always were.
    const std::string parts =
        a.parts.empty() || b.parts.empty() ? std::string() : differing_parts(a.parts, b.parts);
    if (parts.empty()) return plain;
    return (plain.empty() ? std::string("state digest differs") : plain) + " (" + parts +
           " differ)";
}
