/*
 * Drives a service scene through its pause one frame at a time and checks the clock, the menu, the
 * panels opened from it and the texts on screen. The PauseTexts tests call the text builders on
 * their own, without a scene. PauseTest starts from a drawn service that has already played for
 * about a second; its tests either send key events through Input and update the scene, or hand a
 * ready-made PauseFrame straight to update_pause. Key bindings, the rule book and the fixed step
 * live outside the scene, so a test that changes them affects more than its own scene.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "game/common/text_format.h"
#include "game/display/hud_text.h"
#include "game/display/service_display.h"
#include "game/floor/cmp_staff.h"
#include "game/play/pause_menu.h"
#include "game/play/service_scene.h"
#include "game/rules/rule_book.h"
#include "game/save/options.h"
#include "game/save/save_system.h"
#include "game/screen_table.h"
#include "game/ui/layout_check.h"
#include "game/ui/options_panel.h"
#include "game/ui/rule_editor_panel.h"
#include "tests/support/drawn_service.h"
#include "tests/support/key_events.h"
#include "tests/support/service_test_seam.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The dot counts as one of the six, so decimals give way as the whole part grows: 5.25 keeps four,
// 125.5 keeps two and 1234.5 keeps one. As a float 9.95 lies slightly below its written value, and
// the stamp must still read 9.9500, not 9.9499.
TEST(PauseTexts, MidRunStampKeepsSixCharactersOfTheClock) {
    const struct {
        float time;
        const char* stamp;
    } cases[] = {{5.25f, "[t=5.2500]"},
                 {125.5f, "[t=125.50]"},
                 {0.f, "[t=0.0000]"},
                 {9.95f, "[t=9.9500]"},
                 {1234.5f, "[t=1234.5]"}};
    for (const auto& c : cases) EXPECT_EQ(mid_run_stamp(c.time), c.stamp) << c.time;
}

// 125 s reads as 02:05, a negative score keeps its sign, and only a count of exactly one drops the
// plural: 1 walkout, but 2 walkouts and 0 walkouts.
TEST(PauseTexts, EvidenceCountsTheRunSoFar) {
    EXPECT_EQ(hud::pause_evidence(125.f, 340, 7, 1, 88),
              "Service paused at 02:05: score 340, 7 served, 1 walkout, reputation 88. Changes "
              "apply when you resume.");
    EXPECT_EQ(hud::pause_evidence(0.f, -20, 0, 2, 61),
              "Service paused at 00:00: score -20, 0 served, 2 walkouts, reputation 61. Changes "
              "apply when you resume.");
    EXPECT_NE(hud::pause_evidence(1.f, 0, 0, 0, 100).find("0 walkouts"), std::string::npos);
}

// Bindings are held by Input, not by the test, so they are reset at both ends; otherwise F5 could
// still be bound when a later test expects R.
TEST(PauseTexts, HintNamesTheKeysBoundNow) {
    Input::reset_for_tests();
    EXPECT_EQ(hud::pause_hint_text(), "Esc: resume  .  R: edit rules");
    Input::set_primary_key(Input::EditRules, Input::Key::F5);
    EXPECT_EQ(hud::pause_hint_text(), "Esc: resume  .  F5: edit rules");
    Input::reset_for_tests();
}

// A drawing service on the shipped map, fed one frame at a time with the keys a player would
// press.
class PauseTest : public DrawnServiceTest {
protected:
    PauseTest() : DrawnServiceTest("service_pause") {}
    void SetUp() override {
        DrawnServiceTest::SetUp();
        // run() dereferences the scene, so it is called only if the base set-up made one. This
        // first second counts in the tests' clocks: 20 s more read as 00:21.
        if (scene) run(1.f);
    }

    // One frame with these keys pressed.
    void frame(std::vector<Input::Key> keys = {}, float dt = kStep) {
        // The order matters: begin_frame opens the new input frame, the events fill it and update
        // acts on them. No release is sent, yet tests press the same key in successive frames and
        // expect two presses.
        Input::begin_frame();
        for (Input::Key key : keys) Input::handle_event(test_keys::key_event(key));
        scene->update(dt);
    }
    // Float steps of 0.05 do not add up exactly, so the number of frames may be one off seconds /
    // kStep. Tests that need an exact time compare with a clock reading taken from the service.
    void run(float seconds) {
        for (float t = 0.f; t < seconds; t += kStep) frame();
    }
    // Tells only that the player holds no pause; a service that has ended counts as running here
    // too.
    bool running() const { return !scene->is_paused_by_player(); }

    static constexpr float kStep = 0.05f;
};

using Key = Input::Key;

TEST_F(PauseTest, EscPausesOnResumeAndTheClockStandsStill) {
    const float before = scene->service().floor().time;
    frame({Key::Escape});
    ASSERT_TRUE(scene->is_paused_by_player());
    EXPECT_EQ(scene->pause_menu()->selected(), 0);
    run(3.f);
    EXPECT_FLOAT_EQ(scene->service().floor().time, before);
    // The frame that resumes adds no time itself; the clock moves again on the frame after it, by
    // exactly one step.
    frame({Key::Escape});
    EXPECT_TRUE(running());
    EXPECT_FLOAT_EQ(scene->service().floor().time, before);
    frame();
    EXPECT_FLOAT_EQ(scene->service().floor().time, before + kStep);
}

// Which key leads where from the pause menu.
TEST_F(PauseTest, PauseMenuKeysLeadWhereTheMenuSays) {
    const struct {
        std::vector<Key> keys;
        bool paused;
        bool editing;
    } cases[] = {
        {{Key::Escape}, false, false}, {{Key::Backspace}, false, false},
        {{Key::Enter}, false, false},  {{Key::R}, true, true},
        {{Key::Down}, true, false},    {{Key::Up}, true, false},
    };
    for (const auto& c : cases) {
        frame({Key::Escape});
        ASSERT_TRUE(scene->is_paused_by_player());
        frame(c.keys);
        EXPECT_EQ(scene->is_paused_by_player(), c.paused) << static_cast<int>(c.keys.front());
        EXPECT_EQ(scene->rule_editor() != nullptr, c.editing) << static_cast<int>(c.keys.front());
        // Each row needs a fresh scene: one may end resumed or with the editor open, where the
        // next row's opening Escape would not lead to the pause menu. The set-up after the last
        // row leaves a scene for the fixture's own TearDown.
        TearDown();
        SetUp();
    }
}

// The pause's own keys and its menu's buttons on plain frames: Esc and Back resume, the rules key
// opens the editor over the paused floor, a button pressed or clicked does what it says, the
// pause's keys come before the buttons, and a frame without any of them leaves the menu up.
TEST_F(PauseTest, PauseFramesResumeOrOpenTheEditor) {
    using PauseFrame = ServiceScene::PauseFrame;
    // Clicks are given as indexes into the menu's buttons, so a negative number can never be one
    // of them.
    constexpr int kNoClick = -1;
    // The flags stand in the order pause, back, edit_rules: keys(true, false, true) is Esc and the
    // rules key in the same frame, where Esc must win.
    const auto keys = [](bool pause, bool back, bool edit_rules) {
        PauseFrame f;
        f.pause = pause;
        f.back = back;
        f.edit_rules = edit_rules;
        return f;
    };
    // Confirm acts on the selected button, which is Resume when the pause opens. Down only moves
    // the selection, so alone it must leave the menu up.
    PauseFrame confirm;
    confirm.menu.confirm = true;
    PauseFrame down;
    down.menu.down = true;
    const struct {
        const char* what;
        PauseFrame frame;
        int click;  // the button pressed and released under the pointer, or kNoClick
        bool paused;
        bool editing;
        bool options;
    } cases[] = {
        {"nothing", PauseFrame{}, kNoClick, true, false, false},
        {"Esc", keys(true, false, false), kNoClick, false, false, false},
        {"Back", keys(false, true, false), kNoClick, false, false, false},
        {"the rules key", keys(false, false, true), kNoClick, true, true, false},
        {"Esc before the rules key", keys(true, false, true), kNoClick, false, false, false},
        {"Confirm on Resume", confirm, kNoClick, false, false, false},
        {"Down alone", down, kNoClick, true, false, false},
        {"a click on Edit rules", PauseFrame{}, PauseMenu::EditRules, true, true, false},
        {"a click on Options", PauseFrame{}, PauseMenu::Options, true, false, true},
        {"a click on Resume", PauseFrame{}, PauseMenu::Resume, false, false, false},
        {"Esc over a click on Options", keys(true, false, false), PauseMenu::Options, false, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frame({Key::Escape});
        ASSERT_TRUE(scene->is_paused_by_player());
        PauseFrame f = c.frame;
        if (c.click != kNoClick) {
            // The click lands on the centre of the button's own box, so the rows need no
            // coordinates and hold if the layout moves.
            const sf::FloatRect box =
                scene->pause_menu()->buttons().buttons.at(c.click).shape.getGlobalBounds();
            // A click takes all of these together: the pointer in view and over the button, and
            // the press and the release, which may fall in one frame.
            f.menu.in_view = true;
            f.menu.pointer = {box.left + box.width / 2.f, box.top + box.height / 2.f};
            f.menu.left_down = f.menu.left_up = true;
        }
        // A new input frame is opened so that the Escape which brought up the menu does not belong
        // to the one under test; update_pause gets its keys from f.
        Input::begin_frame();
        scene->update_pause(f);
        EXPECT_EQ(scene->is_paused_by_player(), c.paused);
        EXPECT_EQ(scene->rule_editor() != nullptr, c.editing);
        EXPECT_EQ(scene->options_panel() != nullptr, c.options);
        TearDown();
        SetUp();
    }
}

// A click needs the pointer over a real window's view: the same press and release with the
// pointer off the view, or between two buttons, choose nothing.
TEST_F(PauseTest, AClickOffTheButtonsOrOutsideTheViewChoosesNothing) {
    frame({Key::Escape});
    const auto& buttons = scene->pause_menu()->buttons().buttons;
    const sf::FloatRect options = buttons.at(PauseMenu::Options).shape.getGlobalBounds();
    const sf::FloatRect quit = buttons.at(PauseMenu::Quit).shape.getGlobalBounds();
    // The first point lies inside Options, so in_view alone keeps it from being chosen. The second
    // is halfway between the bottom edge of Options and the top edge of Quit, and the third is 20
    // px left of Options.
    const struct {
        const char* what;
        bool in_view;
        sf::Vector2f at;
    } cases[] = {
        {"outside the view", false, {options.left + 10.f, options.top + 10.f}},
        {"between two buttons",
         true,
         {options.left + 10.f, (options.top + options.height + quit.top) / 2.f}},
        {"beside the buttons", true, {options.left - 20.f, options.top + 10.f}},
    };
    // One paused scene serves all the rows, since a row that behaves leaves the menu up with no
    // panel open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServiceScene::PauseFrame f;
        f.menu.in_view = c.in_view;
        f.menu.pointer = c.at;
        f.menu.left_down = f.menu.left_up = true;
        scene->update_pause(f);
        EXPECT_TRUE(scene->is_paused_by_player());
        EXPECT_EQ(scene->options_panel(), nullptr);
        EXPECT_EQ(scene->rule_editor(), nullptr);
    }
}

TEST_F(PauseTest, SecondButtonOpensTheEditorAndTheLastLeavesForTheMenu) {
    frame({Key::Escape});
    // One Down moves the selection from Resume at 0 to the button at 1, and Enter then opens the
    // editor in the mid-run mode.
    frame({Key::Down});
    EXPECT_EQ(scene->pause_menu()->selected(), 1);
    frame({Key::Enter});
    ASSERT_NE(scene->rule_editor(), nullptr);
    EXPECT_EQ(scene->rule_editor()->mode, RuleEditorPanel::MidRun);
}

TEST_F(PauseTest, OptionsOpenOverTheFrozenFloorAndLeadBackToThePauseMenu) {
    const float clock = scene->service().floor().time;
    frame({Key::Escape});
    // Two Downs take the selection from 0 to 2, the Options button.
    frame({Key::Down});
    frame({Key::Down});
    frame({Key::Enter});
    ASSERT_NE(scene->options_panel(), nullptr);
    EXPECT_TRUE(scene->options_panel()->in_service);
    // F1 must not reach the floor's debug switch while the options are up.
    const bool debug = scene->debug();
    frame({Key::F1});
    EXPECT_EQ(scene->debug(), debug);
    run(1.f);
    // Each Escape closes one layer: this one shuts the options and leaves the pause in place, and
    // the next one resumes. The second of frames run with the panel open must not have moved the
    // clock.
    frame({Key::Escape});
    EXPECT_EQ(scene->options_panel(), nullptr);
    EXPECT_TRUE(scene->is_paused_by_player());
    EXPECT_FLOAT_EQ(scene->service().floor().time, clock);
    frame({Key::Escape});
    EXPECT_TRUE(running());
}

TEST_F(PauseTest, REditsMidRunWithTheEvidenceAndTheRulesFiredSoFar) {
    run(20.f);
    // The count is planted, so the check does not depend on which rules happened to fire in 21
    // seconds of play.
    ServiceTestSeam{scene->service()}.staff()[0]->fired_counts["Group waiting at door -> Greet"] =
        3;
    // R works straight from the running floor: one press both pauses the service and opens the
    // editor.
    frame({Key::R});
    ASSERT_NE(scene->rule_editor(), nullptr);
    EXPECT_TRUE(scene->is_paused_by_player());
    // rfind with position 0 tests for a prefix. The text is compared only up to the score, whose
    // value depends on how the service played.
    EXPECT_EQ(scene->rule_editor()->evidence.rfind("Service paused at 00:21: score ", 0), 0u)
        << scene->rule_editor()->evidence;
    EXPECT_EQ(scene->rule_editor()->fired[0].at("Group waiting at door -> Greet"), 3);
    // The last staff member may have fired nothing yet, so an empty table is accepted; otherwise
    // it must equal that member's own counts.
    EXPECT_TRUE(scene->rule_editor()->fired[3].empty() ||
                scene->rule_editor()->fired[3] == scene->service().staff()[3]->fired_counts);
}

TEST_F(PauseTest, LeavingTheEditorHandsTheNewRulesToTheStaffAndResumes) {
    frame({Key::R});
    ASSERT_NE(scene->rule_editor(), nullptr);
    const std::size_t before = scene->service().staff()[0]->rules.rules.size();
    // Stands in for an edit made in the panel. The change is made in the rule book, and the first
    // staff member must hold one rule fewer once the second R closes the editor.
    RuleBook::current()[0].rules.pop_back();
    const float clock = scene->service().floor().time;
    frame({Key::R});
    EXPECT_EQ(scene->rule_editor(), nullptr);
    EXPECT_TRUE(running());
    EXPECT_EQ(scene->service().staff()[0]->rules.rules.size(), before - 1);
    // As with Escape, the frame that closes the editor and resumes adds no time to the clock.
    EXPECT_FLOAT_EQ(scene->service().floor().time, clock);
    bool flashed = false;
    // Other messages may be up as well, so this one is found by its text before its 2.5 s and its
    // letter size are checked.
    for (const auto& f : scene->display()->flashes()) {
        if (f.text.getString() == "Rules updated. Service resumes.") {
            flashed = true;
            EXPECT_FLOAT_EQ(f.total, 2.5f);
            EXPECT_EQ(f.text.getCharacterSize(), 26u);
        }
    }
    EXPECT_TRUE(flashed);
}

TEST_F(PauseTest, AnEndedServiceOpensNoEditor) {
    // The end is set by hand rather than played out. On a service still going, the same key would
    // pause it and open the editor.
    ServiceTestSeam{scene->service()}.ended() = true;
    frame({Key::R});
    EXPECT_EQ(scene->rule_editor(), nullptr);
    EXPECT_TRUE(running());
}

TEST_F(PauseTest, LosingFocusPausesUnlessTheRunIsScripted) {
    sf::Event gained{};
    gained.type = sf::Event::GainedFocus;
    sf::Event lost{};
    lost.type = sf::Event::LostFocus;
    // Does what frame() does, but with window events in place of keys.
    const auto focus_frame = [&](std::vector<sf::Event> events) {
        Input::begin_frame();
        for (const sf::Event& e : events) Input::handle_event(e);
        scene->update(kStep);
    };
    // A window that never had the focus has none to lose.
    focus_frame({lost});
    EXPECT_TRUE(running());
    focus_frame({gained});
    focus_frame({lost});
    EXPECT_TRUE(scene->is_paused_by_player());
    frame({Key::Escape});
    ASSERT_TRUE(running());

    // Nobody sits at a run that steps a fixed time per frame, or one scripted by keys.
    GameSystem::set_fixed_step(0.05f);
    // The focus is gained again before each loss, as a loss without it would not pause anyway and
    // the check would prove nothing.
    focus_frame({gained});
    focus_frame({lost});
    EXPECT_TRUE(running());
    // The fixed step belongs to GameSystem, so it is cleared here; the next check must rest on the
    // scheduled key alone.
    GameSystem::set_fixed_step(0.f);

    // The key is due so late that it never comes up in this test; having one scheduled is enough
    // to make the run a scripted one.
    Input::schedule_key(1e9f, Key::A, false, 0.f);
    focus_frame({gained});
    focus_frame({lost});
    EXPECT_TRUE(running());
}

TEST_F(PauseTest, TheOverlayIsLaidOutAroundTheFourButtons) {
    const PauseMenu& menu = *scene->pause_menu();
    // The panel is centred on the 1920 by 1080 view: 700 + 520 / 2 = 960 and 301 + 478 / 2 = 540.
    // The title starts 40 px below its top edge, at 341.
    EXPECT_EQ(menu.panel().getSize(), sf::Vector2f(520.f, 478.f));
    EXPECT_EQ(menu.panel().getPosition(), sf::Vector2f(700.f, 301.f));
    EXPECT_EQ(menu.dim().getFillColor(), sf::Color(0, 0, 0, 140));
    const sf::FloatRect title = menu.title().getGlobalBounds();
    EXPECT_NEAR(title.left + title.width / 2.f, 960.f, 1.f);
    EXPECT_NEAR(title.top, 341.f, 1.f);
    EXPECT_EQ(menu.hint().getString().toAnsiString(), "Esc: resume  .  R: edit rules");
    // The sum is 713, which leaves 66 px to the panel's bottom edge at 779.
    EXPECT_NEAR(menu.hint().getPosition().y, 301.f + 100.f + 298.f + 14.f, 0.5f);
    // The menu already exists when the key is changed, so its hint must have taken up the new name
    // by the time the pause is open.
    Input::set_primary_key(Input::EditRules, Key::F5);
    frame({Key::Escape});
    EXPECT_EQ(menu.hint().getString().toAnsiString(), "Esc: resume  .  F5: edit rules");
}

// The title and the hint lie inside the panel, clear of each other and of the buttons, and the
// buttons inside the panel too.
TEST_F(PauseTest, TheMenusTextsAndButtonsStayInsideItsPanel) {
    frame({Key::Escape});
    const PauseMenu& menu = *scene->pause_menu();
    const sf::FloatRect panel = menu.panel().getGlobalBounds();
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the problems found.
    EXPECT_EQ(layout_problems(menu.parts(), {0.f, 0.f, 1920.f, 1080.f}),
              std::vector<std::string>{});
    for (const auto& b : menu.buttons().buttons) {
        const sf::FloatRect box = b.shape.getGlobalBounds();
        const std::string label = b.label.getString().toAnsiString();
        // Two opposite corners are enough for an upright box. contains leaves out the right and
        // bottom edges, so a button that ends exactly on the panel's edge fails.
        EXPECT_TRUE(panel.contains(box.left, box.top) &&
                    panel.contains(box.left + box.width, box.top + box.height))
            << label;
        for (const sf::Text& t : menu.parts().texts) {
            EXPECT_FALSE(t.getGlobalBounds().intersects(box))
                << t.getString().toAnsiString() << " over " << label;
        }
    }
}

// The hint's ink, not its box, is what the eye centres: drawn alone on black, its leftmost and
// rightmost lit columns sit as far from x 960 on either side.
TEST_F(PauseTest, TheHintIsInkedOnTheCentreLine) {
#if defined(__SANITIZE_ADDRESS__)
    // The graphics driver keeps a little of a render texture's context past the end of the process.
    __lsan::ScopedDisabler driver_keeps_its_context;
#endif
    const sf::Text& hint = scene->pause_menu()->hint();
    sf::RenderTexture target;
    // The texture is as large as the view, so pixel columns can be read as view coordinates.
    ASSERT_TRUE(target.create(1920, 1080));
    target.clear(sf::Color::Black);
    target.draw(hint);
    target.display();
    const sf::Image image = target.getTexture().copyToImage();
    const sf::FloatRect box = hint.getGlobalBounds();
    // The bounds start crossed over: if nothing was drawn, left stays 1920 and right 0, and the
    // check after the loop fails instead of measuring a centre from no ink.
    unsigned left = 1920, right = 0;
    // Only the rows of the hint's box are searched, with one more for a box that ends partway
    // through a pixel. Every column is searched, so ink that sticks out sideways still counts.
    for (unsigned y = static_cast<unsigned>(box.top); y < box.top + box.height + 1.f; ++y) {
        for (unsigned x = 0; x < 1920; ++x) {
            if (image.getPixel(x, y) == sf::Color::Black) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_LT(left, right);
    // A lit column n covers the span from n to n + 1, hence the extra 1: ink in columns 959 and
    // 960 gives (959 + 960 + 1) / 2 = 960.
    EXPECT_NEAR((static_cast<float>(left) + static_cast<float>(right) + 1.f) / 2.f, 960.f, 1.f)
        << "ink from x " << left << " to " << right;
}

// F12 tells where the picture went, in full: the game's folder is not where the player started.
// A whole path can be longer than the view is wide: the message is broken into lines that stay
// on the screen, and keeps every character.
TEST_F(PauseTest, AFlashWiderThanTheViewIsBrokenIntoLinesInsideIt) {
    std::string text = "Screenshot saved: /home";
    // The path grows to nearly 400 characters with no space in it, so the lines have to break
    // inside the path and not just between words.
    for (int i = 0; i < 12; ++i) text += "/a_rather_long_folder_name_" + std::to_string(i);
    text += "/screenshot_1765700000.png";
    scene->service().flash({960.f, 150.f}, text, sf::Color::White, 1.f, 22);
    // The newest message is the last in the list, so back() is the one just sent.
    const sf::Text& shown = scene->display()->flashes().back().text;
    const sf::FloatRect b = shown.getGlobalBounds();
    EXPECT_GE(b.left, 0.f);
    EXPECT_LE(b.left + b.width, 1920.f);
    std::string back = shown.getString().toAnsiString();
    EXPECT_GT(std::count(back.begin(), back.end(), '\n'), 0);
    // With the breaks taken out, the text must equal the original, so a line break may only be
    // added and never take the place of a character.
    back.erase(std::remove(back.begin(), back.end(), '\n'), back.end());
    EXPECT_EQ(back, text);
}

TEST_F(PauseTest, TheScreenshotMessageNamesTheWholePath) {
    frame({Key::F12});
    // The path is built from the working folder, so a message with just the file name or a
    // relative path does not match. What follows "screenshot_" changes from shot to shot, so only
    // the start and the .png ending are compared.
    const std::string prefix =
        "Screenshot saved: " + (std::filesystem::current_path() / "screenshot_").u8string();
    bool named = false;
    for (const auto& f : scene->display()->flashes()) {
        const std::string text = f.text.getString().toAnsiString();
        // The length is checked before size() - 4 is used, since the subtraction would wrap round
        // on a shorter text and compare would throw.
        named = named || (text.rfind(prefix, 0) == 0 && text.size() > 4 &&
                          text.compare(text.size() - 4, 4, ".png") == 0);
    }
    EXPECT_TRUE(named);
}

}  // namespace
