// "rules.json": the four staff rule sets the player built in the rule editor. Nothing in the file
// is taken on faith: every rule passes the editor's own checks, and a role whose list fails any
// of them falls back to its house defaults as a whole.

#include "engine/log.h"
#include "game/rules/conditions.h"
#include "game/rules/rules.h"
#include "game/save/json.h"
#include "game/save/load_report.h"
#include "game/save/repairing_load.h"
#include "game/save/save_system.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

using json::Json;
using json::ParseError;

constexpr const char* kPrefix = "Rules: ";
constexpr int kVersion = 1;

// Condition and action are written as text ids, which read_rule looks up again, so changing an id
// makes rules in existing files unknown. The value is written even for a condition that takes
// none; read_value ignores it there.
std::string rule_text(const Rule& r) {
    return "{\"condition\": " + json::quote(r.condition) +
           ", \"action\": " + json::quote(action_info(r.action).id) +
           ", \"value\": " + json::num(static_cast<double>(r.value)) +
           ", \"enabled\": " + (r.enabled ? "true" : "false") + "}";
}

std::string role_text(Role role, const RuleSet& set) {
    std::string out =
        "    {\n      \"role\": " + json::quote(role_name(role)) + ",\n      \"rules\": [";
    for (std::size_t i = 0; i < set.rules.size(); ++i) {
        if (i > 0) out += ",";
        out += "\n        " + rule_text(set.rules[i]);
    }
    if (!set.rules.empty()) out += "\n      ";
    return out + "]\n    }";
}

// The role name comes from the position in staff_roles, not from the set's own role, so sets[i]
// must hold the rules of staff_roles[i].
std::string rules_text(const RuleSets& sets) {
    std::string out = "{\n  \"version\": " + std::to_string(kVersion) + ",\n  \"roles\": [\n";
    for (std::size_t i = 0; i < staff_roles.size(); ++i) {
        out += role_text(staff_roles[i], sets[i]);
        out += i + 1 < staff_roles.size() ? ",\n" : "\n";
    }
    return out + "  ]\n}\n";
}

// Same keys and order as rules_text without the line breaks, so read_rules takes either form. Both
// share rule_text, but a new member at role or document level has to be added in both places.
std::string rules_one_line(const RuleSets& sets) {
    std::string out = "{\"version\": " + std::to_string(kVersion) + ", \"roles\": [";
    for (std::size_t i = 0; i < staff_roles.size(); ++i) {
        out += i ? ", " : "";
        out += "{\"role\": " + json::quote(role_name(staff_roles[i])) + ", \"rules\": [";
        for (std::size_t k = 0; k < sets[i].rules.size(); ++k)
            out += (k ? ", " : "") + rule_text(sets[i].rules[k]);
        out += "]}";
    }
    return out + "]}";
}

// A file number as a float; values past the float range stay out of range instead of becoming
// infinite.
float narrow(double x) {
    // The clamp comes before the cast because converting a double beyond float's range is
    // undefined in C++. 1e300 becomes FLT_MAX, about 3.4e38.
    return static_cast<float>(
        std::clamp(x, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// For messages only: "%g" keeps six significant digits, so 1e300 prints as "1e+300" and 1234567 as
// "1.23457e+06".
std::string short_number(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

const Json* string_member(const Json& v, const char* key) {
    const Json* m = v.member(key);
    return m != nullptr && m->is(Json::String) ? m : nullptr;
}

// The rule's value, or the problem with it.
std::string read_value(const Json& e, const Condition& c, const std::string& name, Rule& rule) {
    // A condition without a value passes whatever "value" the file holds, and the rule keeps what
    // Rule::make gave it.
    if (!c.has_value) return "";
    const Json* v = e.member("value");
    if (v == nullptr || !v->is(Json::Number)) return "rule '" + name + "' has no number value";
    const float value = narrow(v->number);
    // Clamping serves as the test: a value that clamp_value would change is refused, not pulled
    // into range.
    if (clamp_value(c, value) != value) {
        // Short whatever was written: 1e300 is not to become a 300-digit number in a warning.
        const ValueRange range = value_range(c);
        return "value " + short_number(v->number) + " out of range for '" + name + "' (" +
               short_number(range.min) + " to " + short_number(range.max) + ")";
    }
    rule.value = value;
    return "";
}

// Reads one rule into `set`; returns the problem, or "" when the rule is sound.
std::string read_rule(const Json& e, RuleSet& set) {
    if (!e.is(Json::Object)) return "a rule is not an object";
    const Json* cond = string_member(e, "condition");
    const std::string name = cond != nullptr ? cond->text : "?";
    const Condition* c = cond != nullptr ? find_condition(cond->text) : nullptr;
    if (c == nullptr) return "unknown condition '" + name + "'";
    const Json* act = string_member(e, "action");
    TaskType action = TaskType::GREET;
    if (act == nullptr || !action_from_id(act->text, action))
        return "unknown action in rule '" + name + "'";
    if (!c->pairs_with(action)) return "'" + name + "' cannot pair with " + action_info(action).id;
    // "enabled" may be left out, which means true. A member of another type fails the rule, so 1
    // or "true" in quotes is not accepted.
    bool enabled = true;
    if (const Json* en = e.member("enabled"); en != nullptr) {
        if (!en->is(Json::Boolean)) return "'enabled' is not true/false in rule '" + name + "'";
        enabled = en->boolean;
    }
    // The rule is built first because read_value overwrites its value, and it joins the set only
    // once that has passed.
    Rule rule = Rule::make(c->id, action, enabled);
    const std::string problem = read_value(e, *c, name, rule);
    if (problem.empty()) set.rules.push_back(rule);
    return problem;
}

// The role's set from its "rules" list, or the problem that sends it back to its defaults.
std::string read_rule_list(const Json& list, Role role, RuleSet& out) {
    // Rules gather in a local set, and `out` changes only once the rules and the set as a whole
    // pass. If the fifth rule of eight is bad, the first four are dropped too and `out` keeps the
    // defaults read_rules_doc put there.
    RuleSet set;
    set.role = role;
    for (const Json& e : list.items) {
        const std::string problem = read_rule(e, set);
        if (!problem.empty()) return problem;
    }
    if (!set.validate()) return "rule set not allowed for this role";
    out = std::move(set);
    return "";
}

// The role's place in `sets` already holds its defaults, so each failing branch only has to warn.
void read_role(const Json& entry, Role role, RuleSets& sets, LoadReport& report) {
    const std::string name = role_name(role);
    const Json* list = entry.member("rules");
    if (list == nullptr || !list->is(Json::Array)) {
        report.warn(name + ": no rule list, using the defaults");
    } else if (list->items.size() > static_cast<std::size_t>(kMaxRules)) {
        // The count is checked before any rule is read; a list of exactly kMaxRules still goes on
        // to be read.
        report.warn(name + ": " + std::to_string(list->items.size()) + " rules (over the cap of " +
                    std::to_string(kMaxRules) + "), using the defaults");
    } else {
        const std::string problem =
            read_rule_list(*list, role, sets[static_cast<std::size_t>(staff_role_index(role))]);
        if (!problem.empty())
            report.warn(name + ": " + problem + ", using the defaults for this role");
    }
}

void read_version(const Json& doc, LoadReport& report) {
    // This only reports; reading goes on whatever the version. Truncation lets 1.5 pass as version
    // 1 without a warning, while 2 is reported as newer.
    const Json* v = doc.member("version");
    if (v == nullptr || !v->is(Json::Number)) {
        report.warn("no version number, reading it as version 1");
    } else if (std::trunc(v->number) > kVersion) {
        report.warn("file is version " + json::num(v->number) + " (newer than " +
                    std::to_string(kVersion) + "), reading what we can");
    }
}

// A missing or wrongly typed "roles" throws ParseError, which callers have to catch. Smaller
// problems are reported and cost a single role or entry.
RuleSets read_rules_doc(const Json& doc, LoadReport& report) {
    const Json* roles = doc.member("roles");
    if (roles == nullptr || !roles->is(Json::Array)) throw ParseError("no \"roles\" list");
    read_version(doc, report);
    RuleSets sets = default_rule_sets();
    std::array<bool, staff_roles.size()> seen{};
    for (const Json& entry : roles->items) {
        const Json* name = string_member(entry, "role");
        Role role = Role::Host;
        if (name == nullptr || !role_from_name(name->text, role)) {
            report.warn("skipped an entry with an unknown role");
            continue;
        }
        const auto i = static_cast<std::size_t>(staff_role_index(role));
        // The first entry wins: a later one is most likely a pasted leftover.
        if (seen[i]) {
            report.warn(std::string("duplicate ") + role_name(role) + " entry ignored");
            continue;
        }
        // Marked before the entry is read, so a bad first entry still counts: its role gets the
        // defaults, and a sound later entry for the same role is ignored.
        seen[i] = true;
        read_role(entry, role, sets, report);
    }
    for (std::size_t i = 0; i < staff_roles.size(); ++i) {
        if (!seen[i])
            report.warn(std::string(role_name(staff_roles[i])) + ": missing, using the defaults");
    }
    return sets;
}

RuleSets read_rules(const std::string& text, LoadReport& report) {
    return read_rules_doc(json::parse_document(text), report);
}

}  // namespace

std::string SaveSystem::rules_to_text(const RuleSets& sets) { return rules_text(sets); }

// `out` is also filled when the report shows a repair and the answer is false, so use it only on
// true. A ParseError leaves it as it was.
bool SaveSystem::rules_from_json(const json::Json& doc, RuleSets& out) {
    LoadReport report(kPrefix);
    try {
        out = read_rules_doc(doc, report);
    } catch (const ParseError& e) {
        Log::warn(std::string(kPrefix) + e.message);
        return false;
    }
    return !report.repaired();
}

bool SaveSystem::save_rules(const RuleSets& sets) { return save_rules(rules_path(), sets); }

RuleSets SaveSystem::load_rules() { return load_rules(rules_path()); }

bool SaveSystem::save_rules(const std::filesystem::path& file, const RuleSets& sets) {
    // may_replace has to come first: it sets aside a file that could not be read at load, and when
    // that fails nothing is written and the player's file stays in place.
    if (!may_replace(file) || !write_atomic(file, rules_text(sets))) return false;
    Log::info(std::string(kPrefix) + "saved " + file.u8string());
    return true;
}

RuleSets SaveSystem::load_rules(const std::filesystem::path& file) {
    // The function that writes repairs back holds its own copy of `file` and goes through
    // save_rules, so may_replace guards that write as well.
    return load_repairing(
        RepairingLoad<RuleSets>{kPrefix, "the house defaults", file, default_rule_sets, read_rules,
                                [file](const RuleSets& sets) { return save_rules(file, sets); },
                                "wrote the repaired rules back to " + file.u8string()});
}

// Parses with the same read_rules as load_rules but has no step that writes. As in
// rules_from_json, `out` can be filled although the answer is false.
bool SaveSystem::read_rules_file(const std::filesystem::path& file, RuleSets& out) {
    const std::string path = file.u8string();
    std::error_code ec;
    std::string text;
    if (!std::filesystem::exists(file, ec)) {
        Log::warn(std::string(kPrefix) + path + " does not exist");
        return false;
    }
    std::string problem;
    if (!read_file(file, text, problem)) {
        Log::warn(std::string(kPrefix) + "cannot read " + path + " (" + problem + ")");
        return false;
    }
    LoadReport report(kPrefix);
    try {
        out = read_rules(text, report);
    } catch (const ParseError& e) {
        Log::warn(std::string(kPrefix) + path + " is not valid JSON (" + e.message + ")");
        return false;
    }
    return !report.repaired();
}

std::string SaveSystem::rules_line(const RuleSets& sets) { return rules_one_line(sets); }

bool SaveSystem::read_rules_text(const std::string& text, RuleSets& out, std::string& problem) {
    LoadReport report(std::string(kPrefix) + "shared text: ");
    try {
        // Read into a local first, so `out` is untouched both when a repair was needed and when
        // parsing throws.
        const RuleSets sets = read_rules(text, report);
        if (report.repaired()) {
            problem = report.first();
            return false;
        }
        out = sets;
        return true;
    } catch (const ParseError& e) {
        problem = "not a rules file (" + e.message + ")";
        Log::warn(std::string(kPrefix) + "shared text: " + problem);
        return false;
    }
}
