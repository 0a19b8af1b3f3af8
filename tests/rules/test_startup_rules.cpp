/*
 * Checks what the startup options for rules do to the shared rule book and what they write to the
 * log. Each test runs the option inside a helper that sends the log to a file and returns its
 * text, then looks at both the book and the messages. The book and its override flag outlive a
 * test, so the fixture resets them before each one.
 */
#include "engine/log.h"
#include "game/rules/rule_book.h"
#include "game/rules/startup_rules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Runs `step` with the log going to a fresh file and returns what it wrote.
template <typename Step>
std::string logged(Step step) {
    // ctest runs each case as its own process, side by side: one file per process.
    const auto file = std::filesystem::path(::testing::TempDir()) /
                      ("startup_rules_" + std::to_string(::getpid()) + ".log");
    Log::init(file);
    step();
    // The log is shut down before the file is opened for reading, so that the lines written by
    // `step` are complete on disk.
    Log::shutdown();
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    // Moves on by one character after a hit, so overlapping matches count too; "aa" is found twice
    // in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class StartupRules : public ::testing::Test {
protected:
    void SetUp() override {
        RuleBook::current() = default_rule_sets();
        RuleBook::override_active() = false;
    }
};

}  // namespace

TEST_F(StartupRules, APresetReplacesEveryRoleAndBlocksSaving) {
    const std::string log = logged([] { install_rule_preset("long"); });
    EXPECT_TRUE(RuleBook::override_active());
    for (const RuleSet& set : RuleBook::current()) EXPECT_EQ(set.rules.size(), 6u);
    EXPECT_EQ(RuleBook::current()[3].role, Role::Bartender);
    EXPECT_EQ(count(log,
                    "[info] Rules: --rules long overrides the saved rules for this run "
                    "(not saved)"),
              1);
    EXPECT_EQ(count(log, "[error]"), 0);
}

// One warning for the name: four of them read as four problems.
TEST_F(StartupRules, AnUnknownPresetWarnsOnceAndLeavesTheDefaults) {
    // Emptying the Host's rules first makes the next check meaningful: the defaults must be put
    // back, not merely left alone. The override flag is set for a wrong name as well.
    RuleBook::current()[0].rules.clear();
    const std::string log = logged([] { install_rule_preset("Default"); });
    EXPECT_TRUE(is_default_rules(RuleBook::current()));
    EXPECT_TRUE(RuleBook::override_active());
    // The short text catches repeats in any wording, and the full line below then fixes the level
    // and the exact message.
    EXPECT_EQ(count(log, "Unknown rule set"), 1);
    EXPECT_EQ(count(log, "[warn] Unknown rule set 'Default', using the defaults"), 1);
    EXPECT_EQ(count(log, "[error]"), 0);
    EXPECT_EQ(count(log, "overrides the saved rules"), 1);
}

TEST_F(StartupRules, TheInvalidTestRuleBreaksOnlyTheHost) {
    const std::string log = logged([] {
        install_rule_preset("good");
        add_test_invalid_rule();
    });
    const RuleSet& host = RuleBook::current()[0];
    // A fatal check, because back() on an empty list would be undefined.
    ASSERT_EQ(host.rules.size(), 4u) << "three good rules and the invalid one";
    EXPECT_EQ(host.rules.back().label(), "Drink order waiting -> Greet");
    EXPECT_FALSE(host.validate());
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(RuleBook::current()[i].validate());
    EXPECT_EQ(count(log,
                    "[info] --test-invalid-rule: added 'drink_order -> Greet' to the Host "
                    "(invalid on purpose)"),
              1);
}
