#include "game/command_line.h"

#include <gtest/gtest.h>

#include <SFML/Window/Keyboard.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Parsed {
    CommandLine cl;
    std::vector<std::string> warnings;
};

Parsed parse(std::vector<std::string> args, const std::filesystem::path& start_dir = {}) {
    args.insert(args.begin(), "tavolune");
    Parsed p;
    p.cl = read_command_line(
        args, [&](const std::string& w) { p.warnings.push_back(w); }, start_dir);
    return p;
}

TEST(CommandLine, NoArgumentsSchedulesNothing) {
    const auto p = parse({});
    EXPECT_FALSE(p.cl.play || p.cl.editor || p.cl.options || p.cl.debug || p.cl.test_invalid);
    EXPECT_TRUE(p.cl.shots.empty());
    EXPECT_TRUE(p.cl.keys.empty());
    EXPECT_EQ(p.cl.quit_after, -1.f);
    EXPECT_TRUE(p.cl.rules_preset.empty());
    EXPECT_FALSE(p.cl.has_seed);
}

TEST(CommandLine, SwitchWithoutEnoughValuesIsIgnored) {
    EXPECT_EQ(parse({"--quit-after"}).cl.quit_after, -1.f);
    EXPECT_TRUE(parse({"--shot", "2"}).cl.shots.empty());
    const auto two = parse({"--shot", "2", "a.png"});
    ASSERT_EQ(two.cl.shots.size(), 1u);
    EXPECT_EQ(two.cl.shots[0].at, 2.f);
    EXPECT_EQ(two.cl.shots[0].path, "a.png");
    EXPECT_TRUE(parse({"--rules"}).cl.rules_preset.empty());
}

TEST(CommandLine, ShotsAndKeysAddUpOthersOverwrite) {
    const auto p = parse({"--shot", "1", "a.png", "--quit-after", "3", "--shot", "2", "b.png",
                          "--quit-after", "4", "--keys", "1:E", "--keys", "2:Q"});
    EXPECT_EQ(p.cl.shots.size(), 2u);
    EXPECT_EQ(p.cl.keys.size(), 2u);
    EXPECT_EQ(p.cl.quit_after, 4.f);
}

TEST(CommandLine, NumbersReadTheirLongestValidPrefix) {
    struct Case {
        const char* text;
        int win_score;
    };
    for (const Case c :
         {Case{"0", 1}, Case{"-5", 1}, Case{"abc", 1}, Case{"250x", 250}, Case{"7000", 7000}}) {
        const auto p = parse({"--win-score", c.text});
        EXPECT_TRUE(p.cl.has_win_score);
        EXPECT_EQ(p.cl.win_score, c.win_score) << c.text;
    }
    EXPECT_EQ(parse({"--quit-after", "2.5s"}).cl.quit_after, 2.5f);
    EXPECT_EQ(parse({"--seed", "42abc"}).cl.seed, 42u);
    EXPECT_EQ(parse({"--seed", "x"}).cl.seed, 0u);
}

TEST(CommandLine, ModeSwitchesAreExactAndCaseSensitive) {
    const auto p = parse({"--PLAY", "--play-now", "--editor", "--options", "--debug"});
    EXPECT_FALSE(p.cl.play);
    EXPECT_TRUE(p.cl.editor);
    EXPECT_TRUE(p.cl.options);
    EXPECT_TRUE(p.cl.debug);
}

TEST(CommandLine, FirstSceneFollowsTheModeSwitchPrecedence) {
    struct Case {
        std::vector<std::string> args;
        FirstScene expected;
    };
    const Case cases[] = {
        {{}, FirstScene::Menu},
        {{"--options"}, FirstScene::Options},
        {{"--options", "--editor"}, FirstScene::Editor},
        {{"--editor", "--play"}, FirstScene::Service},
        {{"--options", "--play", "--editor"}, FirstScene::Service},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(first_scene(parse(c.args).cl), c.expected) << testing::PrintToString(c.args);
    }
}

TEST(CommandLine, KeysScriptReadsTimesShiftAndHolds) {
    const auto p = parse({"--keys", "1.5:E,2:shift+Tab~0.5"});
    ASSERT_EQ(p.cl.keys.size(), 2u);
    EXPECT_EQ(p.cl.keys[0].at, 1.5f);
    EXPECT_EQ(p.cl.keys[0].key, sf::Keyboard::E);
    EXPECT_FALSE(p.cl.keys[0].shift);
    EXPECT_EQ(p.cl.keys[0].hold, 0.f);
    EXPECT_EQ(p.cl.keys[1].at, 2.f);
    EXPECT_EQ(p.cl.keys[1].key, sf::Keyboard::Tab);
    EXPECT_TRUE(p.cl.keys[1].shift);
    EXPECT_EQ(p.cl.keys[1].hold, 0.5f);
    EXPECT_TRUE(p.warnings.empty());
}

TEST(CommandLine, UnreadableKeyEntriesAreDroppedWithAWarning) {
    const auto p = parse({"--keys", "3,1:Nope,,2:Space,4:~1"});
    ASSERT_EQ(p.cl.keys.size(), 1u);
    EXPECT_EQ(p.cl.keys[0].key, sf::Keyboard::Space);
    const std::vector<std::string> expected = {
        "--keys: cannot read '3'", "--keys: cannot read '1:Nope'", "--keys: cannot read ''",
        "--keys: cannot read '4:~1'"};
    EXPECT_EQ(p.warnings, expected);
}

TEST(CommandLine, FixedStepKeepsToAUsableFrameTime) {
    struct Case {
        const char* text;
        float step;
        bool warned;
    };
    // Below a millisecond, "--quit-after 5" would mean millions of frames: refused, real time.
    const Case cases[] = {{"0.02", 0.02f, false}, {"1", 0.05f, false},   {"0.001", 0.001f, false},
                          {"1e-6", 0.f, true},    {"0.0009", 0.f, true}, {"0", 0.f, true},
                          {"-1", 0.f, true},      {"nan", 0.f, true},    {"abc", 0.f, true}};
    for (const Case& c : cases) {
        const auto p = parse({"--fixed-step", c.text});
        EXPECT_EQ(p.cl.fixed_step, c.step) << c.text;
        EXPECT_EQ(p.warnings.size(), c.warned ? 1u : 0u) << c.text;
    }
    EXPECT_EQ(parse({"--fixed-step", "1e-6"}).warnings.at(0),
              "--fixed-step: '1e-6' is below 0.001 s, ignored");
    EXPECT_EQ(parse({"--fixed-step", "0.02", "--fixed-step", "0"}).cl.fixed_step, 0.02f);
}

TEST(CommandLine, EvaluateTakesACountOfAtLeastOne) {
    struct Case {
        const char* text;
        int count;
    };
    for (const Case c : {Case{"1", 1}, Case{"250", 250}, Case{"12runs", 12}, Case{"0", 0},
                         Case{"-3", 0}, Case{"many", 0}}) {
        const auto p = parse({"--evaluate", c.text});
        EXPECT_EQ(p.cl.evaluate, c.count) << c.text;
        EXPECT_EQ(p.warnings.size(), c.count == 0 ? 1u : 0u) << c.text;
    }
    EXPECT_EQ(parse({"--evaluate", "0"}).warnings.at(0),
              "--evaluate: '0' is not a count of 1 or more, ignored");
    EXPECT_EQ(parse({"--evaluate", "4", "--evaluate", "-1"}).cl.evaluate, 4);
    EXPECT_EQ(parse({}).cl.evaluate, 0);
    EXPECT_EQ(parse({"--evaluate"}).cl.evaluate, 0);
}

// The game moves into its own folder before reading the command line, so a relative path must
// already name the folder the command was typed in.
TEST(CommandLine, RelativePathsMeanTheFolderTheGameWasStartedFrom) {
    const std::filesystem::path start = "/home/player/work";
    const auto p = parse({"--shot", "1", "shot.png", "--save-dir", "mysaves", "--evaluate-out",
                          "out/eval.json", "--shot", "2", "/tmp/abs.png"},
                         start);
    ASSERT_EQ(p.cl.shots.size(), 2u);
    EXPECT_EQ(p.cl.shots[0].path, "/home/player/work/shot.png");
    EXPECT_EQ(p.cl.shots[1].path, "/tmp/abs.png");
    EXPECT_EQ(p.cl.save_dir, start / "mysaves");
    EXPECT_EQ(p.cl.evaluate_out, start / "out" / "eval.json");
}

TEST(CommandLine, PathsKeepTheirTextWithoutAStartFolderOrAValue) {
    const auto p = parse({"--save-dir", "caf\xc3\xa9", "--evaluate-out", "e.json"});
    EXPECT_EQ(p.cl.save_dir, std::filesystem::u8path("caf\xc3\xa9"));
    EXPECT_EQ(p.cl.evaluate_out, "e.json");
    // An empty --save-dir is no override, wherever the game was started.
    EXPECT_TRUE(parse({"--save-dir", ""}, "/home/player").cl.save_dir.empty());
    EXPECT_TRUE(parse({}, "/home/player").cl.evaluate_out.empty());
}

}  // namespace
