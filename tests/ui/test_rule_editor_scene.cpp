#include "game/rules/rule_book.h"
#include "game/ui/rule_editor_scene.h"
#include "tests/support/screen_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Tests run from the build folder, next to the game's executable, which the workers run.
std::filesystem::path game_exe() { return std::filesystem::absolute("tavolune"); }

class RuleEditorSceneTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        if (!std::filesystem::exists(game_exe())) GTEST_SKIP() << "no game executable";
        RuleBook::current() = default_rule_sets();
        RuleBook::override_active() = true;
    }
    void TearDown() override {
        RuleBook::override_active() = false;
        ScreenTest::TearDown();
    }
};

// The results' next step opens the editor on the role it names with the lab's trial, or the
// coach's search, of the rules in force already running; nothing else starts by itself.
TEST_F(RuleEditorSceneTest, OpensOnARoleWithTheLabOrTheCoachAlreadyRunning) {
    using Start = RuleEditorScene::Start;
    const struct {
        Start start;
        bool lab, coach;
    } cases[] = {
        {Start::Lab, true, false}, {Start::Coach, false, true}, {Start::Nothing, false, false}};
    for (const auto& c : cases) {
        RuleEditorScene editor(screens);
        editor.panel().lab.worker_exe = game_exe();
        editor.panel().coach.worker_exe = game_exe();
        editor.panel().lab.jobs = 1;
        editor.panel().coach.jobs = 1;
        editor.open_on(Role::Runner);
        editor.start_on_opening(c.start);
        editor.load();
        EXPECT_EQ(editor.panel().role(), Role::Runner);
        EXPECT_EQ(editor.panel().lab.state() == RuleLabPanel::State::Running, c.lab);
        EXPECT_EQ(editor.panel().coach.state() == CoachPanel::State::Running, c.coach);
        RuleLabPanel::Note lab_note;
        if (c.lab)
            editor.panel().lab.press(RuleLabPanel::Button::Try, RuleBook::current(), lab_note);
        CoachPanel::Note coach_note;
        if (c.coach)
            editor.panel().coach.press(CoachPanel::Button::Cancel, 0, RuleBook::current(),
                                       coach_note);
        EXPECT_NE(editor.panel().lab.state(), RuleLabPanel::State::Running);
        EXPECT_NE(editor.panel().coach.state(), CoachPanel::State::Running);
    }
}

}  // namespace
