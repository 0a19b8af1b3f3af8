#include "game/command_line.h"

#include <gtest/gtest.h>

#include <SFML/Window/Keyboard.hpp>

#include <string>
#include <vector>

namespace {

struct Parsed {
    CommandLine cl;
    std::vector<std::string> warnings;
};

Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tavolune");
    Parsed p;
    p.cl = read_command_line(args, [&](const std::string& w) { p.warnings.push_back(w); });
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

TEST(CommandLine, FixedStepIsPositiveAndAtMostTheFrameClamp) {
    EXPECT_EQ(parse({"--fixed-step", "0.02"}).cl.fixed_step, 0.02f);
    EXPECT_EQ(parse({"--fixed-step", "1"}).cl.fixed_step, 0.05f);
    EXPECT_EQ(parse({"--fixed-step", "-1"}).cl.fixed_step, 0.f);
}

}  // namespace
