// "options.json": the player's display, sound and key settings between runs.

#include "engine/log.h"
#include "game/save/json.h"
#include "game/save/load_report.h"
#include "game/save/options.h"
#include "game/save/repairing_load.h"
#include "game/save/save_system.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace {

using json::Json;
using json::ParseError;

constexpr const char* kPrefix = "Options: ";
constexpr int kMinVolume = 0;
constexpr int kMaxVolume = 100;
constexpr DisplaySettings::Mode kModes[] = {DisplaySettings::Windowed, DisplaySettings::Borderless,
                                            DisplaySettings::Fullscreen};

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Used for writing and for matching on load, so both sides agree on the exact form, such as
// "1600x900" with no spaces.
std::string resolution_text(const Options::Resolution& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height);
}

std::string mode_text(DisplaySettings::Mode mode) { return lower(window_mode_name(mode)); }

std::string volume_text(const Options& o) {
    return "{\"master\": " + std::to_string(o.master) +
           ", \"effects\": " + std::to_string(o.effects) +
           ", \"music\": " + std::to_string(o.music) + "}";
}

// Keys are stored under the action's id, not its position, so reordering the list of actions does
// not shift the keys in existing files.
std::string keys_text(const Options& o) {
    std::string out = "{";
    for (std::size_t i = 0; i < Options::kRemappable; ++i) {
        // The comma goes before each entry but the first, since the parser rejects one that is
        // followed by the closing brace.
        if (i > 0) out += ", ";
        out += json::quote(Options::remappable()[i].id) + ": " +
               json::quote(Input::key_name(o.keys[i]));
    }
    return out + "}";
}

// One member per line, the two small objects each on one line; a line feed ends every line.
std::string options_text(const Options& o) {
    // Clamped like the window itself, so a stray index can never read past the list.
    const int last = static_cast<int>(Options::kResolutions) - 1;
    const auto& res =
        Options::resolutions()[static_cast<std::size_t>(std::clamp(o.resolution, 0, last))];
    std::string out = "{\n";
    out += "  \"version\": 1,\n";
    out += "  \"resolution\": " + json::quote(resolution_text(res)) + ",\n";
    out += "  \"window\": " + json::quote(mode_text(o.window)) + ",\n";
    out += std::string("  \"vsync\": ") + (o.vsync ? "true" : "false") + ",\n";
    out += std::string("  \"first_service_seen\": ") + (o.first_service_seen ? "true" : "false") +
           ",\n";
    out += "  \"target\": " +
           json::quote(win_targets::lower_name(static_cast<std::size_t>(o.target))) + ",\n";
    out += "  \"volume\": " + volume_text(o) + ",\n";
    out += "  \"keys\": " + keys_text(o) + "\n";
    return out + "}\n";
}

// Like the readers below, this leaves the default in place without a warning when the member is
// absent, so a file that merely lacks a setting does not count as repaired. Only an exact text
// match is taken: "1600x900" gives index 1, while "1600 x 900" or a bare number ends in the
// warning.
void read_resolution(const Json& doc, Options& o, LoadReport& report) {
    const Json* v = doc.member("resolution");
    if (v == nullptr) return;
    for (std::size_t i = 0; i < Options::kResolutions; ++i) {
        if (v->is(Json::String) && v->text == resolution_text(Options::resolutions()[i])) {
            o.resolution = static_cast<int>(i);
            return;
        }
    }
    // Nothing is assigned here because `o` still holds the default from read_options; the size in
    // the message has to be kept in step with kDefaultResolution.
    report.warn("unknown resolution, using 1600x900");
}

void read_window(const Json& doc, Options& o, LoadReport& report) {
    const Json* v = doc.member("window");
    if (v == nullptr) return;
    for (const DisplaySettings::Mode mode : kModes) {
        // Compared with lower-case text and without folding the player's own, so a mode typed with
        // a capital letter counts as unknown.
        if (v->is(Json::String) && v->text == mode_text(mode)) {
            o.window = mode;
            return;
        }
    }
    o.window = DisplaySettings::Windowed;
    report.warn("unknown window mode, using windowed");
}

void read_vsync(const Json& doc, Options& o, LoadReport& report) {
    const Json* v = doc.member("vsync");
    if (v == nullptr) return;
    if (v->is(Json::Boolean)) {
        o.vsync = v->boolean;
    } else {
        o.vsync = true;
        report.warn("vsync is not true/false, using on");
    }
}

// Older files lack the key; a value that is not true/false shows the guide once more.
void read_first_service(const Json& doc, Options& o, LoadReport& report) {
    const Json* v = doc.member("first_service_seen");
    if (v == nullptr) return;
    if (v->is(Json::Boolean)) {
        o.first_service_seen = v->boolean;
    } else {
        // The field still holds its default, false, so the warning alone is enough.
        report.warn("first_service_seen is not true/false, using false");
    }
}

// Older files lack the key and start on the middle target.
void read_target(const Json& doc, Options& o, LoadReport& report) {
    const Json* v = doc.member("target");
    if (v == nullptr) return;
    // A value that is not a string gets -1 too, so wrong type and unknown name share the one
    // warning below.
    const int index = v->is(Json::String) ? win_targets::index_of_name(v->text) : -1;
    if (index >= 0) {
        o.target = index;
    } else {
        report.warn(std::string("unknown target, using ") +
                    win_targets::lower_name(win_targets::kDefault));
    }
}

// `out` comes in holding the default and is written only for a value in range, so one bad volume
// does not disturb the other two. A value that is not a number becomes -1, which is below the
// range and so is refused. Truncation works toward zero at both ends: -0.5 is taken as 0, while -1
// and 101 are refused.
void read_volume(const Json& volume, const char* name, int& out, LoadReport& report) {
    const Json* v = volume.member(name);
    if (v == nullptr) return;
    // Truncated first, so 100.9 still reads as 100; compared as a double so a huge value cannot
    // overflow the int.
    const double whole = v->is(Json::Number) ? std::trunc(v->number) : -1;
    if (whole >= kMinVolume && whole <= kMaxVolume) {
        out = static_cast<int>(whole);
    } else {
        report.warn(std::string("volume '") + name + "' is not 0-100, using the default");
    }
}

void read_volumes(const Json& doc, Options& o, LoadReport& report) {
    const Json* v = doc.member("volume");
    if (v == nullptr || !v->is(Json::Object)) return;
    read_volume(*v, "master", o.master, report);
    read_volume(*v, "effects", o.effects, report);
    read_volume(*v, "music", o.music, report);
}

// A named key without the shift prefix, or -1.
Input::Key key_of(const Json& v) {
    if (!v.is(Json::String)) return sf::Keyboard::Unknown;
    // Filled in by the name lookup. A name that carries the shift prefix is refused, because
    // Options stores a bare key and the shift would be lost.
    bool shift = false;
    const Input::Key key = Input::key_from_name(v.text, shift);
    return shift ? sf::Keyboard::Unknown : key;
}

// The keys are taken as a whole or not at all: a set with a clash or a reserved key would leave
// an action unreachable, and fixing one key could create a new clash.
void read_keys(const Json& doc, Options& o, LoadReport& report) {
    const Json* keys = doc.member("keys");
    if (keys == nullptr || !keys->is(Json::Object)) return;
    // The changes gather in a copy, so `o` stays untouched until the whole set has been judged.
    // The copy starts from the defaults, which is why actions the file does not name still have a
    // key.
    Options copy = o;
    for (std::size_t i = 0; i < Options::kRemappable; ++i) {
        const Options::RemapEntry& entry = Options::remappable()[i];
        const Json* v = keys->member(entry.id);
        if (v == nullptr) continue;
        const Input::Key key = key_of(*v);
        if (key == sf::Keyboard::Unknown) {
            // An unknown name costs only this action its change; the loop goes on and the default
            // left in the copy takes part in the check below.
            report.warn(std::string("unknown key for '") + entry.id + "', using the default");
        } else {
            copy.keys[i] = key;
        }
    }
    // Checked after all entries are in, so two actions may swap keys without a false clash
    // halfway. Defaults count as well: giving "calm" the default key of "debug" without moving
    // "debug" is a clash, although the file names that key only once.
    const std::string problem = copy.problem();
    if (problem.empty()) {
        o.keys = copy.keys;
    } else {
        report.warn(problem + ", using the default keys");
        o.keys = Options::defaults().keys;
    }
}

// Text that does not parse, or whose top value is not an object, throws and gives up the whole
// file; load_repairing catches that and falls back to the defaults. Past that point each reader
// repairs only its own setting and reports it. The order of the calls decides the order of the
// warnings, and so which one the report keeps as its first.
Options read_options(const std::string& text, LoadReport& report) {
    const Json doc = json::parse_document(text);
    if (!doc.is(Json::Object)) throw ParseError("not an object");
    Options o = Options::defaults();
    read_resolution(doc, o, report);
    read_window(doc, o, report);
    read_vsync(doc, o, report);
    read_first_service(doc, o, report);
    read_target(doc, o, report);
    read_volumes(doc, o, report);
    read_keys(doc, o, report);
    return o;
}

}  // namespace

bool SaveSystem::save_options(const Options& options) {
    // The permission check comes first and stops the expression when it fails, so nothing is
    // written to a path that may not be replaced.
    if (!may_replace(options_path()) || !write_atomic(options_path(), options_text(options)))
        return false;
    Log::info(std::string(kPrefix) + "saved " + options_path().u8string());
    return true;
}

// The initializers are positional and must follow the member order of RepairingLoad. Passing
// save_options as the save step sends repaired values through the same checks as a normal save.
// The result is only returned; making it the current options and applying it is left to the
// caller.
Options SaveSystem::load_options() {
    return load_repairing(RepairingLoad<Options>{kPrefix, "the defaults", options_path(),
                                                 &Options::defaults, read_options, save_options,
                                                 "wrote the repaired options back"});
}
