/*
 * Saves and loads options through real files and judges the outcome by the returned Options, the
 * bytes on disk and the log. A clean file is left as it is, one with bad values is repaired
 * setting by setting and rewritten, and one that is no JSON object is replaced by the defaults.
 * The last two need a ".bad" copy first; without it the file stays untouched. A missing or
 * unreadable file gives the defaults and is not written.
 */
#include "game/save/options.h"
#include "game/save/save_system.h"
#include "tests/support/save_fixture.h"

#include <functional>
#include <ostream>

namespace {

namespace fs = std::filesystem;
using K = sf::Keyboard;

// Compared byte by byte, so spacing and member order count. A new setting or a changed default has
// to be entered here too, and the damaged-file test expects this same text back.
const char* const kDefaultText =
    "{\n"
    "  \"version\": 1,\n"
    "  \"resolution\": \"1600x900\",\n"
    "  \"window\": \"windowed\",\n"
    "  \"vsync\": true,\n"
    "  \"first_service_seen\": false,\n"
    "  \"target\": \"standard\",\n"
    "  \"volume\": {\"master\": 80, \"effects\": 100, \"music\": 70},\n"
    "  \"keys\": {\"up\": \"W\", \"down\": \"S\", \"left\": \"A\", \"right\": \"D\", \"interact\": "
    "\"E\", \"calm\": \"Q\", \"edit_rules\": \"R\", \"debug\": \"F1\", \"screenshot\": \"F12\"}\n"
    "}\n";

class OptionsFile : public SaveFolderTest {
protected:
    fs::path file() const { return SaveSystem::options_path(); }
    std::string path() const { return file().u8string(); }
    // The warnings of the options loader itself, without the "Options: " prefix.
    std::vector<std::string> loader_warnings() const {
        std::vector<std::string> out;
        for (const auto& w : warnings()) {
            // rfind with position 0 can match just at the start, which makes it a prefix test; 9
            // is the length of "Options: ". Lines that begin with "Save: " are dropped.
            if (w.rfind("Options: ", 0) == 0) out.push_back(w.substr(9));
        }
        return out;
    }
};

TEST_F(OptionsFile, DefaultsAreWrittenInTheExactLayout) {
    ASSERT_TRUE(SaveSystem::save_options(Options::defaults()));
    EXPECT_EQ(read(file()), kDefaultText);
    EXPECT_EQ(log("info").back(), "Options: saved " + path());
    EXPECT_EQ(temp_files_beside(path()), std::vector<std::string>{});
}

TEST_F(OptionsFile, SavedOptionsLoadBackIdenticalWithoutWarnings) {
    // The values set here differ from the defaults, so a setting lost on the way shows up as the
    // default coming back. 0 and 100 are the ends of the volume range, and Num1 and Numpad5 come
    // back right only if digit row and number pad have separate names.
    Options o;
    o.resolution = 2;
    o.window = DisplaySettings::Fullscreen;
    o.vsync = false;
    o.master = 0;
    o.effects = 55;
    o.music = 100;
    o.keys = {K::I, K::K, K::J, K::L, K::F, K::Num1, K::Numpad5, K::Tab, K::F15};
    ASSERT_EQ(o.problem(), "");
    ASSERT_TRUE(SaveSystem::save_options(o));
    const std::string saved = read(file());
    EXPECT_EQ(SaveSystem::load_options(), o);
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(read(file()), saved);
    EXPECT_EQ(log("info").back(), "Options: loaded " + path());
}

// Files from before the first service's guide lack its key: they load as they were, guide unseen.
TEST_F(OptionsFile, TheGuideSeenFlagIsReadWhenPresentAndFalseOtherwise) {
    write(file(), "{\"vsync\": false}");
    EXPECT_FALSE(SaveSystem::load_options().first_service_seen);
    EXPECT_TRUE(warnings().empty());
    write(file(), "{\"first_service_seen\": true}");
    EXPECT_TRUE(SaveSystem::load_options().first_service_seen);
    Options seen;
    seen.first_service_seen = true;
    ASSERT_TRUE(SaveSystem::save_options(seen));
    EXPECT_EQ(SaveSystem::load_options(), seen);
}

// Files from before the choice of target start on the middle one; a chosen target is written by
// name and read back in any case; a name that is no target is told and the middle one used.
TEST_F(OptionsFile, TheTargetRoundTripsAndOlderFilesStartOnTheMiddleOne) {
    write(file(), "{\"vsync\": false}");
    EXPECT_EQ(SaveSystem::load_options().target, 1);
    EXPECT_TRUE(warnings().empty());
    for (int target = 0; target < 3; ++target) {
        Options o;
        o.target = target;
        ASSERT_TRUE(SaveSystem::save_options(o));
        EXPECT_EQ(SaveSystem::load_options(), o);
    }
    // Relies on the last pass of the loop, which saved target 2.
    EXPECT_NE(read(file()).find("  \"target\": \"expert\",\n"), std::string::npos);
    write(file(), "{\"target\": \"Relaxed\"}");
    EXPECT_EQ(SaveSystem::load_options().target, 0);
    // The file stores names, so even a number that would be a fitting index is refused. The single
    // warning below also shows that "Relaxed" was accepted without one.
    write(file(), "{\"target\": 2}");
    EXPECT_EQ(SaveSystem::load_options().target, 1);
    EXPECT_EQ(loader_warnings(), (std::vector<std::string>{"unknown target, using standard"}));
}

TEST_F(OptionsFile, MissingFileGivesDefaultsAndWritesNothing) {
    EXPECT_EQ(SaveSystem::load_options(), Options::defaults());
    EXPECT_EQ(log("info").back(), "Options: no " + path() + " yet, using the defaults");
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(OptionsFile, UnreadableFileGivesDefaultsAndIsLeftAlone) {
    // A folder under the file's name cannot be read as a file, whatever the permissions. Nothing
    // was read, so there is no content to copy to ".bad" or to repair.
    fs::create_directory(file());
    EXPECT_EQ(SaveSystem::load_options(), Options::defaults());
    EXPECT_EQ(warnings(), std::vector<std::string>{"Options: cannot read " + path() +
                                                   " (a folder, not a file), using the defaults"});
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_FALSE(fs::exists(path() + ".bad"));
}

struct RepairCase {
    const char* what;
    std::string file;
    std::vector<std::string> warnings;  // without the "Options: " prefix
    std::function<void(Options&)> expect;
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.what; }

// A wrong value falls back to its default with a warning, but unknown members and a "volume" or
// "keys" that is no object pass silently. Keys are judged one by one, then as a set: with "up":
// "Nope" and "down": "W", up falls back to W, clashes with down, and the whole set returns to the
// defaults. That is why a valid "calm": "F5" is lost beside a clash, while "screenshot": "F9"
// survives beside unknown names.
const RepairCase kRepairs[] = {
    {"empty object", "{}", {}, [](Options&) {}},
    {"unknown members and any version",
     R"({"colour": "red", "version": "x"})",
     {},
     [](Options&) {}},
    {"first resolution", R"({"resolution": "1280x720"})", {}, [](Options& o) { o.resolution = 0; }},
    {"resolution with capital X",
     R"({"resolution": "1280X720"})",
     {"unknown resolution, using 1600x900"},
     [](Options&) {}},
    {"resolution as a number",
     R"({"resolution": 720})",
     {"unknown resolution, using 1600x900"},
     [](Options&) {}},
    {"borderless",
     R"({"window": "borderless"})",
     {},
     [](Options& o) { o.window = DisplaySettings::Borderless; }},
    {"window mode with capital",
     R"({"resolution": "1920x1080", "window": "Fullscreen"})",
     {"unknown window mode, using windowed"},
     [](Options& o) { o.resolution = 2; }},
    {"vsync off", R"({"vsync": false})", {}, [](Options& o) { o.vsync = false; }},
    {"vsync as text", R"({"vsync": "no"})", {"vsync is not true/false, using on"}, [](Options&) {}},
    {"volume limits and fractions",
     R"({"volume": {"master": 100, "effects": 0, "music": 100.9}})",
     {},
     [](Options& o) {
         o.master = 100;
         o.effects = 0;
         o.music = 100;
     }},
    {"fraction truncated",
     R"({"volume": {"effects": 99.9}})",
     {},
     [](Options& o) { o.effects = 99; }},
    {"volumes out of range or no number",
     R"({"volume": {"master": 101, "effects": -1, "music": "50"}})",
     {"volume 'master' is not 0-100, using the default",
      "volume 'effects' is not 0-100, using the default",
      "volume 'music' is not 0-100, using the default"},
     [](Options&) {}},
    {"one bad volume leaves the others read",
     R"({"volume": {"master": 1e300, "music": 5}})",
     {"volume 'master' is not 0-100, using the default"},
     [](Options& o) { o.music = 5; }},
    {"volume that is no object", R"({"volume": 5})", {}, [](Options&) {}},
    {"keys by name in any case",
     R"({"keys": {"up": "i", "calm": "F5", "debug": "num7"}})",
     {},
     [](Options& o) {
         // The indexes follow the order in which the file lists the keys: up is 0, calm 5, debug
         // 7. "num7" means the number pad, not the digit row.
         o.keys[0] = K::I;
         o.keys[5] = K::F5;
         o.keys[7] = K::Numpad7;
     }},
    {"two actions on one key",
     R"({"keys": {"up": "S", "calm": "F5"}})",
     {"Move up and Move down share a key, using the default keys"},
     [](Options&) {}},
    {"reserved key",
     R"({"keys": {"calm": "F5", "screenshot": "Escape"}})",
     {"Esc is kept for pause / back, using the default keys"},
     [](Options&) {}},
    {"arrow key",
     R"({"keys": {"left": "Left"}})",
     {"The arrow keys always move and work the menus, using the default keys"},
     [](Options&) {}},
    {"unknown, shifted and non-text keys",
     R"({"keys": {"interact": "shift+F", "calm": 5, "debug": "Nope", "screenshot": "F9"}})",
     {"unknown key for 'interact', using the default", "unknown key for 'calm', using the default",
      "unknown key for 'debug', using the default"},
     [](Options& o) { o.keys[8] = K::F9; }},
    {"a refused key can leave a clash",
     R"({"keys": {"up": "Nope", "down": "W"}})",
     {"unknown key for 'up', using the default",
      "Move up and Move down share a key, using the default keys"},
     [](Options&) {}},
    {"keys that are no object", R"({"keys": ["W"]})", {}, [](Options&) {}},
    {"duplicate member: the last wins",
     R"({"vsync": 1, "vsync": false})",
     {},
     [](Options& o) { o.vsync = false; }},
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class OptionsRepair : public OptionsFile, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(OptionsRepair, LogsEachRepairKeepsTheOldFileAndRewritesIt) {
    const RepairCase& c = GetParam();
    write(file(), c.file);
    Options expected = Options::defaults();
    c.expect(expected);

    EXPECT_EQ(SaveSystem::load_options(), expected);
    EXPECT_EQ(loader_warnings(), c.warnings);
    const bool repaired = !c.warnings.empty();
    // After a repair two more info lines follow the "loaded" line, so it is third from the end;
    // after a clean load it is last. With a shorter log the subtraction would wrap and at would
    // throw.
    EXPECT_EQ(log("info").at(log("info").size() - (repaired ? 3 : 1)),
              "Options: loaded " + path() + (repaired ? " (with repairs, see warnings)" : ""));
    if (repaired) {
        EXPECT_EQ(read(path() + ".bad"), c.file);
        EXPECT_EQ(log("info").back(), "Options: wrote the repaired options back");
        // Read before save_options overwrites the same file; saving the expected options then
        // gives the text to compare with, so the cases need no literal layouts.
        const std::string rewritten = read(file());
        ASSERT_TRUE(SaveSystem::save_options(expected));
        EXPECT_EQ(rewritten, read(file())) << "the repaired file is in the writer's layout";
    } else {
        EXPECT_FALSE(fs::exists(path() + ".bad"));
        EXPECT_EQ(read(file()), c.file) << "a clean load never rewrites";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsRepair, ::testing::ValuesIn(kRepairs));

TEST_F(OptionsFile, DamagedFilesAreSetAsideAndReplacedByTheDefaults) {
    // The zero-byte case passes its length, 15, or the text would end at the zero. In the nested
    // case the object is level 1, the brackets at offsets 5 to 35 are levels 2 to 32, and the one
    // at 36 is refused. In the last case the resolution is complete, yet it is not used: a file
    // that breaks off gives the defaults throughout.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "unexpected end at offset 0"},
        {"\xEF\xBB\xBF{}", "unexpected character at offset 0"},
        {"[1, 2]", "not an object"},
        {"{\"vsync\": true} x", "trailing characters at offset 16"},
        {std::string("{\"vsync\":\0true}", 15), "unexpected character at offset 9"},
        {std::string(5000, '{'), "expected string at offset 1"},
        {"{\"a\":" + std::string(100, '['), "nested too deeply at offset 36"},
        {"{\"resolution\": \"1280x720\"", "expected '}' at offset 25"},
    };
    for (const auto& c : cases) {
        write(file(), c.text);
        EXPECT_EQ(SaveSystem::load_options(), Options::defaults());
        // The reason comes second to last and the copy notice last. Log and folder carry over
        // between passes, hence the counting from the end, and the ".bad" file of the pass before
        // is replaced.
        EXPECT_EQ(
            warnings().at(warnings().size() - 2),
            "Options: " + path() + " is not valid JSON (" + c.message + "), using the defaults");
        EXPECT_EQ(warnings().back(), "Save: kept the bad file as " + path() + ".bad");
        EXPECT_EQ(log("info").back(), "Options: wrote the defaults back to " + path());
        EXPECT_EQ(read(path() + ".bad"), c.text);
        EXPECT_EQ(read(file()), kDefaultText);
    }
}

TEST_F(OptionsFile, WithoutABadCopyTheFileIsNeverRewritten) {
    fs::create_directory(path() + ".bad");  // a folder in the way: the copy fails
    // One text needs a repair, the other is no JSON. Both would normally be rewritten, but here
    // that would destroy the sole original, so the text must survive the load.
    for (const std::string text : {"{\"vsync\": 3}", "not json"}) {
        write(file(), text);
        EXPECT_EQ(SaveSystem::load_options(), Options::defaults());
        EXPECT_EQ(warnings().back().rfind("Save: could not keep a copy as " + path() + ".bad: ", 0),
                  0u);
        EXPECT_EQ(read(file()), text);
    }
    for (const auto& line : log("info")) EXPECT_EQ(line.find("wrote"), std::string::npos) << line;
}

}  // namespace
