/*
 * Drives OptionsPanel without the scene around it: through press(), which feeds a key to the input
 * state and calls update(), through step() with a pointer frame, or by calling change() and
 * activate() on a row. The panel works on a copy, edit. Keys and volumes reach Options::current()
 * at once, while display changes wait for the Apply row and are dropped on leaving, which also
 * saves the file. Options, bindings and display are shared state, so they are reset around each
 * test, and table tests call SetUp() again for each case.
 */
#include "engine/audio.h"
#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "game/save/save_system.h"
#include "game/ui/options_panel.h"
#include "tests/support/font_fixture.h"
#include "tests/support/key_events.h"

#include <gtest/gtest.h>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using K = sf::Keyboard;
using P = OptionsPanel;

// A panel over the default options with an empty save folder, driven a frame at a time through
// the real input state (keys) or a built frame (mouse).
class OptionsPanelTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        // Returning here leaves save_dir empty, which is why TearDown() checks it before deleting
        // the folder.
        if (!ready()) return;
        Input::reset_for_tests();
        Options::current() = Options::defaults();
        Options::current().apply(false);
        // The folder carries the name of the running test, so tests running side by side do not
        // delete each other's files; remove_all() then drops what an earlier run left.
        save_dir = std::filesystem::path(::testing::TempDir()) /
                   ("options_panel_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(save_dir);
        SaveSystem::init(save_dir, save_dir);
        // Loaded last, once the defaults are in force. Tests that call SetUp() again count on this
        // to drop the edits, focus and message of the case before.
        panel.load(font, false);
    }

    void TearDown() override {
        Input::reset_for_tests();
        Options::current() = Options::defaults();
        // GameSystem keeps an applied display after the panel is gone, and some tests leave it
        // 1920 wide.
        GameSystem::set_display(Options::defaults().display());
        if (!save_dir.empty()) std::filesystem::remove_all(save_dir);
    }

    // One frame in which `key` goes down (none for Unknown), then the panel's update.
    bool press(K::Key key = K::Unknown) {
        test_keys::begin_frame(key);
        return panel.update();
    }

    // Looks a row up by kind, and a key row also by its action number; other rows carry index -1.
    // Tests can then name a row without knowing its place in the list. A miss is reported as a
    // failure here.
    int row_of(int kind, int index = -1) const {
        for (std::size_t i = 0; i < panel.rows.size(); ++i) {
            if (panel.rows[i].kind == kind && panel.rows[i].index == index) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no row of kind " << kind;
        return -1;
    }

    // Focus the key row of that remappable action and press Enter, plus the frame that follows.
    void start_capture(int action) {
        panel.focus = row_of(P::Key, action);
        press(K::Enter);
        // The frame of the opening Enter leaves the capture in CaptureStarted. This empty frame
        // moves it on to CaptureWaiting, from which the next key pressed is taken as the answer.
        press();
    }

    // Reads back what is on disk rather than what the panel holds in memory. A file that does not
    // exist gives an empty string, so a search in it finds nothing.
    std::string options_file() const {
        std::ifstream in(SaveSystem::options_path());
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    std::filesystem::path save_dir;
    OptionsPanel panel;
};

TEST_F(OptionsPanelTest, RowsFollowTheScreenFromDisplayToBack) {
    // Four display rows, three volumes, nine keys (actions 0 to 8), the reset and Back make 18.
    // Rows within a group are 38 apart, as in 181 + 3 * 38 = 295, with a wider gap before the next
    // group.
    ASSERT_EQ(panel.rows.size(), 18u);
    const std::vector<std::pair<int, float>> expected = {
        {P::Resolution, 181}, {P::WindowMode, 219}, {P::VSync, 257}, {P::ApplyDisplay, 295},
        {P::Master, 379},     {P::Effects, 417},    {P::Music, 455}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(panel.rows[i].kind, expected[i].first);
        EXPECT_FLOAT_EQ(panel.rows[i].y, expected[i].second);
    }
    EXPECT_FLOAT_EQ(panel.rows[row_of(P::Key, 8)].y, 843.f);
    EXPECT_FLOAT_EQ(panel.rows[row_of(P::ResetControls)].y, 881.f);
    EXPECT_FLOAT_EQ(panel.rows.back().y, 933.f);
    EXPECT_EQ(panel.value_text(row_of(P::Key, 0)), "W  (also Up arrow)");
    EXPECT_EQ(panel.value_text(row_of(P::Key, 4)), "E  (also Enter)");
    EXPECT_EQ(panel.value_text(row_of(P::Key, 8)), "F12");
    EXPECT_EQ(panel.value_text(row_of(P::Resolution)), "<  1600 x 900  >");
}

TEST_F(OptionsPanelTest, KeyCaptureRules) {
    struct Case {
        const char* what;
        int action;
        // Pressed one per frame once the capture is waiting; Unknown is a frame in which no key
        // goes down.
        std::vector<K::Key> presses;
        std::string message;
        bool error;
        bool still_capturing;
    };
    const std::string try_another = ", try another (Esc cancels)";
    const std::vector<Case> cases = {
        {"a key another action holds swaps the two",
         0,
         {K::S},
         "\"Move up\" is now S, \"Move down\" now uses W",
         false,
         false},
        {"a free key", 5, {K::K}, "\"Calm group\" is now K", false, false},
        {"a reserved key is refused",
         8,
         {K::Space},
         "Enter and Space are kept for confirm" + try_another,
         true,
         true},
        {"the arrows are kept",
         4,
         {K::Left},
         "The arrow keys always move and work the menus" + try_another,
         true,
         true},
        {"a key without a name",
         0,
         {K::Pause},
         "That key cannot be bound, try another (Esc cancels)",
         true,
         true},
        {"Escape after a refusal leaves the keys alone",
         0,
         {K::Space, K::Escape},
         "Unchanged",
         false,
         false},
        {"no key keeps waiting",
         0,
         {K::Unknown},
         "Press a key for \"Move up\"  (Esc or pad B cancels)",
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bindings changed by one case must not reach the next: after the swap, Up is on S and
        // Down on W, and a later case would start from those.
        SetUp();
        start_capture(c.action);
        for (K::Key k : c.presses) press(k);
        EXPECT_EQ(panel.message, c.message);
        EXPECT_EQ(panel.message_is_error, c.error);
        EXPECT_EQ(panel.is_capturing(), c.still_capturing);
        // Whether the key was taken or refused, the panel's copy and the options in force must
        // agree. The swap keeps the set valid: handing S to Up without giving W to Down would
        // leave two actions on one key.
        EXPECT_EQ(Options::current().keys, panel.edit.keys);
        EXPECT_TRUE(Options::current().problem().empty());
        if (c.error) {
            EXPECT_EQ(panel.sounds, std::vector<std::string>{"ui_error"});
        }
    }
}

TEST_F(OptionsPanelTest, ASwapIsInForceAndLogged) {
    const std::filesystem::path log = save_dir / "test.log";
    Log::init(log);
    start_capture(0);
    press(K::S);
    // The log is shut before it is read back, so that a line still in a buffer cannot be missed.
    Log::shutdown();
    EXPECT_EQ(Input::primary_key(Input::Up), K::S);
    EXPECT_EQ(Input::primary_key(Input::Down), K::W);
    // Only the primary key changes hands in a swap; the arrow stays with its own action.
    EXPECT_EQ(panel.value_text(row_of(P::Key, 1)), "W  (also Down arrow)");
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("[info] Options: up -> S"), std::string::npos);
}

// The Enter that opens the capture would otherwise be refused as a reserved key at once.
TEST_F(OptionsPanelTest, TheEnterThatStartsACaptureIsNotTheKey) {
    panel.focus = row_of(P::Key, 4);
    press(K::Enter);
    EXPECT_EQ(panel.capture, P::CaptureStarted);
    EXPECT_EQ(panel.value_text(panel.focus), "press a key...");
    EXPECT_EQ(panel.focus_bar.getFillColor(), sf::Color(121, 85, 72));
    // A second Enter in the very next frame is not taken either: that frame only moves the capture
    // from started to waiting, so there is no refusal and action 4 keeps E.
    press(K::Enter);
    EXPECT_EQ(panel.capture, P::CaptureWaiting);
    EXPECT_FALSE(panel.message_is_error);
    EXPECT_EQ(panel.edit.keys[4], K::E);
}

TEST_F(OptionsPanelTest, VolumesStepByTenWithinZeroToHundred) {
    struct Case {
        int kind;
        int start;
        int delta;
        int expected;
    };
    const std::vector<Case> cases = {
        {P::Master, 100, +1, 100}, {P::Master, 0, -1, 0},    {P::Master, 80, -1, 70},
        {P::Effects, 95, +1, 100}, {P::Effects, 50, +1, 60}, {P::Music, 70, -1, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " from " << c.start);
        SetUp();
        // A reference into the panel's copy, so the start value set here is the one change() works
        // from, and the check below reads the same field.
        int& volume = c.kind == P::Master    ? panel.edit.master
                      : c.kind == P::Effects ? panel.edit.effects
                                             : panel.edit.music;
        volume = c.start;
        panel.sounds.clear();
        panel.change(row_of(c.kind), c.delta);
        // A step is 10 and the result is held within 0 to 100: 95 up would be 105 and is cut to
        // 100, while 0 down stays 0.
        EXPECT_EQ(volume, c.expected);
        EXPECT_EQ(Options::current().master, panel.edit.master);
        EXPECT_EQ(Options::current().effects, panel.edit.effects);
        EXPECT_EQ(Options::current().music, panel.edit.music);
        // A music step puts "rush" ahead of the usual ui_toggle. The toggle sounds even when the
        // volume was already at its end, as in the step up from 100.
        const std::vector<std::string> heard = c.kind == P::Music
                                                   ? std::vector<std::string>{"rush", "ui_toggle"}
                                                   : std::vector<std::string>{"ui_toggle"};
        EXPECT_EQ(panel.sounds, heard);
    }
    // This reads what the last case left behind, music going from 70 to 60, so the number depends
    // on the order of the table.
    EXPECT_FLOAT_EQ(Audio::music_volume(), 60.f);
}

TEST_F(OptionsPanelTest, LeavingDropsDisplayChangesNotAppliedAndSavesTheOldResolution) {
    const std::filesystem::path log = save_dir / "test.log";
    Log::init(log);
    // The change is made to the panel's copy alone. It now differs from the options in force,
    // which still hold resolution 1, and that difference is what counts as pending.
    panel.change(row_of(P::Resolution), +1);
    EXPECT_TRUE(panel.display_pending());
    EXPECT_EQ(panel.label_text(row_of(P::ApplyDisplay)),
              "> Apply display (changes not applied yet)");
    EXPECT_TRUE(press(K::Escape));
    Log::shutdown();

    // Leaving puts the display fields of the copy back before it saves. Without that the file
    // would receive a size the player never applied.
    EXPECT_FALSE(panel.display_pending());
    EXPECT_EQ(Options::current().resolution, 1);
    EXPECT_NE(options_file().find("\"resolution\": \"1600x900\""), std::string::npos);
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("[info] Options: display changes not applied were dropped"),
              std::string::npos);
}

TEST_F(OptionsPanelTest, ApplyDisplayPutsThePendingWindowInForceAndSaves) {
    panel.change(row_of(P::Resolution), +1);
    panel.change(row_of(P::VSync), +1);
    // Both changes come into force together here, and the file is written at once: the check on it
    // below runs without leaving the panel.
    panel.activate(row_of(P::ApplyDisplay));
    EXPECT_EQ(panel.message, "Display applied: 1920 x 1080, Windowed, VSync off");
    EXPECT_FALSE(panel.display_pending());
    EXPECT_EQ(GameSystem::get_display().width, 1920u);
    EXPECT_FALSE(GameSystem::get_display().vsync);
    EXPECT_NE(options_file().find("\"resolution\": \"1920x1080\""), std::string::npos);
}

// The monitor decides: a fullscreen size it lacks gives way to the desktop's, and the message
// says so rather than repeating the choice.
TEST_F(OptionsPanelTest, FullscreenAtASizeTheMonitorLacksNamesTheModeApplied) {
    if (!platform::display_available()) GTEST_SKIP() << "no display: run under xvfb-run";
    // Two steps on from Windowed pass Borderless and reach Fullscreen, with the resolution left at
    // its default.
    panel.change(row_of(P::WindowMode), +2);
    const DisplaySettings chosen = panel.edit.display();
    ASSERT_EQ(chosen.mode, DisplaySettings::Fullscreen);
    // Xvfb offers only its screen's size; a real monitor may well have 1600 x 900.
    if (sf::VideoMode(chosen.width, chosen.height, 32).isValid())
        GTEST_SKIP() << "1600 x 900 is a fullscreen mode of this monitor";
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    panel.activate(row_of(P::ApplyDisplay));
    EXPECT_EQ(panel.message, "Display applied: " + std::to_string(desktop.width) + " x " +
                                 std::to_string(desktop.height) +
                                 ", Fullscreen, VSync on (the monitor has no 1600 x 900 mode)");
}

// A plain file where the save folder was makes every write fail.
TEST_F(OptionsPanelTest, ASaveThatFailsIsNeverReportedAsDone) {
    // The folder has to go first, since a file cannot be created under a name that a directory
    // holds.
    std::filesystem::remove_all(save_dir);
    std::ofstream(save_dir) << "not a folder";
    panel.change(row_of(P::Resolution), +1);
    panel.activate(row_of(P::ApplyDisplay));
    EXPECT_TRUE(panel.save_failed);
    EXPECT_TRUE(panel.message_is_error);
    EXPECT_EQ(panel.message, std::string("Display applied: 1920 x 1080, Windowed, VSync on. ") +
                                 P::save_failed_text());
    // A failed save does not undo the display: the new width stays in force, and the message
    // reports both the change and the failure.
    EXPECT_EQ(GameSystem::get_display().width, 1920u);
    panel.leave();
    EXPECT_TRUE(panel.save_failed);
    // The file must be removed before a folder can take its name. leave() tries the save again
    // each time, so the same call that failed above now succeeds and clears save_failed.
    std::filesystem::remove(save_dir);
    std::filesystem::create_directories(save_dir);
    panel.leave();
    EXPECT_FALSE(panel.save_failed);
}

TEST_F(OptionsPanelTest, ResetControlsRestoresEveryKeyAndSavesOnLeaving) {
    // Gives the reset something to undo: taking S for Up also moves Down to W, so more than the
    // captured action has changed.
    start_capture(0);
    press(K::S);
    start_capture(7);
    press(K::F5);
    panel.activate(row_of(P::ResetControls));
    EXPECT_EQ(panel.message, "Controls reset to the defaults");
    EXPECT_EQ(panel.edit.keys, Options::defaults().keys);
    EXPECT_EQ(Options::current().keys, Options::defaults().keys);
    EXPECT_EQ(Input::primary_key(Input::Up), K::W);
    EXPECT_EQ(Input::primary_key(Input::Debug), K::F1);
    // Captures and the reset take effect at once but write nothing; the file first appears when
    // Back leaves the panel. Apply display differs, as it saves by itself.
    EXPECT_FALSE(std::filesystem::exists(SaveSystem::options_path()));
    panel.activate(row_of(P::Back));
    EXPECT_NE(options_file().find("\"up\": \"W\""), std::string::npos);
}

TEST_F(OptionsPanelTest, PointerOverTheWindowModeRow) {
    struct Case {
        const char* what;
        float x;
        bool right;
        float wheel;
        DisplaySettings::Mode expected;
        int focus;
    };
    const float y = 219.f + 20.f;
    // The modes run Windowed, Borderless, Fullscreen and wrap, so a step back from the default
    // Windowed gives Fullscreen. The rows still take the pointer at x 1120 but not at 1121. Off
    // them, the mode stays as it was and so does the focus on row 0.
    const std::vector<Case> cases = {
        {"a right click steps back, wrapping", 400.f, true, 0.f, DisplaySettings::Fullscreen, 1},
        {"wheel up steps forward", 400.f, false, 1.f, DisplaySettings::Borderless, 1},
        {"wheel down steps back", 1110.f, false, -1.f, DisplaySettings::Fullscreen, 1},
        {"at the band's right end", 1120.f, false, 1.f, DisplaySettings::Borderless, 1},
        {"right of the rows", 1121.f, true, 0.f, DisplaySettings::Windowed, 0},
        {"left of the panel", 259.f, true, 0.f, DisplaySettings::Windowed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        P::Frame f;
        f.in_view = true;
        f.pointer = {c.x, y};
        f.right_click = c.right;
        f.wheel = c.wheel;
        // step() returns true when the panel is to be left, so a frame that only changes a value
        // has to give false.
        EXPECT_FALSE(panel.step(f));
        EXPECT_EQ(panel.edit.window, c.expected);
        EXPECT_EQ(panel.focus, c.focus);
    }
}

// A left click on a drawn "<" steps the row back, on its ">" forward, and elsewhere on the row
// forward as Enter does, on every row that has the arrows.
TEST_F(OptionsPanelTest, ALeftClickOnAnArrowStepsTheWayItPoints) {
    enum Where { OnLess, OnMore, OnLabel };
    struct Case {
        const char* what;
        int kind;
        Where where;
        // An offset from the default resolution, whereas mode and vsync are the values expected
        // after the click.
        int resolution_step;
        int mode;
        bool vsync;
    };
    const Options d = Options::defaults();
    const int windowed = DisplaySettings::Windowed;
    const Case cases[] = {
        {"resolution <", P::Resolution, OnLess, -1, windowed, d.vsync},
        {"resolution >", P::Resolution, OnMore, +1, windowed, d.vsync},
        {"resolution label", P::Resolution, OnLabel, +1, windowed, d.vsync},
        {"window mode <", P::WindowMode, OnLess, 0, DisplaySettings::Fullscreen, d.vsync},
        {"window mode >", P::WindowMode, OnMore, 0, DisplaySettings::Borderless, d.vsync},
        {"vsync <", P::VSync, OnLess, 0, windowed, !d.vsync},
        {"vsync >", P::VSync, OnMore, 0, windowed, !d.vsync},
    };
    const int resolutions = static_cast<int>(Options::kResolutions);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const int row = row_of(c.kind);
        const float y = panel.rows[static_cast<std::size_t>(row)].y + 20.f;
        // The arrows where the player sees them: the middle of the first and last glyphs.
        const sf::Text* value = nullptr;
        // Picks the value drawn at the height of the row. Glyph bounds are lower than the row
        // itself, so they are stretched by 10 at the bottom to reach y; if nothing matches, value
        // stays null and the assertion stops the test.
        for (const sf::Text& t : panel.values) {
            const sf::FloatRect b = t.getGlobalBounds();
            if (b.top <= y && y < b.top + b.height + 10.f) value = &t;
        }
        ASSERT_NE(value, nullptr);
        const std::size_t n = value->getString().getSize();
        ASSERT_EQ(value->getString()[0], '<');
        ASSERT_EQ(value->getString()[n - 1], '>');
        // A glyph begins at the position of its index and ends where the next begins, so the mean
        // of the two is its middle. For the last one, i + 1 equals n, for which SFML returns the
        // end of the string.
        const auto middle = [&](std::size_t i) {
            return (value->findCharacterPos(i).x + value->findCharacterPos(i + 1).x) / 2.f;
        };
        P::Frame click;
        click.in_view = true;
        click.left_click = true;
        click.pointer = {c.where == OnLess   ? middle(0)
                         : c.where == OnMore ? middle(n - 1)
                                             : 400.f,
                         y};
        EXPECT_FALSE(panel.step(click));
        EXPECT_EQ(panel.focus, row);
        // Adding the count first keeps the remainder from going negative on a step back from index
        // 0. From the default, index 1, "<" gives (1 - 1 + n) % n = 0.
        EXPECT_EQ(panel.edit.resolution,
                  (d.resolution + c.resolution_step + resolutions) % resolutions);
        EXPECT_EQ(panel.edit.window, c.mode);
        EXPECT_EQ(panel.edit.vsync, c.vsync);
    }
}

TEST_F(OptionsPanelTest, HoverFocusesAndAClickOnBackLeaves) {
    P::Frame hover;
    hover.in_view = true;
    hover.moved = true;
    hover.pointer = {500.f, 417.f};  // the top edge of the effects row
    EXPECT_FALSE(panel.step(hover));
    EXPECT_EQ(panel.focus, row_of(P::Effects));
    EXPECT_EQ(panel.sounds, std::vector<std::string>{"ui_move"});

    P::Frame click;
    click.in_view = true;
    click.left_click = true;
    // A point 37 below the top of the Back row still belongs to it, so a row fills nearly the
    // whole step of 38.
    click.pointer = {500.f, 933.f + 37.f};
    EXPECT_TRUE(panel.step(click));
    // The sound list holds the latest frame only: ui_move from the hover is gone.
    EXPECT_EQ(panel.sounds, std::vector<std::string>{"ui_back"});
    EXPECT_TRUE(std::filesystem::exists(SaveSystem::options_path()));
}

TEST_F(OptionsPanelTest, KeyboardFocusWrapsAndEscapeLeaves) {
    // The focus starts on row 0, so Up wraps to the last row, Back, and Down wraps to the first
    // again. Backspace at the end leaves the panel just as Escape does.
    EXPECT_FALSE(press(K::Up));
    EXPECT_EQ(panel.focus, row_of(P::Back));
    EXPECT_FALSE(press(K::Down));
    EXPECT_EQ(panel.focus, 0);
    EXPECT_TRUE(press(K::Backspace));
}

TEST_F(OptionsPanelTest, LayoutInTheMenuAndOverAService) {
    EXPECT_EQ(panel.panel_box.getPosition(), sf::Vector2f(260.f, 35.f));
    EXPECT_EQ(panel.panel_box.getSize(), sf::Vector2f(1400.f, 1048.f));
    EXPECT_EQ(panel.focus_bar.getPosition(), sf::Vector2f(300.f, 181.f));
    EXPECT_EQ(panel.focus_bar.getFillColor(), sf::Color(84, 110, 122));
    EXPECT_EQ(panel.labels.size(), panel.rows.size());
    ASSERT_EQ(panel.bar_fills.size(), 3u);
    // A volume of 80 out of 100 fills that share of a bar 240 wide: 0.8 * 240 = 192.
    EXPECT_EQ(panel.bar_fills[0].getSize(), sf::Vector2f(192.f, 14.f)) << "80 of 240";
    EXPECT_EQ(panel.column_box.getSize(), sf::Vector2f(500.f, 520.f));
    ASSERT_EQ(panel.column_lines.size(), 15u);
    // Lines start at 143 and follow 29 apart, which puts the last, index 14, at 143 + 406 = 549.
    EXPECT_FLOAT_EQ(panel.column_lines[14].getPosition().y, 143.f + 29.f * 14.f);
    EXPECT_EQ(panel.column_lines[10].getFillColor(), sf::Color(255, 204, 128));
    EXPECT_FLOAT_EQ(panel.message_text.getPosition().y, 985.f);
    EXPECT_EQ(panel.title.getString().toAnsiString(), "Options");
    EXPECT_EQ(panel.labels.back().getString().toAnsiString(), "> Back to the menu (saves)");

    // Loading the same panel again switches it to its form over a paused service. The backdrop is
    // black at alpha 160 of 255, so what lies behind still shows through.
    panel.load(font, true);
    EXPECT_EQ(panel.title.getString().toAnsiString(), "Options  (service paused)");
    EXPECT_EQ(panel.labels.back().getString().toAnsiString(), "> Back to the pause menu (saves)");
    EXPECT_EQ(panel.backdrop.getFillColor(), sf::Color(0, 0, 0, 160));
}

}  // namespace
