/*
 * Feeds argument lists to read_command_line and checks the fields, warnings and errors that come
 * back; no game is started. The tests go through parse, which returns the filled CommandLine
 * together with the warnings sent to its callback. The expectations tell three outcomes apart: a
 * value taken, a value dropped with a warning while the game may still start, and an error that
 * stops the run. Message texts are compared in full, so a new wording or limit in the parser has
 * to be followed here. Larger tests walk a table of cases and print the arguments on failure to
 * show which one broke.
 */
#include "game/command_line.h"

#include <gtest/gtest.h>

#include <SFML/Window/Keyboard.hpp>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Warnings reach the caller through a callback while errors are stored in the CommandLine, so a
// test for a silent outcome has to look at both places.
struct Parsed {
    CommandLine cl;
    std::vector<std::string> warnings;
};

// Takes the arguments by value because it adds to them; a case table passed in stays as written
// and can be printed afterwards. An empty start_dir leaves relative paths as typed.
Parsed parse(std::vector<std::string> args, const std::filesystem::path& start_dir = {}) {
    // The first argument is the program's name, as in argv, so the cases list just what follows
    // it.
    args.insert(args.begin(), "tavolune");
    Parsed p;
    // The callback captures p by reference and fills p.warnings during the call; p.cl is assigned
    // once the call has returned, so the two do not disturb each other.
    p.cl = read_command_line(
        args, [&](const std::string& w) { p.warnings.push_back(w); }, start_dir);
    return p;
}

TEST(CommandLine, NoArgumentsSchedulesNothing) {
    const auto p = parse({});
    EXPECT_FALSE(p.cl.play || p.cl.editor || p.cl.options || p.cl.debug || p.cl.test_invalid);
    EXPECT_TRUE(p.cl.shots.empty());
    EXPECT_TRUE(p.cl.keys.empty());
    // The switch refuses -1 as below 0 s, so this default cannot be mistaken for a time somebody
    // typed.
    EXPECT_EQ(p.cl.quit_after, -1.f);
    EXPECT_TRUE(p.cl.rules_preset.empty());
    // A seed of 0 is within the accepted range, so whether one was given needs a flag of its own.
    EXPECT_FALSE(p.cl.has_seed);
}

TEST(CommandLine, SwitchWithoutEnoughValuesIsIgnored) {
    EXPECT_EQ(parse({"--quit-after"}).cl.quit_after, -1.f);
    // The switch needs a time and a path; with just the time, no half-filled shot may be stored.
    EXPECT_TRUE(parse({"--shot", "2"}).cl.shots.empty());
    const auto two = parse({"--shot", "2", "a.png"});
    // An ASSERT, so that a missing shot ends the test here instead of reading past the end of the
    // vector below.
    ASSERT_EQ(two.cl.shots.size(), 1u);
    EXPECT_EQ(two.cl.shots[0].at, 2.f);
    EXPECT_EQ(two.cl.shots[0].path, "a.png");
    EXPECT_TRUE(parse({"--rules"}).cl.rules_preset.empty());
}

// Repeating a switch means one of two things: shots and key scripts are lists that grow, while a
// single value such as the quit time is replaced, so 3 followed by 4 leaves 4.
TEST(CommandLine, ShotsAndKeysAddUpOthersOverwrite) {
    const auto p = parse({"--shot", "1", "a.png", "--quit-after", "3", "--shot", "2", "b.png",
                          "--quit-after", "4", "--keys", "1:E", "--keys", "2:Q"});
    EXPECT_EQ(p.cl.shots.size(), 2u);
    EXPECT_EQ(p.cl.keys.size(), 2u);
    EXPECT_EQ(p.cl.quit_after, 4.f);
}

// A number with anything after it, out of its range or not finite is refused with a warning
// that says what is wrong, and the switch keeps its earlier value (or the default).
TEST(CommandLine, NumbersAreReadWholeAndInRange) {
    struct Case {
        std::vector<std::string> args;
        const char* warning;  // "" when the value is taken
    };
    // The cases sit on both sides of the limits. 4294967295 is the largest 32-bit unsigned value,
    // so 4294967296 is the first seed refused. 3000000000 does not fit a 32-bit int and must be
    // reported as out of range, not wrapped to some other number. 1e40 fits a double and is
    // measured against the limit, whereas 1e400 overflows a double and gets a message of its own.
    const Case cases[] = {
        {{"--win-score", "7000"}, ""},
        {{"--win-score", "0"},
         "--win-score: '0' is out of range (a whole number from 1 to 1000000000), ignored"},
        {{"--win-score", "-5"},
         "--win-score: '-5' is out of range (a whole number from 1 to 1000000000), ignored"},
        {{"--win-score", "3000000000"},
         "--win-score: '3000000000' is out of range (a whole number from 1 to 1000000000), "
         "ignored"},
        {{"--win-score", "250x"},
         "--win-score: '250x' is not a whole number (a whole number from 1 to 1000000000), "
         "ignored"},
        {{"--seed", "42abc"},
         "--seed: '42abc' is not a whole number (a whole number from 0 to 4294967295), ignored"},
        {{"--seed", "-1"},
         "--seed: '-1' is out of range (a whole number from 0 to 4294967295), ignored"},
        {{"--seed", "4294967296"},
         "--seed: '4294967296' is out of range (a whole number from 0 to 4294967295), ignored"},
        {{"--quit-after", "-1"}, "--quit-after: '-1' is below 0 s, ignored"},
        {{"--quit-after", "nan"}, "--quit-after: 'nan' is not a number, ignored"},
        {{"--quit-after", "inf"}, "--quit-after: 'inf' is not a number, ignored"},
        {{"--quit-after", "1e40"}, "--quit-after: '1e40' is above 1e+06 s, ignored"},
        {{"--quit-after", "1e400"}, "--quit-after: '1e400' is too large, ignored"},
        {{"--quit-after", "2.5s"}, "--quit-after: '2.5s' is not a number, ignored"},
        {{"--shot", "abc", "a.png"}, "--shot: 'abc' is not a number, ignored"},
    };
    for (const Case& c : cases) {
        const auto p = parse(c.args);
        const std::string label = testing::PrintToString(c.args);
        // Looks at the first character because comparing the pointer with "" would compare
        // addresses, not text.
        if (*c.warning == '\0') {
            EXPECT_TRUE(p.warnings.empty()) << label;
        } else {
            // Comparing the whole vector also proves that there is exactly one warning, not a
            // second one about the same value.
            EXPECT_EQ(p.warnings, std::vector<std::string>{c.warning}) << label;
        }
    }
    EXPECT_EQ(parse({"--win-score", "7000"}).cl.win_score, 7000);
    // The flag matters as much as the number: a refused score must not look like a fixed one.
    EXPECT_FALSE(parse({"--win-score", "3000000000"}).cl.has_win_score);
    // The refused 0 leaves the earlier 400 in force, so a bad repeat does not put the default
    // back.
    EXPECT_EQ(parse({"--win-score", "400", "--win-score", "0"}).cl.win_score, 400);
    EXPECT_FALSE(parse({"--seed", "-1"}).cl.has_seed);
    // The top of the range needs an unsigned field; a signed 32-bit one could not hold it.
    EXPECT_EQ(parse({"--seed", "4294967295"}).cl.seed, 4294967295u);
    EXPECT_EQ(parse({"--quit-after", "1e40"}).cl.quit_after, -1.f);
    // 2.5 has an exact binary form, so comparing the floats for equality is sound here.
    EXPECT_EQ(parse({"--quit-after", "2.5"}).cl.quit_after, 2.5f);
    EXPECT_TRUE(parse({"--shot", "abc", "a.png"}).cl.shots.empty());
}

// A value switch followed by another switch has lost its value: the warning says so and the
// following switch still counts.
TEST(CommandLine, AValueThatIsASwitchIsAMissingValue) {
    // Three switches lose their value in one line. --shot already has its time and lacks the path,
    // which shows that the check covers a second value as well as the first.
    const auto p = parse({"--shot", "1", "--play", "--save-dir", "--debug", "--seed", "--editor"});
    EXPECT_TRUE(p.cl.shots.empty());
    EXPECT_TRUE(p.cl.play);
    EXPECT_TRUE(p.cl.debug);
    EXPECT_TRUE(p.cl.editor);
    EXPECT_TRUE(p.cl.save_dir.empty());
    const std::vector<std::string> expected = {
        "--shot: missing value before '--play', ignored (--help lists the switches)",
        "--save-dir: missing value before '--debug', ignored (--help lists the switches)",
        "--seed: missing value before '--editor', ignored (--help lists the switches)"};
    // The warnings come in the order of the arguments, so the list is compared as it stands.
    EXPECT_EQ(p.warnings, expected);
    EXPECT_TRUE(p.cl.errors.empty());
    // A negative number is a value, not a switch.
    EXPECT_FALSE(parse({"--seed", "-1"}).cl.play);
}

// --play-now begins with a real switch and --PLAY differs in case; neither may start a service,
// while the exact names after them still count.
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
    // The order of typing does not matter: a service beats the editor, the editor beats the
    // options, and the menu is left when none is asked for. In the last case --play stands in the
    // middle and still wins.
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
    // Entries are split at commas. Each has a time, a colon and a key name; "shift+" before the
    // name and "~" with a hold time after it may be left out. So 2:shift+Tab~0.5 is Tab with shift
    // at 2 s, held for 0.5 s.
    const auto p = parse({"--keys", "1.5:E,2:shift+Tab~0.5"});
    ASSERT_EQ(p.cl.keys.size(), 2u);
    EXPECT_EQ(p.cl.keys[0].at, 1.5f);
    EXPECT_EQ(p.cl.keys[0].key, sf::Keyboard::E);
    EXPECT_FALSE(p.cl.keys[0].shift);
    // A hold that is not given reads as 0.
    EXPECT_EQ(p.cl.keys[0].hold, 0.f);
    EXPECT_EQ(p.cl.keys[1].at, 2.f);
    EXPECT_EQ(p.cl.keys[1].key, sf::Keyboard::Tab);
    EXPECT_TRUE(p.cl.keys[1].shift);
    EXPECT_EQ(p.cl.keys[1].hold, 0.5f);
    EXPECT_TRUE(p.warnings.empty());
}

TEST(CommandLine, UnreadableKeyEntriesAreDroppedWithAWarning) {
    // Each bad entry fails in its own way: no colon, an unknown key name, nothing between two
    // commas, and a hold without a key. 2:Space stands among them to show that one bad entry does
    // not take the rest of the script with it.
    const auto p = parse({"--keys", "3,1:Nope,,2:Space,4:~1"});
    ASSERT_EQ(p.cl.keys.size(), 1u);
    EXPECT_EQ(p.cl.keys[0].key, sf::Keyboard::Space);
    const std::vector<std::string> expected = {
        "--keys: cannot read '3'", "--keys: cannot read '1:Nope'", "--keys: cannot read ''",
        "--keys: cannot read '4:~1'"};
    // The empty entry is reported too, so a doubled comma does not pass unnoticed.
    EXPECT_EQ(p.warnings, expected);
}

// A key time or hold that is no usable number drops the entry, and the warning says why.
TEST(CommandLine, KeyTimesAreReadWhole) {
    // The bad number is a time in three entries and a hold in one. 1:E~nan is dropped whole, not
    // kept with a hold of 0, and the sound entry comes last to show that reading goes on after
    // four failures.
    const auto p = parse({"--keys", "x:E,-1:E,1:E~nan,2.5s:E,3:E~0.25"});
    ASSERT_EQ(p.cl.keys.size(), 1u);
    EXPECT_EQ(p.cl.keys[0].at, 3.f);
    EXPECT_EQ(p.cl.keys[0].hold, 0.25f);
    const std::vector<std::string> expected = {
        "--keys: cannot read 'x:E': 'x' is not a number",
        "--keys: cannot read '-1:E': '-1' is below 0 s",
        "--keys: cannot read '1:E~nan': 'nan' is not a number",
        "--keys: cannot read '2.5s:E': '2.5s' is not a number"};
    EXPECT_EQ(p.warnings, expected);
}

// The two limits are treated differently. Above 0.05 s the step is cut to 0.05 and the run keeps a
// fixed step; below 0.001 s the value is refused and the step stays 0. Both limits themselves are
// accepted.
TEST(CommandLine, FixedStepKeepsToAUsableFrameTime) {
    struct Case {
        const char* text;
        float step;
        const char* warning;  // "" when taken as typed
    };
    // Below a millisecond, "--quit-after 5" would mean millions of frames: refused, real time.
    const Case cases[] = {
        {"0.02", 0.02f, ""},
        {"0.001", 0.001f, ""},
        {"1/60", 1.f / 60.f, ""},
        {"1/20", 0.05f, ""},
        {"1", 0.05f, "--fixed-step: '1' is above 0.05 s, the longest frame; using 0.05 s"},
        {"1e9", 0.05f, "--fixed-step: '1e9' is above 0.05 s, the longest frame; using 0.05 s"},
        {"1e-6", 0.f, "--fixed-step: '1e-6' is below 0.001 s, ignored"},
        {"0", 0.f, "--fixed-step: '0' is below 0.001 s, ignored"},
        {"-1", 0.f, "--fixed-step: '-1' is below 0.001 s, ignored"},
        {"nan", 0.f,
         "--fixed-step: 'nan' is not a number (seconds, such as 0.02 or 1/60), ignored"},
        {"abc", 0.f,
         "--fixed-step: 'abc' is not a number (seconds, such as 0.02 or 1/60), ignored"},
        {"1/0", 0.f,
         "--fixed-step: '1/0' divides by zero (seconds, such as 0.02 or 1/60), ignored"},
        {"1/x", 0.f,
         "--fixed-step: '1/x' is not a number or a fraction (seconds, such as 0.02 or 1/60), "
         "ignored"},
    };
    for (const Case& c : cases) {
        const auto p = parse({"--fixed-step", c.text});
        // An exact comparison, so a fraction has to come out as the same float as 1.f / 60.f, not
        // merely close to it.
        EXPECT_EQ(p.cl.fixed_step, c.step) << c.text;
        if (*c.warning == '\0') {
            EXPECT_TRUE(p.warnings.empty()) << c.text;
        } else {
            EXPECT_EQ(p.warnings, std::vector<std::string>{c.warning}) << c.text;
        }
    }
    // A refused repeat keeps the earlier step, as with the other number switches.
    EXPECT_EQ(parse({"--fixed-step", "0.02", "--fixed-step", "0"}).cl.fixed_step, 0.02f);
    // The step as typed travels with it, so results can name it.
    EXPECT_EQ(parse({"--fixed-step", "1/60"}).cl.fixed_step_text, "1/60");
    // When the step is cut to the limit its text changes with it; keeping "1e9" would name a step
    // the run did not use.
    EXPECT_EQ(parse({"--fixed-step", "1e9"}).cl.fixed_step_text, "0.05");
}

// Unseen frames match the window's only when every frame lasts the same, so a fast-forward
// without a fixed step stops the run; the lab's trial size is a count like --evaluate's.
TEST(CommandLine, TestRunsFastForwardPaceTheClockAndSizeTheLab) {
    struct Case {
        std::vector<std::string> args;
        float fast_forward;
        int lab_services;
        const char* error;  // "" when taken
    };
    // The first two cases swap the switches, so the check for a fixed step has to wait until the
    // arguments have been read. In the fourth, --fixed-step 0 is refused and leaves no step, so
    // --fast-forward fails although both switches were typed; its own value of 3 is kept all the
    // same.
    const Case cases[] = {
        {{"--fixed-step", "0.05", "--fast-forward", "120"}, 120.f, 0, ""},
        {{"--fast-forward", "120", "--fixed-step", "1/60"}, 120.f, 0, ""},
        {{"--fast-forward", "120"}, 120.f, 0, "--fast-forward works only with --fixed-step"},
        {{"--fixed-step", "0", "--fast-forward", "3"},
         3.f,
         0,
         "--fast-forward works only with --fixed-step"},
        {{"--fixed-step", "0.05", "--fast-forward"}, 0.f, 0, "--fast-forward: missing value"},
        {{"--test-lab-services", "8"}, 0.f, 8, ""},
        {{"--test-lab-services", "0"},
         0.f,
         0,
         "--test-lab-services: '0' is out of range (a whole number from 1 to 1000000)"},
    };
    for (const Case& c : cases) {
        const auto p = parse(c.args);
        const std::string label = testing::PrintToString(c.args);
        EXPECT_EQ(p.cl.fast_forward, c.fast_forward) << label;
        EXPECT_EQ(p.cl.test_lab_services, c.lab_services) << label;
        if (*c.error == '\0') {
            EXPECT_TRUE(p.cl.errors.empty()) << label << testing::PrintToString(p.cl.errors);
        } else {
            // Only the errors are compared here: a refused step such as 0 is a matter for the
            // warnings.
            EXPECT_EQ(p.cl.errors, std::vector<std::string>{c.error}) << label;
        }
    }
    // A time that cannot be read is dropped with a warning, like --quit-after's.
    const auto unreadable = parse({"--fixed-step", "0.05", "--fast-forward", "soon"});
    // The time falls back to 0, the same value as when the switch is absent.
    EXPECT_EQ(unreadable.cl.fast_forward, 0.f);
    EXPECT_EQ(unreadable.warnings.size(), 1u);
    EXPECT_FALSE(parse({}).cl.test_wall_paced);
    EXPECT_TRUE(parse({"--test-wall-paced"}).cl.test_wall_paced);
}

// A count that cannot be used is a usage error: the run stops instead of opening the game.
TEST(CommandLine, EvaluateAndJobsTakeACountOrStopTheRun) {
    struct Case {
        std::vector<std::string> args;
        int evaluate;
        int jobs;
        const char* error;  // "" when taken
    };
    // An error does not wipe out the rest of the line: --evaluate without its count still lets
    // --jobs read 2, and a refused --jobs leaves the 5 of --evaluate in place. 2147483648 is one
    // more than a 32-bit int holds and the twenty-digit count is too large even for 64 bits; both
    // must be called out of range, not wrapped or taken for text.
    const Case cases[] = {
        {{"--evaluate", "250"}, 250, 0, ""},
        {{"--evaluate", "1000000", "--jobs", "2"}, 1000000, 2, ""},
        {{"--evaluate", "0"},
         0,
         0,
         "--evaluate: '0' is out of range (a whole number from 1 to 1000000)"},
        {{"--evaluate", "-1"},
         0,
         0,
         "--evaluate: '-1' is out of range (a whole number from 1 to 1000000)"},
        {{"--evaluate", "abc"},
         0,
         0,
         "--evaluate: 'abc' is not a whole number (a whole number from 1 to 1000000)"},
        {{"--evaluate", "12runs"},
         0,
         0,
         "--evaluate: '12runs' is not a whole number (a whole number from 1 to 1000000)"},
        {{"--evaluate", "2147483648"},
         0,
         0,
         "--evaluate: '2147483648' is out of range (a whole number from 1 to 1000000)"},
        {{"--evaluate", "99999999999999999999"},
         0,
         0,
         "--evaluate: '99999999999999999999' is out of range (a whole number from 1 to 1000000)"},
        {{"--evaluate"}, 0, 0, "--evaluate: missing value"},
        {{"--evaluate", "--jobs", "2"}, 0, 2, "--evaluate: missing value before '--jobs'"},
        {{"--evaluate", "5", "--jobs", "0"},
         5,
         0,
         "--jobs: '0' is out of range (a whole number from 1 to 256)"},
        {{"--rules-file"}, 0, 0, "--rules-file: missing value"},
        {{"--evaluate-out", "--play"}, 0, 0, "--evaluate-out: missing value before '--play'"},
    };
    for (const Case& c : cases) {
        const auto p = parse(c.args);
        const std::string label = testing::PrintToString(c.args);
        EXPECT_EQ(p.cl.evaluate, c.evaluate) << label;
        // 0 lies outside the accepted 1 to 256, so it can stand for a number of jobs that was not
        // given.
        EXPECT_EQ(p.cl.jobs, c.jobs) << label;
        if (*c.error == '\0') {
            EXPECT_TRUE(p.cl.errors.empty()) << label;
        } else {
            EXPECT_EQ(p.cl.errors, std::vector<std::string>{c.error}) << label;
        }
        // A bad count is reported once, as an error; a warning beside it would say the same thing
        // twice.
        EXPECT_TRUE(p.warnings.empty()) << label;
    }
    EXPECT_EQ(parse({}).cl.evaluate, 0);
}

// An empty value ("$OUT" with OUT unset) is no value: a switch that the run cannot do without
// stops it, any other is ignored with a warning in the game and stops a scripted run. Taken as
// given, "" would mean the saved rules for --rules-file and no file at all for the outputs.
TEST(CommandLine, AnEmptyValueIsRefusedForEverySwitch) {
    // The field required tells which list the message belongs in when the game is opened: the
    // errors if set, the warnings if not.
    const struct {
        std::vector<std::string> args;
        bool required;
    } cases[] = {
        {{"--shot", "", "a.png"}, false},
        {{"--shot", "1", ""}, false},
        {{"--seed", ""}, false},
        {{"--quit-after", ""}, false},
        {{"--rules", ""}, false},
        {{"--win-score", ""}, false},
        {{"--save-dir", ""}, false},
        {{"--keys", ""}, false},
        {{"--fixed-step", ""}, false},
        {{"--evaluate", ""}, true},
        {{"--jobs", ""}, true},
        {{"--evaluate-out", ""}, true},
        {{"--coach-budget", ""}, true},
        {{"--coach-out", ""}, true},
        {{"--rules-file", ""}, true},
        {{"--replay", ""}, true},
        {{"--verify-replay", ""}, true},
        {{"--restaurant", ""}, true},
        {{"--test-worker-abort", ""}, false},
        {{"--test-worker-stop", ""}, false},
        {{"--test-worker-silence", ""}, false},
    };
    for (const auto& c : cases) {
        const std::string label = testing::PrintToString(c.args);
        // The switch comes first in each case, so its name can be taken from there to build the
        // expected text.
        const std::string text = c.args[0] + ": empty value";
        // A start folder is passed on purpose: joining an empty path to it would give a path that
        // is not empty, which the last check of the loop would catch.
        const auto game = parse(c.args, "/home/player");
        if (c.required) {
            EXPECT_EQ(game.cl.errors, std::vector<std::string>{text}) << label;
            EXPECT_TRUE(game.warnings.empty()) << label;
        } else {
            EXPECT_TRUE(game.cl.errors.empty()) << label;
            EXPECT_EQ(game.warnings,
                      std::vector<std::string>{text + ", ignored (--help lists the switches)"})
                << label;
        }
        // The same arguments again behind --coach, which makes the run a scripted one, so that
        // even the optional switches have to give an error.
        std::vector<std::string> scripted = {"--coach"};
        scripted.insert(scripted.end(), c.args.begin(), c.args.end());
        const auto run = parse(scripted, "/home/player");
        // front() on an empty vector is undefined, so the test has to stop here if there is no
        // error.
        ASSERT_FALSE(run.cl.errors.empty()) << label;
        // Just the first error is compared, because a switch put beside --coach may bring further
        // complaints. The pointer to --help is added for the optional switches and left out for
        // the required ones.
        EXPECT_EQ(run.cl.errors.front(), c.required ? text : text + " (--help lists the switches)")
            << label;
        // Nothing of the empty value is kept: no folder, file or preset stands in for it.
        EXPECT_TRUE(game.cl.save_dir.empty() && game.cl.rules_file.empty() &&
                    game.cl.evaluate_out.empty() && game.cl.coach_out.empty() &&
                    game.cl.rules_preset.empty() && game.cl.shots.empty())
            << label;
    }
}

// A typo must not pass in silence: the game names what it ignored and where the switches are
// listed, and still starts.
TEST(CommandLine, IgnoredArgumentsAreNamedWithAPointerToHelp) {
    // A number can be a stray argument as well: --seed takes one value, so in "--seed 3 4" the 4
    // belongs to nothing. A single dash marks an unknown switch, while a bare word such as play is
    // stray.
    const struct {
        std::vector<std::string> args;
        const char* warning;
    } cases[] = {
        {{"--bogus"}, "unknown switch '--bogus', ignored (--help lists the switches)"},
        {{"-x", "--play"}, "unknown switch '-x', ignored (--help lists the switches)"},
        {{"play"}, "stray argument 'play', ignored (--help lists the switches)"},
        {{"--seed", "3", "4"}, "stray argument '4', ignored (--help lists the switches)"},
        {{"--quit-after"}, "--quit-after: missing value, ignored (--help lists the switches)"},
        {{"--rules", "good", "--rule", "bad"},
         "unknown switch '--rule', ignored (--help lists the switches)"},
    };
    for (const auto& c : cases) {
        const auto p = parse(c.args);
        const std::string label = testing::PrintToString(c.args);
        EXPECT_TRUE(p.cl.errors.empty()) << label;
        ASSERT_FALSE(p.warnings.empty()) << label;
        // Only the first warning has to match, which leaves room for another about the word after
        // an unknown switch, such as "bad" in the last case.
        EXPECT_EQ(p.warnings.front(), c.warning) << label;
    }
    // An unknown preset is the game's to warn about once, when it puts the defaults in force.
    const auto preset = parse({"--rules", "nosuch"});
    EXPECT_TRUE(preset.warnings.empty());
    EXPECT_TRUE(preset.cl.errors.empty());
}

// In a scripted run what would be ignored changes the result: the run stops before any work.
TEST(CommandLine, InScriptedRunsWhatWouldBeIgnoredIsAUsageError) {
    // Mistakes the game would warn about appear here as errors. Where two modes clash, the message
    // names them in the order typed. The preset names are case-sensitive, so Good is refused
    // although good exists, and here the parser checks them itself instead of leaving that to the
    // game. --coach-out and --coach-budget are refused beside --evaluate, which would have no use
    // for them.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--evaluate", "3", "--rule", "good"},
         "unknown switch '--rule' (--help lists the switches)"},
        {{"--verify-replay", "a.json", "b.json"},
         "stray argument 'b.json' (--help lists the switches)"},
        {{"--evaluate", "3", "--seed"}, "--seed: missing value (--help lists the switches)"},
        {{"--evaluate", "2", "--verify-replay", "X"},
         "--evaluate and --verify-replay ask for two modes at once; give one (--help lists them)"},
        {{"--play", "--evaluate", "2"},
         "--play and --evaluate ask for two modes at once; give one (--help lists them)"},
        {{"--replay", "a", "--verify-replay", "b"},
         "--replay and --verify-replay ask for two modes at once; give one (--help lists them)"},
        {{"--evaluate", "3", "--rules", "nosuch"},
         "Unknown rule set 'nosuch' (--rules takes default, good, bad, helpers, defhelp, long)"},
        {{"--verify-replay", "a", "--rules", "Good"},
         "Unknown rule set 'Good' (--rules takes default, good, bad, helpers, defhelp, long)"},
        {{"--coach", "--evaluate", "2"},
         "--coach and --evaluate ask for two modes at once; give one (--help lists them)"},
        {{"--coach", "--coach-budget", "1"},
         "--coach-budget: '1' is out of range (a whole number from 68 to 1000000); the coach "
         "needs at least 68 services to compare rule sets"},
        {{"--coach", "--coach-out"}, "--coach-out: missing value"},
        {{"--evaluate", "1", "--coach-out", "x.json"}, "--coach-out works only with --coach"},
        {{"--evaluate", "1", "--coach-budget", "100"},
         "--coach-budget works only with --coach or in the game (the rule editor's Coach)"},
        {{"--coach", "--rules", "nosuch"},
         "Unknown rule set 'nosuch' (--rules takes default, good, bad, helpers, defhelp, long)"},
        {{"--restaurants", "--play"},
         "--restaurants and --play ask for two modes at once; give one (--help lists them)"},
        {{"--evaluate", "2", "--restaurants"},
         "--evaluate and --restaurants ask for two modes at once; give one (--help lists them)"},
        {{"--restaurants", "cafe"}, "stray argument 'cafe' (--help lists the switches)"},
        {{"--evaluate", "2", "--restaurant"}, "--restaurant: missing value"},
        {{"--evaluate", "2", "--restaurant", "--seed", "1"},
         "--restaurant: missing value before '--seed'"},
    };
    for (const auto& c : cases) {
        const auto p = parse(c.args);
        const std::string label = testing::PrintToString(c.args);
        // Checked first because the strict treatment depends on it: if a mode were no longer
        // counted as scripted, this line would say so before the messages differ.
        EXPECT_TRUE(is_scripted(p.cl)) << label;
        ASSERT_FALSE(p.cl.errors.empty()) << label;
        EXPECT_EQ(p.cl.errors.front(), c.error) << label;
        // What became an error must not be repeated as a warning.
        EXPECT_TRUE(p.warnings.empty()) << label;
    }
    // The counterpart to the table: a well-formed scripted run with a known preset and a seed
    // gives no error, so the strict checks do not refuse everything.
    EXPECT_TRUE(parse({"--evaluate", "3", "--rules", "good", "--seed", "4"}).cl.errors.empty());
    // The game's own scenes may still come together, the first in precedence winning.
    EXPECT_TRUE(parse({"--play", "--editor", "--options"}).cl.errors.empty());
    // Watching a recording passes over a start screen: said, not dropped.
    EXPECT_EQ(parse({"--replay", "a", "--play"}).cl.errors,
              std::vector<std::string>{
                  "--replay and --play ask for two modes at once; give one (--help lists them)"});
}

TEST(CommandLine, HelpListsEverySwitchOnALineOfItsOwn) {
    EXPECT_TRUE(parse({"--help"}).cl.help);
    EXPECT_TRUE(parse({"-h"}).cl.help);
    EXPECT_TRUE(parse({"--version"}).cl.version);
    // Both requests may stand together without a complaint.
    EXPECT_TRUE(parse({"--help", "--version"}).warnings.empty());
    // The list is kept by hand, so a new switch must be added here as well; the test cannot notice
    // one that is missing from both this list and the help.
    const char* switches[] = {"--play",
                              "--editor",
                              "--options",
                              "--replay",
                              "--restaurant",
                              "--restaurants",
                              "--rules",
                              "--rules-file",
                              "--seed",
                              "--win-score",
                              "--save-dir",
                              "--debug",
                              "--evaluate",
                              "--jobs",
                              "--evaluate-out",
                              "--coach",
                              "--coach-budget",
                              "--coach-out",
                              "--verify-replay",
                              "--quit-after",
                              "--shot",
                              "--keys",
                              "--fixed-step",
                              "--fast-forward",
                              "--test-invalid-rule",
                              "--test-wall-paced",
                              "--test-lab-services",
                              "--test-worker-abort",
                              "--test-worker-stop",
                              "--test-worker-silence",
                              "--help",
                              "--version"};
    // The added newline gives the first line the same start as the others, so the search backwards
    // finds one before any match.
    const std::string help = "\n" + help_text();
    for (const char* name : switches) {
        std::size_t lines = 0;
        // Looks at each place where the name occurs, moving on by one character after a match,
        // since a switch may also be mentioned in the description of another.
        for (std::size_t at = 0; (at = help.find(name, at)) != std::string::npos; ++at) {
            const std::size_t line = help.rfind('\n', at) + 1;
            const std::string before = help.substr(line, at - line);
            // If the name ends the text this reads the closing '\0', which std::string allows at
            // that index; it then does not count as an entry.
            const char after = help[at + std::strlen(name)];
            // An entry may have nothing before it but spaces or a short form, so "-h, --help"
            // counts and a mention within a sentence does not. The character after the name keeps
            // --rules from being found in --rules-file, or --evaluate in --evaluate-out.
            if (before.find_first_not_of(" -h,") == std::string::npos &&
                (after == ' ' || after == '\n'))
                ++lines;
        }
        // Exactly one: 0 means the switch is not listed, 2 that it is listed twice.
        EXPECT_EQ(lines, 1u) << name;
    }
    EXPECT_EQ(version_text(), "Tavolune 1.0");
}

// The id is checked against the installed restaurants only once the game has found them; here it
// is kept as typed, with every mode that plays a service, and the list is a mode of its own.
TEST(CommandLine, TheRestaurantIsKeptAsTypedForEveryModeThatPlays) {
    // The empty entry is the plain game without a mode switch, which must keep the id as well.
    const std::vector<std::vector<std::string>> modes = {
        {"--play"},  {"--editor"},           {"--evaluate", "3"},
        {"--coach"}, {"--replay", "a.json"}, {"--verify-replay", "a.json"},
        {}};
    // Copies each entry, since the switch is added to it and the table is const.
    for (std::vector<std::string> args : modes) {
        args.insert(args.end(), {"--restaurant", "late-shift"});
        const auto p = parse(args);
        const std::string label = testing::PrintToString(args);
        EXPECT_EQ(p.cl.restaurant, "late-shift") << label;
        EXPECT_TRUE(p.cl.errors.empty()) << label;
        // No warning may appear either: whether late-shift exists is not for the parser to say.
        EXPECT_TRUE(p.warnings.empty()) << label;
    }
    EXPECT_TRUE(parse({}).cl.restaurant.empty());
    const auto list = parse({"--restaurants", "--save-dir", "s"});
    EXPECT_TRUE(list.cl.restaurants);
    // Listing the restaurants counts as scripted, so the strict rules for stray arguments and
    // clashing modes hold for it too.
    EXPECT_TRUE(is_scripted(list.cl));
    EXPECT_TRUE(list.cl.errors.empty());
    // Missing in the game too: playing another restaurant than asked is no slip to pass over.
    EXPECT_EQ(parse({"--play", "--restaurant"}).cl.errors,
              std::vector<std::string>{"--restaurant: missing value"});
}

// The game moves into its own folder before reading the command line, so a relative path must
// already name the folder the command was typed in.
TEST(CommandLine, RelativePathsMeanTheFolderTheGameWasStartedFrom) {
    const std::filesystem::path start = "/home/player/work";
    // Covers a path in each of several switches, with a bare name, a subfolder and an absolute
    // path among them, so a switch that skips the conversion is caught.
    const auto p = parse({"--shot", "1", "shot.png", "--save-dir", "mysaves", "--evaluate-out",
                          "out/eval.json", "--shot", "2", "/tmp/abs.png", "--rules-file", "r.json"},
                         start);
    ASSERT_EQ(p.cl.shots.size(), 2u);
    EXPECT_EQ(p.cl.shots[0].path, "/home/player/work/shot.png");
    // An absolute path is left alone; putting the start folder in front would point to a different
    // file.
    EXPECT_EQ(p.cl.shots[1].path, "/tmp/abs.png");
    EXPECT_EQ(p.cl.save_dir, start / "mysaves");
    // The subfolder typed with the name is kept below the start folder.
    EXPECT_EQ(p.cl.evaluate_out, start / "out" / "eval.json");
    EXPECT_EQ(p.cl.rules_file, start / "r.json");
}

// The coach's switches are given together with a preset and a job count, to show that none of them
// clashes with the mode.
TEST(CommandLine, TheCoachReadsItsBudgetAndWhereItsProposalGoes) {
    const auto p = parse({"--coach", "--rules", "good", "--coach-budget", "300", "--coach-out",
                          "better.json", "--jobs", "2"},
                         "/home/player");
    EXPECT_TRUE(p.cl.errors.empty());
    EXPECT_TRUE(is_scripted(p.cl));
    EXPECT_TRUE(p.cl.coach);
    EXPECT_EQ(p.cl.coach_budget, 300);
    // The proposal's path is taken from the start folder like the other output paths.
    EXPECT_EQ(p.cl.coach_out, std::filesystem::path("/home/player/better.json"));
    // Without the switch the budget stays 0, which lies below the accepted minimum of 68 and so
    // can be told from a budget that was typed.
    EXPECT_EQ(parse({"--coach"}).cl.coach_budget, 0);
}

TEST(CommandLine, PathsKeepTheirTextWithoutAStartFolderOrAValue) {
    // The two escaped bytes are one accented letter in UTF-8. No start folder is passed, so the
    // paths must come out relative and with their text unchanged.
    const auto p = parse({"--save-dir", "caf\xc3\xa9", "--evaluate-out", "e.json"});
    // Built with u8path so that the expected path is read as UTF-8 too, whatever the platform's
    // own narrow encoding is.
    EXPECT_EQ(p.cl.save_dir, std::filesystem::u8path("caf\xc3\xa9"));
    EXPECT_EQ(p.cl.evaluate_out, "e.json");
    // An empty --save-dir is no override, wherever the game was started.
    EXPECT_TRUE(parse({"--save-dir", ""}, "/home/player").cl.save_dir.empty());
    // A start folder alone must not fill in a path: without the switch the output stays empty, not
    // set to the folder itself.
    EXPECT_TRUE(parse({}, "/home/player").cl.evaluate_out.empty());
}

}  // namespace
