#include "tests/support/child_processes.h"
#include "tests/ui/test_rule_editor_fixture.h"

#include "game/coach/coach_evaluator.h"
#include "game/coach/rule_edit.h"
#include "game/ui/layout_check.h"
#include "game/ui/rule_editor_style.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using K = sf::Keyboard;
using State = CoachPanel::State;

// Tests run from the build folder, next to the game's executable.
std::filesystem::path game_exe() { return std::filesystem::absolute("tavolune"); }

// A small search that still finds what the house rules lack, on real workers.
CoachSettings quick_settings() {
    CoachSettings s;
    s.budget = 100;
    s.first_look = 2;
    s.confirm_seeds = 8;
    s.batch = 8;
    s.batches_per_round = 4;
    s.holdout_services = 8;
    return s;
}

// Plays no service: any rules but the house rules score higher, so the search always has a
// proposal to offer, in a fraction of the time the workers take. It counts its services like the
// workers do, so what the panel says about them can still be checked.
class OtherRulesWin : public CoachEvaluator {
public:
    explicit OtherRulesWin(std::string house) : house_(std::move(house)) {}

    std::string play(const std::vector<CoachTrial>& trials, int win_score,
                     std::vector<std::vector<ServiceOutcome>>& out) override {
        constexpr int kHouseScore = 1000, kOtherScore = 1600, kSpread = 300;
        out.assign(trials.size(), {});
        for (std::size_t i = 0; i < trials.size(); ++i) {
            const bool house = rule_sets_key(trials[i].rules) == house_;
            for (int k = 0; k < trials[i].services; ++k) {
                if (should_stop && should_stop()) return "cancelled";
                ServiceOutcome o;
                o.seed = trials[i].first_seed + static_cast<std::uint32_t>(k);
                o.score = (house ? kHouseScore : kOtherScore) + static_cast<int>(o.seed % kSpread);
                o.won = o.score >= win_score;
                out[i].push_back(o);
                if (on_service) on_service();
            }
        }
        return "";
    }

private:
    std::string house_;
};

class CoachPanelTest : public RuleEditorTest {
protected:
    void SetUp() override {
        RuleEditorTest::SetUp();
        if (!ready()) return;
        if (!std::filesystem::exists(game_exe())) GTEST_SKIP() << "no game executable";
        panel.coach.worker_exe = game_exe();
        panel.coach.jobs = 2;
        panel.coach.settings = quick_settings();
        before = rule_sets_key(RuleBook::current());
    }

    // Frames with no input until the search ends or `done` holds.
    template <typename Done>
    void frames_until(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            press(K::Unknown);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string rules_now() const { return rule_sets_key(RuleBook::current()); }

    std::string before;
};

}  // namespace

// The coach's key starts it, the editor stands still meanwhile, and Esc ends every worker with
// the player's rules untouched; the next Esc leaves the editor as usual.
TEST_F(CoachPanelTest, CancellingEndsEveryWorkerAndKeepsTheRules) {
    press(K::K);
    EXPECT_EQ(panel.coach.state(), State::Running);
    frames_until([&] { return panel.coach.services_played() > 0; });
    ASSERT_EQ(panel.coach.state(), State::Running);
    press(K::Down);
    EXPECT_EQ(panel.row, 0) << "the editor's keys wait while the coach runs";
    EXPECT_EQ(press(K::Escape), RuleEditorPanel::Stay);
    EXPECT_EQ(panel.coach.state(), State::Idle);
    EXPECT_EQ(panel.message, "Coach cancelled. Your rules are unchanged.");
    EXPECT_EQ(test_processes::children(), 0);
    EXPECT_EQ(rules_now(), before);
    EXPECT_EQ(press(K::Escape), RuleEditorPanel::BackToMenu);
}

// Pressed from the footer, the coach shows what it found and changes nothing until Apply; Undo
// gives the rules back, and the same rules show the same proposals again without a new search.
TEST_F(CoachPanelTest, OnlyApplyChangesTheRulesAndUndoGivesThemBack) {
    panel.coach.evaluator = [house = before] { return std::make_unique<OtherRulesWin>(house); };
    panel.row = panel.rule_count();
    panel.lab_focus = rule_editor::kCoachButton;
    press(K::Enter);
    ASSERT_EQ(panel.coach.state(), State::Running);
    frames_until([&] { return panel.coach.state() != State::Running; });
    ASSERT_EQ(panel.coach.state(), State::Showing) << panel.message;
    EXPECT_EQ(rules_now(), before);
    ASSERT_FALSE(panel.coach.offered().empty());
    const CoachReport& report = panel.coach.report();
    EXPECT_LE(panel.coach.offered().size(), static_cast<std::size_t>(kMaxProposals));
    for (int i : panel.coach.offered()) EXPECT_TRUE(report.proposals[i].offered);

    press(K::Enter);
    const CoachProposal& chosen = report.proposals[panel.coach.offered()[0]];
    EXPECT_EQ(rules_now(), rule_sets_key(chosen.rules));
    EXPECT_EQ(panel.coach.applied(), 0);
    press(K::Enter);
    EXPECT_EQ(rules_now(), before);
    EXPECT_EQ(panel.coach.applied(), -1);

    press(K::Escape);
    EXPECT_EQ(panel.coach.state(), State::Idle);
    const int played = panel.coach.services_played();
    EXPECT_GT(played, 0);
    press(K::K);
    EXPECT_EQ(panel.coach.state(), State::Showing);
    EXPECT_EQ(panel.coach.services_played(), played) << "no new search for the same rules";
    press(K::K);
    EXPECT_EQ(panel.coach.state(), State::Showing) << "coaching again from the same rules";
    EXPECT_EQ(panel.coach.services_played(), played);
    EXPECT_FALSE(panel.coach.notice().empty());

    // Rules that changed behind the coach's back are never overwritten.
    RuleSets elsewhere = RuleBook::current();
    elsewhere[0].rules.clear();
    CoachPanel::Note note;
    panel.coach.apply(elsewhere, note);
    EXPECT_TRUE(note.is_error);
    EXPECT_TRUE(elsewhere[0].rules.empty());
}

// The proposals screen is built from measured parts: none of its labels run into another or out
// of its card or button, and nothing leaves the view.
TEST_F(CoachPanelTest, TheProposalsFitTheScreenWithNothingOverlapping) {
    panel.coach.evaluator = [house = before] { return std::make_unique<OtherRulesWin>(house); };
    press(K::K);
    frames_until([&] { return panel.coach.state() != State::Running; });
    ASSERT_EQ(panel.coach.state(), State::Showing) << panel.message;
    ASSERT_FALSE(panel.coach.parts().texts.empty());
    EXPECT_EQ(layout_problems(panel.coach.parts(), {0.f, 0.f, kViewWidth, kViewHeight}),
              std::vector<std::string>());
}
