/*
 * Checks how rule sets travel between memory and the rules file: the exact text a save writes,
 * what a load makes of edited, faulty, damaged or absent files, and what is left on disk
 * afterwards. A case builds the file text with file_of, with_entry or host, writes it to the rules
 * path, loads it and compares the result using same. The expected sets start as the house defaults
 * and are edited where the file should differ. The log lists grow through a test, so checks near
 * their end depend on the order of the calls before them.
 */
#include "game/rules/rules.h"
#include "game/save/json.h"
#include "game/save/save_system.h"
#include "tests/support/save_fixture.h"

#include <functional>
#include <ostream>

namespace {

namespace fs = std::filesystem;
using T = TaskType;

// Compared byte for byte with a saved file, so indentation, key order and the final newline count.
// Whole values have no decimals (15, not 15.00). A change to the house defaults or to the writer's
// layout has to be made here too.
const char* const kDefaultText = R"({
  "version": 1,
  "roles": [
    {
      "role": "Host",
      "rules": [
        {"condition": "door_wait", "action": "GREET", "value": 0, "enabled": true},
        {"condition": "seat_fit", "action": "SEAT", "value": 0, "enabled": true}
      ]
    },
    {
      "role": "Waiter",
      "rules": [
        {"condition": "no_order", "action": "ORDER", "value": 0, "enabled": true},
        {"condition": "food_checked", "action": "CHECK", "value": 15, "enabled": true},
        {"condition": "finished", "action": "BILL", "value": 0, "enabled": true}
      ]
    },
    {
      "role": "Runner",
      "rules": [
        {"condition": "dish_at_pass", "action": "SERVE_FOOD", "value": 0, "enabled": true},
        {"condition": "drinks_at_bar", "action": "SERVE_DRINKS", "value": 0, "enabled": true},
        {"condition": "dirty", "action": "RESET", "value": 0, "enabled": true}
      ]
    },
    {
      "role": "Bartender",
      "rules": [
        {"condition": "drink_order", "action": "DRINKS", "value": 0, "enabled": true}
      ]
    }
  ]
}
)";

// The house defaults as hand-written entries, so a case can swap one role's entry.
const char* const kEntries[] = {
    R"({"role": "Host", "rules": [{"condition": "door_wait", "action": "GREET", "value": 0},
        {"condition": "seat_fit", "action": "SEAT"}]})",
    R"({"role": "Waiter", "rules": [{"condition": "no_order", "action": "ORDER", "value": 0},
        {"condition": "food_checked", "action": "CHECK", "value": 15},
        {"condition": "finished", "action": "BILL"}]})",
    R"({"role": "Runner", "rules": [{"condition": "dish_at_pass", "action": "SERVE_FOOD", "value": 0},
        {"condition": "drinks_at_bar", "action": "SERVE_DRINKS", "value": 0},
        {"condition": "dirty", "action": "RESET"}]})",
    R"({"role": "Bartender", "rules": [{"condition": "drink_order", "action": "DRINKS"}]})",
};

// Joins role entries into a whole rules file. The version is pasted in as raw JSON, so 2.5 becomes
// a number, a quoted "1" becomes text, and an empty string leaves the key out. Entries are not
// checked, which lets a case pass something that is no role at all, such as 5.
std::string file_of(const std::vector<std::string>& entries, const std::string& version = "1") {
    std::string out =
        "{" + (version.empty() ? "" : "\"version\": " + version + ", ") + "\"roles\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) out += (i ? ", " : "") + entries[i];
    return out + "]}";
}

// The four default entries with the Host's (index 0) or another role's replaced.
std::string with_entry(std::size_t index, const std::string& entry) {
    std::vector<std::string> entries(std::begin(kEntries), std::end(kEntries));
    // The index is not checked and must be 0 to 3, in the order of kEntries: Host, Waiter, Runner,
    // Bartender.
    entries[index] = entry;
    return file_of(entries);
}

std::string host(const std::string& rules) {
    return with_entry(0, R"({"role": "Host", "rules": [)" + rules + "]}");
}

// The value 10 differs from the default door_wait value of 0, so a loaded copy cannot be mistaken
// for the house default. This has to stay above kRepairs, whose entries are built from it at
// start-up in order of definition.
const std::string kGreet = R"({"condition": "door_wait", "action": "GREET", "value": 10})";

// Starts with one rule and adds n - 1 more, so greets(6) just reaches the loader's cap and
// greets(7) passes it. A count below 1 still gives one rule.
std::string greets(int n) {
    std::string out = kGreet;
    for (int i = 1; i < n; ++i) out += ", " + kGreet;
    return out;
}

// Values are compared exactly, which works for the numbers used here: 12.5 is saved as 12.50 and
// reads back as the same float.
bool same(const Rule& a, const Rule& b) {
    return a.condition == b.condition && a.action == b.action && a.value == b.value &&
           a.enabled == b.enabled;
}

// Order counts: the same rules in another order are a different set. b is indexed by a's size, so
// both must hold the same number of roles.
bool same(const RuleSets& a, const RuleSets& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].role != b[i].role || a[i].rules.size() != b[i].rules.size()) return false;
        for (std::size_t j = 0; j < a[i].rules.size(); ++j) {
            if (!same(a[i].rules[j], b[i].rules[j])) return false;
        }
    }
    return true;
}

Rule rule(const char* condition, T action, float value, bool enabled = true) {
    Rule r = Rule::make(condition, action, enabled);
    r.value = value;
    return r;
}

class RulesFile : public SaveFolderTest {
protected:
    fs::path file() const { return SaveSystem::rules_path(); }
    std::string path() const { return file().u8string(); }
    std::vector<std::string> loader_warnings() const {
        std::vector<std::string> out;
        for (const auto& w : warnings()) {
            // rfind at position 0 matches only the start of the line. "Rules: " has 7 characters,
            // so substr(7) leaves the bare message. Lines with another prefix, such as "Save: "
            // for a kept bad copy, are dropped.
            if (w.rfind("Rules: ", 0) == 0) out.push_back(w.substr(7));
        }
        return out;
    }
};

TEST_F(RulesFile, HouseDefaultsAreWrittenInTheExactLayoutAndLoadBackUntouched) {
    EXPECT_FALSE(SaveSystem::has_saved_rules());
    ASSERT_TRUE(SaveSystem::save_rules(default_rule_sets()));
    EXPECT_TRUE(SaveSystem::has_saved_rules());
    EXPECT_EQ(read(file()), kDefaultText);
    EXPECT_EQ(log("info").back(), "Rules: saved " + path());
    EXPECT_TRUE(same(SaveSystem::load_rules(), default_rule_sets()));
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(log("info").back(), "Rules: loaded " + path());
    EXPECT_EQ(read(file()), kDefaultText);
}

TEST_F(RulesFile, EditedSetsRoundTrip) {
    RuleSets sets = default_rule_sets();
    sets[0].rules = {rule("door_wait", T::GREET, 12.5f, false), rule("low_patience", T::SEAT, 35),
                     rule("host_idle", T::RESET, 0)};
    // An empty list is a valid choice: it is written as [] and must load as no rules, not as the
    // defaults.
    sets[3].rules.clear();
    ASSERT_TRUE(SaveSystem::save_rules(sets));
    // A value with a fraction gets two decimals, so 12.5 becomes 12.50.
    EXPECT_NE(read(file()).find("\"value\": 12.50, \"enabled\": false}"), std::string::npos);
    EXPECT_NE(read(file()).find("\"role\": \"Bartender\",\n      \"rules\": []\n"),
              std::string::npos);
    EXPECT_TRUE(same(SaveSystem::load_rules(), sets));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(RulesFile, MissingOrUnreadableFileGivesTheHouseDefaults) {
    EXPECT_TRUE(same(SaveSystem::load_rules(), default_rule_sets()));
    EXPECT_EQ(log("info").back(), "Rules: no " + path() + " yet, using the house defaults");
    fs::create_directory(file());
    EXPECT_TRUE(same(SaveSystem::load_rules(), default_rule_sets()));
    // Comparing the whole list also shows that the first load, with no file there, gave no
    // warning.
    EXPECT_EQ(warnings(), std::vector<std::string>{"Rules: cannot read " + path() +
                                                   " (a folder, not a file), using the house "
                                                   "defaults"});
}

// One file and what the loader must make of it. expect receives the house defaults and edits them
// where the result differs, so an empty body means plain defaults. An empty warnings list also
// says that the file is sound: it must stay on disk unchanged and get no .bad copy.
struct RepairCase {
    const char* what;
    std::string file;
    std::vector<std::string> warnings;  // without the "Rules: " prefix
    std::function<void(RuleSets&)> expect;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name when a test fails;
// without it, the output would be a dump of the struct's bytes.
void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.what; }

const RepairCase kRepairs[] = {
    {"host rules read",
     host(kGreet + R"(, {"condition": "any_task", "action": "SEAT", "enabled": false})"),
     {},
     [](RuleSets& s) {
         // The GREET rule has no "enabled" key and loads as enabled; the SEAT rule has no "value"
         // and loads as 0.
         s[0].rules = {rule("door_wait", T::GREET, 10), rule("any_task", T::SEAT, 0, false)};
     }},
    {"six rules are accepted",
     host(greets(6)),
     {},
     [](RuleSets& s) { s[0].rules.assign(6, rule("door_wait", T::GREET, 10)); }},
    {"no version",
     file_of({kEntries[0], kEntries[1], kEntries[2], kEntries[3]}, ""),
     {"no version number, reading it as version 1"},
     [](RuleSets&) {}},
    {"version as text",
     file_of({kEntries[0], kEntries[1], kEntries[2], kEntries[3]}, "\"1\""),
     {"no version number, reading it as version 1"},
     [](RuleSets&) {}},
    {"newer version",
     file_of({kEntries[0], kEntries[1], kEntries[2], kEntries[3]}, "2.5"),
     {"file is version 2.50 (newer than 1), reading what we can"},
     [](RuleSets&) {}},
    {"fractional version 1.9 counts as 1",
     file_of({kEntries[0], kEntries[1], kEntries[2], kEntries[3]}, "1.9"),
     {},
     [](RuleSets&) {}},
    {"only a Host entry",
     file_of({R"({"role": "Host", "rules": [)" + kGreet + "]}"}),
     {"Waiter: missing, using the defaults", "Runner: missing, using the defaults",
      "Bartender: missing, using the defaults"},
     [](RuleSets& s) { s[0].rules = {rule("door_wait", T::GREET, 10)}; }},
    {"second Host entry ignored",
     file_of({kEntries[0], kEntries[1], kEntries[2], kEntries[3],
              R"({"role": "Host", "rules": [)" + kGreet + "]}"}),
     {"duplicate Host entry ignored"},
     [](RuleSets&) {}},
    {"unknown roles skipped",
     file_of({kEntries[0], kEntries[1], kEntries[2], kEntries[3],
              R"({"role": "Manager", "rules": []})", R"({"role": "host"})", "5",
              R"({"rules": []})"}),
     {"skipped an entry with an unknown role", "skipped an entry with an unknown role",
      "skipped an entry with an unknown role", "skipped an entry with an unknown role"},
     [](RuleSets&) {}},
    {"no rule list",
     with_entry(1, R"({"role": "Waiter", "rules": {}})"),
     {"Waiter: no rule list, using the defaults"},
     [](RuleSets&) {}},
    {"seven rules",
     host(greets(7)),
     {"Host: 7 rules (over the cap of 6), using the defaults"},
     [](RuleSets&) {}},
    {"one bad rule sends only its role back",
     file_of(
         {R"({"role": "Host", "rules": [)" + kGreet + "]}", kEntries[1], kEntries[2],
          R"({"role": "Bartender", "rules": [{"condition": "drink_order", "action": "DRINKS"}, 7]})"}),
     {"Bartender: a rule is not an object, using the defaults for this role"},
     [](RuleSets& s) { s[0].rules = {rule("door_wait", T::GREET, 10)}; }},
    {"value out of range",
     host(R"({"condition": "task_waiting", "action": "GREET", "value": 999})"),
     {"Host: value 999 out of range for 'task_waiting' (0 to 120), using the defaults for this "
      "role"},
     [](RuleSets&) {}},
    {"value beyond float range",
     host(R"({"condition": "task_waiting", "action": "GREET", "value": -1e300})"),
     {"Host: value -1e+300 out of range for 'task_waiting' (0 to 120), using the defaults for this "
      "role"},
     [](RuleSets&) {}},
    {"value past any float, written short",
     host(R"({"condition": "task_waiting", "action": "GREET", "value": 1e300})"),
     {"Host: value 1e+300 out of range for 'task_waiting' (0 to 120), using the defaults for this "
      "role"},
     [](RuleSets&) {}},
    {"no number value",
     host(R"({"condition": "task_waiting", "action": "GREET", "value": "5"})"),
     {"Host: rule 'task_waiting' has no number value, using the defaults for this role"},
     [](RuleSets&) {}},
    {"unknown condition",
     host(R"({"condition": "Door_wait", "action": "GREET"})"),
     {"Host: unknown condition 'Door_wait', using the defaults for this role"},
     [](RuleSets&) {}},
    {"condition missing",
     host(R"({"action": "GREET"})"),
     {"Host: unknown condition '?', using the defaults for this role"},
     [](RuleSets&) {}},
    {"unknown action",
     host(R"({"condition": "door_wait", "action": "greet", "value": 0})"),
     {"Host: unknown action in rule 'door_wait', using the defaults for this role"},
     [](RuleSets&) {}},
    {"action that does not pair",
     host(R"({"condition": "door_wait", "action": "RESET", "value": 0})"),
     {"Host: 'door_wait' cannot pair with RESET, using the defaults for this role"},
     [](RuleSets&) {}},
    {"enabled not a boolean",
     host(R"({"condition": "seat_fit", "action": "SEAT", "enabled": 1})"),
     {"Host: 'enabled' is not true/false in rule 'seat_fit', using the defaults for this role"},
     [](RuleSets&) {}},
    {"condition of another role",
     with_entry(1,
                R"({"role": "Waiter", "rules": [{"condition": "host_idle", "action": "RESET"}]})"),
     {"Waiter: rule set not allowed for this role, using the defaults for this role"},
     [](RuleSets&) {}},
    {"bartender-only action",
     host(R"({"condition": "any_task", "action": "DRINKS"})"),
     {"Host: rule set not allowed for this role, using the defaults for this role"},
     [](RuleSets&) {}},
};

class RulesRepair : public RulesFile, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(RulesRepair, LogsEachRepairKeepsTheOldFileAndRewritesIt) {
    const RepairCase& c = GetParam();
    write(file(), c.file);
    RuleSets expected = default_rule_sets();
    c.expect(expected);

    const RuleSets loaded = SaveSystem::load_rules();
    EXPECT_TRUE(same(loaded, expected));
    EXPECT_EQ(loader_warnings(), c.warnings);
    // A loader warning marks a repair even when the sets equal the defaults, as with a missing
    // version number.
    const bool repaired = !c.warnings.empty();
    const auto info = log("info");
    // A repair logs two more info lines after "loaded", which puts that line third from the end;
    // the line between is not checked. Without a repair, "loaded" is the last line.
    EXPECT_EQ(info.at(info.size() - (repaired ? 3 : 1)),
              "Rules: loaded " + path() + (repaired ? " (with repairs, see warnings)" : ""));
    if (repaired) {
        EXPECT_EQ(read(path() + ".bad"), c.file);
        EXPECT_EQ(info.back(), "Rules: wrote the repaired rules back to " + path());
        // Must be read before the save below overwrites the file. The two texts have to match, so
        // the loader's rewrite uses the same layout as a normal save.
        const std::string rewritten = read(file());
        ASSERT_TRUE(SaveSystem::save_rules(expected));
        EXPECT_EQ(rewritten, read(file()));
        EXPECT_TRUE(same(SaveSystem::load_rules(), expected)) << "the rewritten file loads cleanly";
        // The list still holds the first load's warnings, so finding it unchanged means the second
        // load added none.
        EXPECT_EQ(loader_warnings(), c.warnings);
    } else {
        EXPECT_FALSE(fs::exists(path() + ".bad"));
        EXPECT_EQ(read(file()), c.file);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RulesRepair, ::testing::ValuesIn(kRepairs));

TEST_F(RulesFile, DamagedFilesAreSetAsideAndReplacedByTheHouseDefaults) {
    // Texts refused as a whole, so nothing is repaired role by role. The unclosed text has 26
    // characters, offsets 0 to 25, so the missing brace is reported at offset 26. The binary text
    // is given its length because it starts with a zero byte, which would otherwise end it.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "unexpected end at offset 0"},
        {"[]", "no \"roles\" list"},
        {R"({"version": 1, "roles": {}})", "no \"roles\" list"},
        {R"({"version": 1, "roles": [])", "expected '}' at offset 26"},
        {std::string("\x00\x01\x02", 3), "unexpected character at offset 0"},
    };
    for (const auto& c : cases) {
        write(file(), c.text);
        EXPECT_TRUE(same(SaveSystem::load_rules(), default_rule_sets()));
        // The loader's message is the last but one, as keeping the .bad copy logs a warning too.
        EXPECT_EQ(warnings().at(warnings().size() - 2), "Rules: " + path() +
                                                            " is not valid JSON (" + c.message +
                                                            "), using the house defaults");
        EXPECT_EQ(log("info").back(), "Rules: wrote the house defaults back to " + path());
        EXPECT_EQ(read(path() + ".bad"), c.text);
        EXPECT_EQ(read(file()), kDefaultText);
    }
}

TEST_F(RulesFile, WithoutABadCopyTheFileIsNeverRewritten) {
    // A folder that holds the .bad name stops the copy from being written, so the old text cannot
    // be kept elsewhere.
    fs::create_directory(path() + ".bad");
    // One file with a bad rule and one that is not JSON, to cover both the repair and the full
    // replacement.
    for (const std::string& text :
         {host(R"({"condition": "nope", "action": "GREET"})"), std::string("{")}) {
        write(file(), text);
        EXPECT_TRUE(same(SaveSystem::load_rules(), default_rule_sets()));
        // Without a copy, a rewrite would lose the text for good, so the defaults are returned and
        // the file stays as it is.
        EXPECT_EQ(read(file()), text);
    }
    for (const auto& line : log("info")) EXPECT_EQ(line.find("wrote"), std::string::npos) << line;
}

}  // namespace
