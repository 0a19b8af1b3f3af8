/*
 * Installs the built game with cmake into a scratch prefix and checks the result: the files and
 * the link, the menu entry, the manual page, the metainfo, and a start of the installed game. The
 * fixture makes a fresh install before a test body runs and deletes it afterwards, so the tests
 * share nothing but the file names. Text files are read whole and searched as plain strings, not
 * parsed. External tools and the game itself run through the shell, so paths are quoted before
 * they join a command.
 */
#include "engine/platform.h"
#include "tests/app/run_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an exception, so a missing file shows up
// as a failed check on its text.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The text between "<tag ...>" and "</tag>", or "" when there is none.
std::string element(const std::string& xml, const std::string& open, const std::string& tag) {
    // The opening text may stop before the tag's end, which lets further attributes follow. The
    // search for '>' begins at the tag's start, so a complete "<id>" works too: in "<id>abc</id>"
    // the content begins at index 4.
    const std::size_t start = xml.find(open);
    if (start == std::string::npos) return "";
    const std::size_t from = xml.find('>', start) + 1;
    const std::size_t to = xml.find("</" + tag + ">", from);
    return to == std::string::npos ? "" : xml.substr(from, to - from);
}

// The value of "Key=" in a desktop entry, or "" when there is none.
std::string entry_value(const std::string& entry, const std::string& key) {
    std::istringstream in(entry);
    for (std::string line; std::getline(in, line);) {
        // A match at position 0 only: "Icon=" inside another key or value does not count, and the
        // first matching line wins.
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "";
}

// The next two constants are built from this one when the program starts, so it has to stay above
// them.
const std::string kAppId = "org.tavolune.Tavolune";
const std::string kEntry = "share/applications/" + kAppId + ".desktop";
const std::string kMetainfo = "share/metainfo/" + kAppId + ".metainfo.xml";

// Installs the built game (the tests run in the build folder) into a scratch prefix whose name
// has a space, as a home folder may.
class Install : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists("tavolune") || !fs::exists("cmake_install.cmake")) {
            GTEST_SKIP() << "needs the built game: run from the build folder";
        }
        // The process id keeps test processes running side by side apart. Tests within one process
        // reuse the name, hence the removal before installing.
        prefix = fs::temp_directory_path() / ("tavolune install " + std::to_string(::getpid()));
        fs::remove_all(prefix);
        const auto r = run_command("cmake --install . --prefix " + shell_quoted(prefix.string()));
        // A fatal failure here keeps the test body from running on a partial install; TearDown
        // still runs.
        ASSERT_EQ(r.exit_code, 0) << r.output;
    }
    void TearDown() override {
        // The prefix is still empty when SetUp skipped before choosing it.
        if (!prefix.empty()) fs::remove_all(prefix);
    }

    fs::path prefix;
};

TEST_F(Install, PutsTheGameAndResTogetherWithALinkAMenuEntryAndAnIcon) {
    const fs::path app = prefix / "lib" / "tavolune";
    EXPECT_TRUE(fs::is_regular_file(app / "tavolune"));
    EXPECT_TRUE(fs::is_regular_file(app / "res" / "fonts" / "RobotoMono-Regular.ttf"));
    EXPECT_TRUE(fs::is_regular_file(app / "res" / "restaurants" / "campaign.json"));
    EXPECT_TRUE(fs::is_regular_file(app / "res" / "restaurants" / "tavolune" / "level.txt"));
    EXPECT_TRUE(fs::is_regular_file(app / "res" / "restaurants" / "tavolune" / "restaurant.json"));
    ASSERT_TRUE(fs::is_symlink(prefix / "bin" / "tavolune"));
    // The target is relative and is resolved from bin/, so it leads to lib/tavolune/tavolune
    // wherever the prefix lies.
    EXPECT_EQ(fs::read_symlink(prefix / "bin" / "tavolune"), "../lib/tavolune/tavolune");
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/128x128/apps/tavolune.png"));
    const std::string entry = read_file(prefix / kEntry);
    // The quotes are needed because the prefix has a space; without them the path would be split
    // into a program and an argument.
    EXPECT_TRUE(contains(entry, "Exec=\"" + (prefix / "bin" / "tavolune").string() + "\"\n"))
        << entry;
    EXPECT_TRUE(contains(entry, "Icon=tavolune\n")) << entry;
    // Without the validator the shell exits with 0, so the other checks of this test still count.
    const auto valid = run_command(
        "command -v desktop-file-validate >/dev/null || exit 0; "
        "desktop-file-validate " +
        shell_quoted((prefix / kEntry).string()));
    EXPECT_EQ(valid.exit_code, 0) << valid.output;
}

TEST_F(Install, AddsTheManualPageAndTheDocumentsAPackageCarries) {
    const fs::path page = prefix / "share/man/man6/tavolune.6.gz";
    ASSERT_TRUE(fs::is_regular_file(page));
    const auto unpacked = run_command("gzip -dc " + shell_quoted(page.string()));
    EXPECT_EQ(unpacked.exit_code, 0) << unpacked.output;
    EXPECT_EQ(unpacked.output.rfind(".TH TAVOLUNE 6 ", 0), 0u) << unpacked.output.substr(0, 80);
    for (const char* doc : {"copyright", "changelog.gz", "NEWS.md.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/doc/tavolune" / doc)) << doc;
    }
}

// A software centre finds the menu entry and the icon by the names the metainfo gives: a
// renamed entry or icon on one side only leaves the game listed without a way to start it.
TEST_F(Install, MetainfoNamesTheInstalledMenuEntryIconAndVersion) {
    const std::string xml = read_file(prefix / kMetainfo);
    ASSERT_FALSE(xml.empty()) << "no " << kMetainfo;
    EXPECT_EQ(element(xml, "<id>", "id"), kAppId);
    const std::string launchable = element(xml, "<launchable type=\"desktop-id\"", "launchable");
    // An empty name would leave the folder itself, which is not a regular file, so a missing
    // launchable fails here.
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications" / launchable)) << launchable;
    const std::string icon = element(xml, "<icon type=\"stock\"", "icon");
    EXPECT_EQ(icon, entry_value(read_file(prefix / kEntry), "Icon"));
    // Two missing icons would compare equal above; this line then looks for ".png" and fails.
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/128x128/apps" / (icon + ".png")));
    EXPECT_TRUE(contains(xml, "<release version=\"" + std::string(TAVOLUNE_VERSION) + "\"")) << xml;
    EXPECT_TRUE(contains(xml, "<binary>tavolune</binary>")) << xml;
}

TEST_F(Install, MetainfoIsValidAppStreamData) {
    if (run_command("command -v appstreamcli").exit_code != 0) {
        GTEST_SKIP() << "appstreamcli is not installed (scripts/setup.sh installs it)";
    }
    const auto valid = run_command("appstreamcli validate --no-net --explain " +
                                   shell_quoted((prefix / kMetainfo).string()));
    EXPECT_EQ(valid.exit_code, 0) << valid.output;
}

// Started through bin/ from another folder, as a menu or a shell would: the game must find "res"
// beside its real file, not beside the link.
TEST_F(Install, InstalledGameStartsThroughItsLinkFromAnotherFolder) {
    if (!platform::display_available()) GTEST_SKIP() << "no display";
    const fs::path elsewhere = prefix / "elsewhere";
    fs::create_directories(elsewhere);
    // The folder lies inside the prefix, so "../bin/tavolune" reaches the link and TearDown
    // removes what the game writes. The picture is due at 0.1, before the end at 0.2. The null
    // driver avoids the need for a sound device, and leak detection is off so that leak reports
    // cannot change the exit code.
    const auto r = run_command(
        "cd " + shell_quoted(elsewhere.string()) +
        " && ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 ../bin/tavolune --fixed-step 0.02 "
        "--quit-after 0.2 --shot 0.1 shot.png --save-dir saves");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const std::string log = read_file(prefix / "lib" / "tavolune" / "tavolune.log");
    EXPECT_TRUE(contains(log, "Resources: " + (prefix / "lib" / "tavolune" / "res").string()))
        << log;
    EXPECT_TRUE(contains(log, "Tavolune closed normally")) << log;
    EXPECT_TRUE(fs::exists(elsewhere / "shot.png"));
    EXPECT_TRUE(fs::is_directory(elsewhere / "saves"));
}

}  // namespace
