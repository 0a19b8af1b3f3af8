#include "game/evaluation/rule_lab.h"
#include "game/rules/rule_book.h"
#include "game/rules/test_rule_sets.h"
#include "game/save/save_system.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/rule_lab_panel.h"
#include "game/ui/rule_share.h"
#include "game/ui/save_failed_text.h"
#include "tests/support/font_fixture.h"
#include "tests/support/strict_utf8.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

ServiceOutcome outcome(int score, float time, bool won) {
    ServiceOutcome o;
    o.decided = true;
    o.won = won;
    o.score = score;
    o.time = time;
    o.fired = {{Role::Host, 3}};
    o.fired_rules[0] = {2, 1};
    return o;
}

RuleSets preset(const std::string& name) {
    RuleSets sets = default_rule_sets();
    for (std::size_t i = 0; i < sets.size(); ++i) test_rule_set(name, staff_roles[i], sets[i]);
    return sets;
}

// A clipboard in memory: the tests need no desktop.
class FakeClipboard : public Clipboard {
public:
    std::string held;
    std::string text() const override { return held; }
    void set_text(const std::string& t) override { held = t; }
};

}  // namespace

// The panel's figures are the evaluation's own: the same summary, printed in the same words.
TEST(RuleLab, ATrialSumsUpAsAnEvaluationDoes) {
    const std::vector<ServiceOutcome> outcomes = {
        outcome(6000, 600.f, true), outcome(1000, 300.f, false), outcome(3000, 450.f, false)};
    const rule_lab::Trial t = rule_lab::make_trial(default_rule_sets(), 5000, outcomes);
    std::ostringstream printed;
    print_summary(summarise(outcomes), printed);
    std::string joined;
    for (const std::string& line : rule_lab::figure_lines(t)) joined += line + "\n";
    EXPECT_EQ(joined, printed.str());
    EXPECT_EQ(t.summary.wins, 1);
    EXPECT_DOUBLE_EQ(t.summary.mean_time, 450.0);
    EXPECT_DOUBLE_EQ(t.summary.p10_time, 300.0);
    EXPECT_DOUBLE_EQ(t.summary.p90_time, 600.0);
    EXPECT_EQ(t.summary.fired_rules[0], (std::vector<int>{6, 3}));
    EXPECT_EQ(t.scores, (std::vector<int>{6000, 1000, 3000}));
}

TEST(RuleLab, HistogramsShareOneTidyScaleThatHoldsTheWinScore) {
    rule_lab::Trial a;
    a.win_score = 5000;
    a.scores = {-250, 1200, 4999};
    rule_lab::Trial b;
    b.win_score = 5000;
    b.scores = {7300};
    const auto [low, high] = rule_lab::shared_range(a, &b, 12);
    const int step = (high - low) / 12;
    EXPECT_LE(low, -250);
    EXPECT_GT(low, -250 - step);
    EXPECT_GE(high, 7300);
    EXPECT_EQ(step % 100, 0);
    EXPECT_EQ((5000 - low) % step, 0);  // no bar holds both winning and losing scores
    const auto bins = rule_lab::histogram({low, high, 4999, 5001, -100000}, low, high, 12);
    int total = 0;
    for (int n : bins) total += n;
    EXPECT_EQ(total, 5);  // out of range scores land in the end bins, none is dropped
    EXPECT_EQ(bins.front(), 2);
    EXPECT_EQ(bins.back(), 1);
    // One trial alone, all scores below zero: the range still reaches the win score.
    rule_lab::Trial lone;
    lone.win_score = 5000;
    lone.scores = {-40};
    const auto [l2, h2] = rule_lab::shared_range(lone, nullptr, 12);
    EXPECT_LE(l2, -40);
    EXPECT_GE(h2, 5000);
}

TEST(RuleLab, ChangesAreMarkedUpOrDownAndJudged) {
    const struct {
        double before, after;
        int better, direction, verdict;
    } cases[] = {
        {10, 12, 1, 1, 1},     // more wins: up, better
        {10, 12, -1, 1, -1},   // longer wait: up, worse
        {10, 8, -1, -1, 1},    // shorter wait: down, better
        {600, 500, 0, -1, 0},  // shorter service: down, no judgement
        {2299.6, 2299.6, 1, 0, 0},
    };
    for (const auto& c : cases) {
        const rule_lab::Change ch = rule_lab::compare(c.before, c.after, c.better);
        EXPECT_EQ(ch.direction, c.direction) << c.before << " -> " << c.after;
        EXPECT_EQ(ch.verdict, c.verdict) << c.before << " -> " << c.after;
    }
}

// A larger share on target with fewer groups served is not called better: the groups that left
// took their long waits with them. A smaller share is worse whatever was served.
TEST(RuleLab, WaitsOnTargetAreNotBetterWhenFewerWereServed) {
    const struct {
        double before, after, served_before, served_after;
        int direction, verdict;
    } cases[] = {
        {0.50, 0.80, 30.0, 30.0, 1, 1},    // same groups, more on target: better
        {0.50, 0.80, 30.0, 12.0, 1, 0},    // more on target, far fewer served: no praise
        {0.80, 0.50, 30.0, 12.0, -1, -1},  // fewer on target and fewer served: worse
        {0.80, 0.50, 12.0, 30.0, -1, -1}, {0.60, 0.60, 30.0, 10.0, 0, 0},
    };
    for (const auto& c : cases) {
        const rule_lab::Change ch =
            rule_lab::compare_on_target(c.before, c.after, c.served_before, c.served_after);
        EXPECT_EQ(ch.direction, c.direction) << c.before << " -> " << c.after;
        EXPECT_EQ(ch.verdict, c.verdict) << c.served_before << " -> " << c.served_after;
    }
}

// Under the headline: the groups served and lost, the idle alerts and the biggest losses, from
// the same summary the evaluation prints; and the waits' share on target over the same waits.
TEST(RuleLab, TroubleLinesSayWhatWentWrong) {
    std::vector<ServiceOutcome> outcomes{outcome(100, 300.f, false), outcome(-50, 200.f, false)};
    outcomes[0].served = 10;
    outcomes[0].lost = 3;
    outcomes[1].served = 5;
    outcomes[1].lost = 8;
    outcomes[1].idle_alerts[static_cast<std::size_t>(TaskType::RESET)] = 320;
    outcomes[1].lost_points.causes[static_cast<std::size_t>(LossCause::DoorWalkouts)] = {7, 315.0};
    outcomes[0].summary.stages[0] = {4, 40.f, 3};
    outcomes[1].summary.stages[0] = {4, 80.f, 1};
    const EvaluationSummary s = summarise(outcomes, 5000);
    EXPECT_DOUBLE_EQ(s.mean_served, 7.5);
    EXPECT_DOUBLE_EQ(s.mean_walkouts, 5.5);
    EXPECT_DOUBLE_EQ(s.on_target[0], 0.5);
    EXPECT_DOUBLE_EQ(s.on_target[1], 0.0) << "no waits: no share";
    const std::vector<std::string> lines = rule_lab::trouble_lines(s);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Served 7.5 . walkouts 5.5 per service");
    EXPECT_EQ(lines[1], "Idle alerts over all 2 services: Runner Reset table 320")
        << "a total, said to be one";
    // 7 walkouts and 315 points over the two services.
    EXPECT_EQ(lines[2], "Lost most per service: Walkouts at the door 3.5 (-158)");
}

// The rules that differ between the two trials, place by place, in both directions.
TEST(RuleLab, TheRulesThatDifferAreNamedByRoleAndPlace) {
    const RuleSets a = default_rule_sets();
    RuleSets b = a;
    EXPECT_EQ(rule_lab::differences_text(b, a), "none");
    b[2].rules[1].enabled = !b[2].rules[1].enabled;
    b[0].rules.push_back(Rule::make("any_task", TaskType::RESET, true));
    b[3].rules.pop_back();
    const std::string host_extra = "P" + std::to_string(b[0].rules.size());
    const std::string bartender_gone = "P" + std::to_string(a[3].rules.size());
    EXPECT_EQ(rule_lab::differences_text(b, a),
              "Host " + host_extra + " . Runner P2 . Bartender " + bartender_gone);
    EXPECT_EQ(rule_lab::differences_text(a, b), rule_lab::differences_text(b, a));
    const auto changed = rule_lab::changed_rules(b, a);
    EXPECT_TRUE(changed[0].back());
    EXPECT_FALSE(changed[0].front());
    EXPECT_TRUE(changed[2][1]);
    EXPECT_EQ(std::count(changed[3].begin(), changed[3].end(), true), 0)
        << "a rule B lacks is named, but B has no row to mark";
    EXPECT_EQ(std::count(changed[1].begin(), changed[1].end(), true), 0);
}

TEST(RuleLab, TimeLeftFollowsThePaceSoFar) {
    EXPECT_EQ(rule_lab::time_left(5.0, 0, 40), -1.0);
    EXPECT_EQ(rule_lab::time_left(10.0, 10, 40), 30.0);
    EXPECT_EQ(rule_lab::time_left(10.0, 3, 40), 124.0);  // 123.3 rounded up
    EXPECT_EQ(rule_lab::time_left(50.0, 40, 40), 0.0);
}

// Trials are known by the rules' content: the same rules tried again come from the store, and
// what was on show becomes the comparison.
TEST(RuleLab, TheSessionRemembersTrialsByTheirRules) {
    rule_lab::Sessions s;
    const RuleSets good = preset("good");
    const RuleSets bad = preset("bad");
    EXPECT_EQ(rule_lab::trial_key(good, 5000), rule_lab::trial_key(preset("good"), 5000));
    EXPECT_NE(rule_lab::trial_key(good, 5000), rule_lab::trial_key(bad, 5000));
    EXPECT_NE(rule_lab::trial_key(good, 5000), rule_lab::trial_key(good, 6000));

    s.show(rule_lab::make_trial(good, 5000, {outcome(100, 1.f, false)}));
    EXPECT_EQ(s.previous(), nullptr);
    s.show(rule_lab::make_trial(bad, 5000, {outcome(50, 1.f, false)}));
    ASSERT_NE(s.previous(), nullptr);
    EXPECT_EQ(s.previous()->scores.front(), 100);
    EXPECT_EQ(s.current()->scores.front(), 50);
    // Showing the current one again keeps the comparison; the other one swaps them.
    s.show(*s.current());
    EXPECT_EQ(s.previous()->scores.front(), 100);
    const rule_lab::Trial* known = s.find(rule_lab::trial_key(good, 5000));
    ASSERT_NE(known, nullptr);
    s.show(*known);
    EXPECT_EQ(s.current()->scores.front(), 100);
    EXPECT_EQ(s.previous()->scores.front(), 50);
    EXPECT_EQ(s.size(), 2u);
}

// ---- sharing ----------------------------------------------------------------------------------

TEST(RuleShare, CopyThenPasteGivesTheSameRules) {
    FakeClipboard clipboard;
    const RuleSets good = preset("good");
    rule_share::copy(clipboard, good);
    EXPECT_EQ(clipboard.held.find('\n'), std::string::npos);
    RuleSets into = default_rule_sets();
    bool pasted = false;
    rule_share::paste(clipboard, into, pasted);
    EXPECT_TRUE(pasted);
    EXPECT_EQ(SaveSystem::rules_line(into), SaveSystem::rules_line(good));
    // Round the edges with what a chat window adds: still the same rules.
    clipboard.held = "  " + clipboard.held + "\r\n";
    into = default_rule_sets();
    rule_share::paste(clipboard, into, pasted);
    EXPECT_TRUE(pasted);
    EXPECT_EQ(SaveSystem::rules_line(into), SaveSystem::rules_line(good));
}

TEST(RuleShare, ADamagedTextIsRefusedAndChangesNothing) {
    FakeClipboard clipboard;
    rule_share::copy(clipboard, preset("good"));
    const std::string line = clipboard.held;
    const std::string damaged[] = {
        "",
        "hello",
        line.substr(0, line.size() / 2),  // cut short
        "{\"version\": 1}",               // no roles
        // a rule that does not exist
        std::string(line).replace(line.find("\"condition\": \"") + 14, 3, "zzz"),
        // one role missing
        "{\"version\": 1, \"roles\": [{\"role\": \"Host\", \"rules\": []}]}",
    };
    const RuleSets before = preset("bad");
    for (const std::string& text : damaged) {
        clipboard.held = text;
        RuleSets into = before;
        bool pasted = true;
        const std::string message = rule_share::paste(clipboard, into, pasted);
        EXPECT_FALSE(pasted) << text;
        EXPECT_NE(message.find("nothing"), std::string::npos) << message;
        EXPECT_EQ(SaveSystem::rules_line(into), SaveSystem::rules_line(before)) << text;
    }
}

// The problem is shortened for the editor and the log; a pasted name of many euro signs must
// not be cut inside one, or the log file stops being UTF-8.
TEST(RuleShare, AShortenedProblemEndsAtACharacter) {
    FakeClipboard clipboard;
    rule_share::copy(clipboard, preset("good"));
    std::string name = "zzz";
    for (int i = 0; i < 30; ++i) name += "\xE2\x82\xAC";
    std::string text = clipboard.held;
    clipboard.held = text.replace(text.find("\"condition\": \"") + 14, 3, name);
    RuleSets into = preset("bad");
    bool pasted = true;
    const std::string message = rule_share::paste(clipboard, into, pasted);
    EXPECT_FALSE(pasted);
    EXPECT_NE(message.find("unknown condition 'zzz\xE2\x82\xAC"), std::string::npos) << message;
    EXPECT_NE(message.find("\xE2\x82\xAC...): nothing changed."), std::string::npos) << message;
    EXPECT_TRUE(is_strict_utf8(message)) << message;
}

// A pasted essay is named as too long, not as no text at all.
TEST(RuleShare, ATextFarLongerThanARuleSetIsSaidToBeTooLong) {
    FakeClipboard clipboard;
    rule_share::copy(clipboard, preset("good"));
    const std::string line = clipboard.held;
    std::string essay;
    while (essay.size() < 105 * 1024) essay += line;
    clipboard.held = essay;
    RuleSets into = preset("bad");
    bool pasted = true;
    EXPECT_EQ(rule_share::paste(clipboard, into, pasted),
              "The clipboard's text is too long for a rule set (" +
                  std::to_string(essay.size() / 1024) +
                  " KB; a rule set takes a few KB): nothing pasted.");
    EXPECT_FALSE(pasted);
    EXPECT_EQ(SaveSystem::rules_line(into), SaveSystem::rules_line(preset("bad")));
}

// The log may sit far from the game (an installed game keeps it in the state folder): the
// message names it whole.
TEST(SaveFailedText, NamesTheLogByItsWholePath) {
    EXPECT_EQ(save_failed_text("rules.json", "The rules still apply to this run.",
                               "/home/ann/.local/state/Tavolune/tavolune.log"),
              "Could not save rules.json (see /home/ann/.local/state/Tavolune/tavolune.log). The "
              "rules still apply to this run.");
}

// The shared line saved to a file is a rules file `--rules-file` reads.
TEST(RuleShare, TheSharedLineIsARulesFile) {
    FakeClipboard clipboard;
    const RuleSets good = preset("good");
    rule_share::copy(clipboard, good);
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                       ("shared" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << clipboard.held;
    RuleSets read = default_rule_sets();
    ASSERT_TRUE(SaveSystem::read_rules_file(file, read));
    EXPECT_EQ(SaveSystem::rules_line(read), SaveSystem::rules_line(good));
    std::filesystem::remove(file);
}

// ---- a trial on real workers ------------------------------------------------------------------

namespace {

// Children of this process still in the process table (zombies included).
int children() {
    int n = 0;
    DIR* proc = opendir("/proc");
    if (!proc) return -1;
    while (const dirent* e = readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        char state = 0;
        int parent = 0;
        if (rest >> state >> parent && parent == getpid()) ++n;
    }
    closedir(proc);
    return n;
}

}  // namespace

// Tests run from the build folder, next to the game's executable.
TEST(RuleLabRunner, CancellingLeavesNoWorkerBehind) {
    const std::filesystem::path exe = std::filesystem::absolute("tavolune");
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "no game executable at " << exe;
    ASSERT_EQ(children(), 0);
    rule_lab::Runner runner;
    ASSERT_TRUE(runner.start(preset("good"), 5000, exe, 2));
    EXPECT_EQ(runner.poll(), rule_lab::Runner::Status::Running);
    EXPECT_EQ(children(), 2);
    runner.cancel();
    EXPECT_EQ(children(), 0);
    EXPECT_EQ(runner.status(), rule_lab::Runner::Status::Idle);
}

// A test's smaller trial plays just its seeds, 0 upwards, and counts its losses against them.
TEST(RuleLabRunner, ATrialOfAGivenSizePlaysThatManySeeds) {
    const std::filesystem::path exe = std::filesystem::absolute("tavolune");
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "no game executable at " << exe;
    constexpr int kPolls = 6000;
    rule_lab::TrialHooks hooks;
    hooks.services = 3;
    rule_lab::Runner runner;
    ASSERT_TRUE(runner.start(preset("good"), 5000, exe, 2, 0.0, hooks));
    EXPECT_EQ(runner.total(), 3);
    for (int i = 0; i < kPolls && runner.poll() == rule_lab::Runner::Status::Running; ++i)
        usleep(10000);
    ASSERT_EQ(runner.status(), rule_lab::Runner::Status::Finished) << runner.failure();
    EXPECT_EQ(runner.result().scores.size(), 3u);
    EXPECT_EQ(runner.result().summary.services, 3);

    rule_lab::Runner lost;
    lost.start(default_rule_sets(), 5000, "/nonexistent/tavolune", 2, 0.0, hooks);
    for (int i = 0; i < kPolls && lost.poll() == rule_lab::Runner::Status::Running; ++i)
        usleep(10000);
    EXPECT_NE(lost.failure().find("3 of 3 services were lost"), std::string::npos)
        << lost.failure();
}

TEST(RuleLabRunner, AMissingExecutableIsAFailureNotAHang) {
    constexpr int kPolls = 500;
    rule_lab::Runner runner;
    runner.start(default_rule_sets(), 5000, "/nonexistent/tavolune", 2);
    for (int i = 0; i < kPolls && runner.poll() == rule_lab::Runner::Status::Running; ++i)
        usleep(10000);
    EXPECT_EQ(runner.status(), rule_lab::Runner::Status::Failed);
    EXPECT_NE(runner.failure().find("40 of 40 services were lost"), std::string::npos)
        << runner.failure();
    EXPECT_EQ(children(), 0);
}

namespace {

// A worker that takes its job and then says nothing, as a stopped or looping one would.
std::filesystem::path silent_worker() {
    const auto file = std::filesystem::temp_directory_path() /
                      ("tavolune_silent_worker_" + std::to_string(getpid()) + ".sh");
    std::ofstream(file) << "#!/bin/sh\nexec sleep 60\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file;
}

}  // namespace

TEST(RuleLabRunner, ASilentWorkerIsEndedItsSeedsLostAndTheTrialCanStartAgain) {
    constexpr int kPolls = 1000;
    const auto exe = silent_worker();
    rule_lab::Runner runner;
    ASSERT_TRUE(runner.start(default_rule_sets(), 5000, exe, 2, 0.3));
    for (int i = 0; i < kPolls && runner.poll() == rule_lab::Runner::Status::Running; ++i)
        usleep(10000);
    EXPECT_EQ(runner.status(), rule_lab::Runner::Status::Failed);
    EXPECT_NE(runner.failure().find("40 of 40 services were lost with a worker (a worker sent "
                                    "nothing for 0.3 s and was ended while playing seed 0"),
              std::string::npos)
        << runner.failure();
    EXPECT_EQ(children(), 0);
    // The player tries again: a fresh trial starts.
    EXPECT_TRUE(runner.start(default_rule_sets(), 5000, exe, 2, 0.3));
    EXPECT_EQ(runner.poll(), rule_lab::Runner::Status::Running);
    runner.cancel();
    EXPECT_EQ(children(), 0);
    std::filesystem::remove(exe);
}

class RuleLabPanelTest : public FontTest {};

// The editor says the trial stopped, how many services were lost and why, and that the rules can
// be tried again; trying them again starts a fresh trial.
TEST_F(RuleLabPanelTest, AStoppedTrialIsSaidAndTheRulesCanBeTriedAgain) {
    constexpr int kFrames = 1000;
    RuleLabPanel panel;
    panel.load(font, PlaySettings());
    panel.worker_exe = silent_worker();
    panel.jobs = 2;
    panel.worker_silence_limit = 0.3;
    RuleSets rules = default_rule_sets();
    RuleLabPanel::Note note;
    panel.try_rules(rules, note);
    ASSERT_EQ(panel.state(), RuleLabPanel::State::Running);
    for (int i = 0; i < kFrames && panel.state() == RuleLabPanel::State::Running; ++i) {
        panel.update(rules, note);
        usleep(10000);
    }
    EXPECT_EQ(panel.state(), RuleLabPanel::State::Editing);
    EXPECT_TRUE(note.is_error);
    EXPECT_EQ(note.text.rfind("The trial stopped: 40 of 40 services were lost with a worker (a "
                              "worker sent nothing for 0.3 s and was ended",
                              0),
              0u)
        << note.text;
    EXPECT_NE(note.text.find("Try these rules again to start over."), std::string::npos);
    panel.try_rules(rules, note);
    EXPECT_EQ(panel.state(), RuleLabPanel::State::Running);
    panel.cancel(note);
    EXPECT_EQ(children(), 0);
    std::filesystem::remove(panel.worker_exe);
}

// Long enough for the slowest service the job allows, many times over; the figure the manual
// names.
TEST(RuleLabRunner, TheSilenceLimitGrowsWithTheLongestService) {
    EvaluationJob job;
    EXPECT_NEAR(EvaluationRun::silence_limit(job), 60.0 + 216.0, 1e-3);
    job.max_time = 7200.f;
    EXPECT_NEAR(EvaluationRun::silence_limit(job), 60.0 + 432.0, 1e-3);
    job.silence_limit = 2.0;
    EXPECT_EQ(EvaluationRun::silence_limit(job), 2.0);
}
