#include "tests/app/run_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceDir = fs::path(__FILE__).parent_path().parent_path().parent_path();

void write_script(const fs::path& file, const std::string& body) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n" << body;
    fs::permissions(file, fs::perms::owner_all);
}

// The play command in a scratch copy of the repository whose set-up and build steps do nothing
// and whose "game" only notes that it started; a stand-in ldd on the PATH says which libraries the
// system would find, as on a machine without the OpenAL runtime.
class PlayCommand : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tavolune_play_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scripts");
        fs::copy_file(kSourceDir / "scripts" / "play.sh", root / "scripts" / "play.sh");
        write_script(root / "scripts" / "setup.sh", "exit 0\n");
        write_script(root / "scripts" / "build.sh", "exit 0\n");
        write_script(root / "build" / "tavolune", "touch \"$(dirname \"$0\")/started\"\n");
    }
    void TearDown() override { fs::remove_all(root); }

    CommandResult play(const std::string& ldd_output) {
        write_script(root / "fakebin" / "ldd", "cat <<'END'\n" + ldd_output + "END\n");
        return run_command("env PATH=" + shell_quoted((root / "fakebin").string()) +
                           ":\"$PATH\" DISPLAY=:0 bash " +
                           shell_quoted((root / "scripts" / "play.sh").string()));
    }

    fs::path root;
};

TEST_F(PlayCommand, AMissingOpenAlRuntimeIsNamedWithHowToInstallIt) {
    const auto r = play(
        "\tlibsfml-audio.so.2.5 => /usr/lib/x86_64-linux-gnu/libsfml-audio.so.2.5 (0x1)\n"
        "\tlibopenal.so.1 => not found\n");
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_NE(r.output.find("the system lacks libopenal.so.1."), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("sudo apt-get install libopenal1"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(root / "build" / "started"));
}

TEST_F(PlayCommand, StartsTheGameWhenEveryLibraryIsFound) {
    const auto r = play(
        "\tlibopenal.so.1 => /usr/lib/x86_64-linux-gnu/libopenal.so.1 (0x1)\n"
        "\tlibc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x2)\n");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(fs::exists(root / "build" / "started"));
}

}  // namespace
