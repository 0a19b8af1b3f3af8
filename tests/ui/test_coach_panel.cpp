#include "tests/support/child_processes.h"
#include "tests/support/scored_rules_evaluator.h"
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

// Any rules but the house rules score higher, so the search always has a proposal to offer.
constexpr int kHouseScore = 1000, kOtherScore = 1600;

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
    panel.coach.evaluator = [house = before] {
        return std::make_unique<ScoredRulesEvaluator>(house, kHouseScore, kOtherScore);
    };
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
    panel.coach.evaluator = [house = before] {
        return std::make_unique<ScoredRulesEvaluator>(house, kHouseScore, kOtherScore);
    };
    press(K::K);
    frames_until([&] { return panel.coach.state() != State::Running; });
    ASSERT_EQ(panel.coach.state(), State::Showing) << panel.message;
    ASSERT_FALSE(panel.coach.parts().texts.empty());
    EXPECT_EQ(layout_problems(panel.coach.parts(), {0.f, 0.f, kViewWidth, kViewHeight}),
              std::vector<std::string>());
}

namespace {

using CoachFrame = CoachPanel::Frame;

CoachFrame coach_frame(bool CoachFrame::*key) {
    CoachFrame f;
    f.*key = true;
    return f;
}

// A point of the view over `wanted`, found by asking the panel, or false.
bool point_over(const CoachPanel& coach, CoachPanel::Button wanted, sf::Vector2f& at) {
    constexpr float kStep = 8.f;
    for (float y = 0.f; y < 1080.f; y += kStep) {
        for (float x = 0.f; x < 1920.f; x += kStep) {
            CoachPanel::Button b = CoachPanel::Button::Coach;
            int index = 0;
            if (coach.button_at({x, y}, b, index) && b == wanted) {
                at = {x, y};
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// The coach's own keys on plain frames: Up / Down choose a proposal, Confirm applies then undoes
// it, Esc closes, the coach key shows the same proposals again, and a click on Close closes. The
// coach owns every one of those frames.
TEST_F(CoachPanelTest, FramesChooseApplyUndoAndClose) {
    CoachPanel& coach = panel.coach;
    coach.evaluator = [house = before] {
        return std::make_unique<ScoredRulesEvaluator>(house, kHouseScore, kOtherScore);
    };
    RuleSets rules = RuleBook::current();
    CoachPanel::Note note;
    EXPECT_TRUE(coach.update(coach_frame(&CoachFrame::coach), rules, note));
    ASSERT_EQ(coach.state(), State::Running);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (coach.state() == State::Running && std::chrono::steady_clock::now() < limit) {
        coach.update(CoachFrame{}, rules, note);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(coach.state(), State::Showing) << note.text;
    const int second = std::min(1, static_cast<int>(coach.offered().size()) - 1);
    constexpr int kAny = -2;
    struct Step {
        const char* what;
        CoachFrame frame;
        State state;
        int chosen;
        int applied;
    };
    const Step steps[] = {
        {"nothing", CoachFrame{}, State::Showing, 0, -1},
        {"Up at the first stays", coach_frame(&CoachFrame::up), State::Showing, 0, -1},
        {"Down", coach_frame(&CoachFrame::down), State::Showing, second, -1},
        {"Confirm applies", coach_frame(&CoachFrame::confirm), State::Showing, second, second},
        {"Confirm again undoes", coach_frame(&CoachFrame::confirm), State::Showing, second, -1},
        {"Esc closes", coach_frame(&CoachFrame::cancel), State::Idle, kAny, -1},
        {"the coach key shows them again", coach_frame(&CoachFrame::coach), State::Showing, kAny,
         -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(coach.update(s.frame, rules, note));
        EXPECT_EQ(coach.state(), s.state);
        if (s.chosen != kAny) {
            EXPECT_EQ(coach.chosen(), s.chosen);
        }
        EXPECT_EQ(coach.applied(), s.applied);
        const bool holds_proposal = s.applied >= 0;
        const std::string proposal = rule_sets_key(
            coach.report().proposals[coach.offered()[s.chosen < 0 ? 0 : s.chosen]].rules);
        EXPECT_EQ(rule_sets_key(rules) == proposal, holds_proposal);
    }
    CoachFrame click;
    ASSERT_TRUE(point_over(coach, CoachPanel::Button::Close, click.pointer));
    click.click = true;
    EXPECT_TRUE(coach.update(click, rules, note));
    EXPECT_EQ(coach.state(), State::Idle);
    EXPECT_EQ(rule_sets_key(rules), before);
}
