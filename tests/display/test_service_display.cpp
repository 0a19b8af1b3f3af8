/*
 * Checks what the player reads on the heads-up display, in three stages of growing cost. The first
 * tests call the free functions in hud and fmt_time with plain values and compare the returned
 * text, colour or fraction, so they need no window. The next load a ServiceScene, write figures
 * into its service through ServiceTestSeam, call update_hud and then measure the display's texts
 * and bars. The last open a real window, play a seeded service to a chosen moment, draw one frame
 * and compare where labels wanted to be with where they were placed. Rules, play settings, key
 * bindings and the Renderer are shared by the whole process, so the fixtures put back what they
 * change.
 */
#include "game/common/win_targets.h"
#include "game/display/hud_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>

#include "engine/input.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "game/common/fmt_time.h"
#include "game/common/text_size.h"
#include "game/display/service_display.h"
#include "game/floor/cmp_guest.h"
#include "game/play/service_scene.h"
#include "game/replay/replay_restaurant.h"
#include "game/restaurants/restaurant_catalogue.h"
#include "game/rules/rule_book.h"
#include "game/rules/test_rule_sets.h"
#include "game/screen_table.h"
#include "game/screens_common/play_settings.h"
#include "game/service/service.h"
#include "tests/support/service_test_seam.h"

#include <SFML/Graphics/RenderWindow.hpp>

namespace {

// Fractions are dropped, not rounded, so 75.9 reads 01:15 and 59.99 stays at 00:59. Minutes do not
// roll over into hours (3600 gives 60:00), and times below zero read 00:00.
TEST(FmtTime, WholeSecondsAsMinutesAndSeconds) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0.f, "00:00"},    {75.9f, "01:15"}, {59.99f, "00:59"},
                 {3600.f, "60:00"}, {-3.f, "00:00"},  {-0.5f, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(fmt_time(c.seconds), c.text) << c.seconds;
}

// The second argument counts up to 120 and the first line shows what is left of it; the third is
// the whole time played. Once the first argument reaches 4 there is no next rush, and the second
// argument no longer shows.
TEST(HudClock, CountsToTheNextRushUntilThePeak) {
    EXPECT_EQ(hud::clock_text(1, 0.f, 0.f), "next in 02:00\nplayed 00:00");
    // 120 - 119.5 leaves half a second, which is cut to 00:00, while 359.5 s played is cut to
    // 05:59.
    EXPECT_EQ(hud::clock_text(3, 119.5f, 359.5f), "next in 00:00\nplayed 05:59");
    EXPECT_EQ(hud::clock_text(4, 10.f, 370.f), "peak (steady)\nplayed 06:10");
    EXPECT_EQ(hud::clock_text(5, 0.f, 500.f), "peak (steady)\nplayed 08:20");
}

// The text goes at exactly 120 s, not when the countdown first reads zero: at 119.9 the remaining
// 0.1 s still shows as 00:00, and from 120 on the result is an empty string.
TEST(HudClock, WarmUpCountsDownAndThenDisappears) {
    EXPECT_EQ(hud::warm_up_text(0.f), "warm-up 02:00\nthen a score below 0 loses");
    EXPECT_EQ(hud::warm_up_text(119.9f), "warm-up 00:00\nthen a score below 0 loses");
    EXPECT_EQ(hud::warm_up_text(120.f), "");
    EXPECT_EQ(hud::warm_up_text(400.f), "");
}

TEST(HudCounters, TwoLinesOfCounts) {
    EXPECT_EQ(hud::counters_text(12, 3, 4, 1), "served 12 . walkouts 3\nwaiting 4 . complaints 1");
}

// The order of the roles is fixed by the function, and a role absent from the map still gets its
// place with a dash, so an empty map gives the full line.
TEST(HudTrace, EveryRoleInOrderWithADashForNone) {
    EXPECT_EQ(hud::trace_text({}),
              "RULE TRACE (P rule, T task) >  Host: -   .   Waiter: -   .   Runner: -   .   "
              "Bartender: -   .   Manager: -");
    const std::map<Role, std::string> fired = {{Role::Manager, "by hand: Greet (T3)"},
                                               {Role::Waiter, "P2 Seat group (T7)"}};
    EXPECT_EQ(hud::trace_text(fired),
              "RULE TRACE (P rule, T task) >  Host: -   .   Waiter: P2 Seat group (T7)   .   "
              "Runner: -   .   Bartender: -   .   Manager: by hand: Greet (T3)");
}

// An idle alert in the Runner's part makes the line longer than the bar: it closes up, then cuts
// the longest staff entries, and the Manager's part is never cut.
TEST(HudTrace, ALongLineFitsTheLimitAndKeepsTheManagersPartWhole) {
    const std::map<Role, std::string> fired = {
        {Role::Host, "P1 Greet (T112)"},
        {Role::Waiter, "P3 Take order (T107)"},
        {Role::Runner, "idle: no rule takes Reset table at table 12"},
        {Role::Bartender, "P1 Make drinks (T109)"},
        {Role::Manager, "by hand: Serve food (T98)"}};
    // Without a limit the line is 225 characters, which is the measure for the limits below.
    const std::string wide = hud::trace_text(fired);
    EXPECT_EQ(hud::trace_text(fired, wide.size()), wide) << "a line that fits is left alone";
    // Closing up turns each of the four seven-character separators into three characters and saves
    // 16. That is more than the 4 asked for here, so no entry may be cut and the Runner's text
    // must still be whole.
    const std::string narrow = hud::trace_text(fired, wide.size() - 4);
    EXPECT_EQ(narrow.find("   .   "), std::string::npos);
    EXPECT_NE(narrow.find("Runner: idle: no rule takes Reset table at table 12 . "),
              std::string::npos);
    // Closed up, the line still has 209 characters, so these limits force 13 and 33 more to go.
    // The Runner's entry is the longest and loses text first, yet its opening words must survive,
    // and a tilde marks a cut.
    for (std::size_t limit : {196u, 176u}) {
        const std::string cut = hud::trace_text(fired, limit);
        EXPECT_LE(cut.size(), limit);
        EXPECT_NE(cut.find("Manager: by hand: Serve food (T98)"), std::string::npos) << limit;
        EXPECT_NE(cut.find("Runner: idle: no rule"), std::string::npos) << limit;
        EXPECT_NE(cut.find("~"), std::string::npos) << limit;
    }
}

// 74 is the widest a line can come out: 74 characters pass untouched, while 75 become 73 and a
// tilde, which is 74 again.
TEST(HudDebug, LinesOf75OrMoreAreCutTo73AndATilde) {
    const std::string s73(73, 'a');
    EXPECT_EQ(hud::cut_debug_line(s73), s73);
    EXPECT_EQ(hud::cut_debug_line(std::string(74, 'b')), std::string(74, 'b'));
    EXPECT_EQ(hud::cut_debug_line(std::string(75, 'c')), std::string(73, 'c') + "~");
    EXPECT_EQ(hud::cut_debug_line(std::string(200, 'd')), std::string(73, 'd') + "~");
    // The cut applies to each line before joining, so a long line in the middle does not affect
    // its neighbours, and no newline follows the last one.
    EXPECT_EQ(hud::join_debug_lines({"one", std::string(80, 'x'), "three"}),
              "one\n" + std::string(73, 'x') + "~\nthree");
}

// The budget goes into the second line, so a text of one line drops it: the 4 and 1.2 passed for
// the idle Host appear nowhere.
TEST(HudDebug, StaffTextGetsItsThinkingBudgetOnTheSecondLine) {
    const auto one = hud::staff_debug_lines("Host idle", 4, 1.2f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], "Host idle");
    // The three-space indent of the second line is taken off and put back in front of the bracket,
    // so the rule's text follows after a single space.
    const auto two = hud::staff_debug_lines("Waiter walking T4\n   P1 Seat group", 3, 0.85f);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], "Waiter walking T4");
    EXPECT_EQ(two[1], "   [3r +0.85s] P1 Seat group");
    // A second line shorter than the indent it replaces must not read past the end.
    const auto short_rest = hud::staff_debug_lines("Runner\n ", 0, 0.f);
    ASSERT_EQ(short_rest.size(), 2u);
    EXPECT_EQ(short_rest[1], "   [0r +0.00s] ");
}

// Times are rounded up, so 3.2 shows as 4s and a dish does not read 0s while it still has time to
// go. Times already past show as 0s, and the input need not be sorted.
TEST(HudKitchen, CookingShowsTheFourSoonestThenHowManyMore) {
    EXPECT_EQ(hud::cooking_text({3.2f}), "cooking: 4s");
    EXPECT_EQ(hud::cooking_text({12.f, 0.f, -0.4f, 5.01f}), "cooking: 0s 0s 6s 12s");
    // Sorted, the six are 1.1, 2, 7, 9.5, 11.9 and 14. The first four round up to 2, 2, 7 and 10,
    // and the other two become +2.
    EXPECT_EQ(hud::cooking_text({9.5f, 1.1f, 14.f, 2.f, 7.f, 11.9f}), "cooking: 2s 2s 7s 10s +2");
}

TEST(HudKitchen, DrinkOrdersAgreeWithTheirCount) {
    EXPECT_EQ(hud::drink_orders_text(1), "1 drink order");
    EXPECT_EQ(hud::drink_orders_text(3), "3 drink orders");
}

// The score bar names the target in force; a win score from --win-score is shown as before.
TEST(HudScore, TargetTextNamesTheTargetInForce) {
    EXPECT_EQ(hud::target_text(5000), "/ 5,000 POINTS TO WIN (EXPERT)");
    EXPECT_EQ(
        hud::target_text(win_targets::at(0).score),
        "/ " + win_targets::points_text(win_targets::at(0).score) + " POINTS TO WIN (RELAXED)");
    EXPECT_EQ(hud::target_text(400), "/ 400 POINTS TO WIN");
    EXPECT_EQ(hud::target_text(12000), "/ 12,000 POINTS TO WIN");
    // Another restaurant's scores name its targets, and Tavolune's are no targets there.
    const win_targets::Scores cafe = {1800, 2600, 4100};
    EXPECT_EQ(hud::target_text(2600, cafe), "/ 2,600 POINTS TO WIN (STANDARD)");
    EXPECT_EQ(hud::target_text(5000, cafe), "/ 5,000 POINTS TO WIN");
}

// The restaurant's name on the score bar is cut to the room beside the score, never inside a
// character.
TEST(HudScore, TheRestaurantsNameFitsBesideTheScore) {
    EXPECT_EQ(hud::restaurant_text("Tavolune"), "Tavolune");
    // 26 is the longest name shown whole; one more and it becomes 25 and a tilde, so the result is
    // never wider than 26.
    const std::string exact(26, 'x');
    EXPECT_EQ(hud::restaurant_text(exact), exact);
    EXPECT_EQ(hud::restaurant_text(exact + "y"), std::string(25, 'x') + "~");
    // Length is counted in bytes: this name has 26 characters but 28 bytes, so it is cut. Keeping
    // 25 bytes would split the first two-byte letter, so that letter is dropped whole and 24
    // remain before the tilde.
    EXPECT_EQ(hud::restaurant_text(std::string(24, 'x') + "\xc3\xa9\xc3\xa9"),
              std::string(24, 'x') + "~");
}

// The fraction is held between 0 and 1, so a negative score cannot give a bar of negative width
// and a score past the target cannot overrun it. Zero still counts as a good score for the colour;
// red starts at -1.
TEST(HudScore, BarFractionIsClampedAndNegativeScoresAreRed) {
    EXPECT_FLOAT_EQ(hud::score_fraction(2500, 5000), 0.5f);
    EXPECT_FLOAT_EQ(hud::score_fraction(-200, 5000), 0.f);
    EXPECT_FLOAT_EQ(hud::score_fraction(7000, 5000), 1.f);
    EXPECT_FLOAT_EQ(hud::score_fraction(0, 5000), 0.f);
    EXPECT_EQ(hud::score_colour(0), sf::Color(255, 213, 79));
    EXPECT_EQ(hud::score_colour(4999), sf::Color(255, 213, 79));
    EXPECT_EQ(hud::score_colour(-1), sf::Color(255, 82, 82));
}

// Both limits are exclusive: 60 is already yellow and 30 already red. Values below 0 stay red.
TEST(HudReputation, GreenAboveSixtyYellowAboveThirtyElseRed) {
    const sf::Color green(102, 187, 106), yellow(255, 202, 40), red(239, 83, 80);
    const struct {
        int reputation;
        sf::Color colour;
    } cases[] = {{100, green}, {61, green}, {60, yellow}, {31, yellow},
                 {30, red},    {0, red},    {-5, red}};
    for (const auto& c : cases)
        EXPECT_EQ(hud::reputation_colour(c.reputation), c.colour) << c.reputation;
}

// Key bindings are static state of Input, shared by the whole process. They are reset before each
// test, so earlier rebinding cannot change the expected text, and after it, so later tests see the
// default keys.
class HudControls : public ::testing::Test {
protected:
    void SetUp() override { Input::reset_for_tests(); }
    void TearDown() override { Input::reset_for_tests(); }
};

TEST_F(HudControls, DefaultKeysReadAsTheHouseLine) {
    EXPECT_EQ(hud::controls_text(),
              "WASD/arrows move  .  E interact (claim a task in reach)  .  Q calm  .  R edit "
              "rules  .  Esc pause  .  Tab inspect  .  F1 debug  .  F12 screenshot");
}

// Four one-letter names are run together as IJKL. As soon as one name is longer, as with Num8, the
// four are set apart by spaces, since Num8JKL could not be read as separate keys.
TEST_F(HudControls, RemappedKeysShowAsBound) {
    Input::set_primary_key(Input::Up, Input::Key::I);
    Input::set_primary_key(Input::Left, Input::Key::J);
    Input::set_primary_key(Input::Down, Input::Key::K);
    Input::set_primary_key(Input::Right, Input::Key::L);
    Input::set_primary_key(Input::Interact, Input::Key::F);
    Input::set_primary_key(Input::Calm, Input::Key::C);
    EXPECT_EQ(hud::controls_text(),
              "IJKL/arrows move  .  F interact (claim a task in reach)  .  C calm  .  R edit "
              "rules  .  Esc pause  .  Tab inspect  .  F1 debug  .  F12 screenshot");
    Input::set_primary_key(Input::Up, Input::Key::Numpad8);
    EXPECT_EQ(hud::controls_text().substr(0, 22), "Num8 J K L/arrows move");
}

// With the arrows bound as the primary keys too, the usual "/arrows" would repeat them, so the
// whole group shrinks to one word.
TEST_F(HudControls, ArrowsAsPrimaryKeysAreNamedOnce) {
    Input::set_primary_key(Input::Up, Input::Key::Up);
    Input::set_primary_key(Input::Left, Input::Key::Left);
    Input::set_primary_key(Input::Down, Input::Key::Down);
    Input::set_primary_key(Input::Right, Input::Key::Right);
    EXPECT_EQ(hud::controls_text().substr(0, 12), "arrows move ");
}

// A watched recording names its own keys: Space and the number keys are fixed, leaving and
// inspecting follow the keys bound now.
TEST_F(HudControls, AReplayNamesItsOwnKeysAndItsState) {
    // While paused the label gives the state in place of the speed, so the 4 passed in does not
    // show.
    EXPECT_EQ(hud::replay_label_text(4, false), "REPLAY 4x");
    EXPECT_EQ(hud::replay_label_text(4, true), "REPLAY PAUSED");
    EXPECT_EQ(hud::replay_controls_text(false),
              "Space pause  .  1-4 speed 1x 2x 4x 8x  .  Tab or the mouse: inspect a worker  .  "
              "Esc leave the replay  .  F12 screenshot");
    // rfind with position 0 looks only at the start of the string, so this checks how the line
    // begins.
    EXPECT_EQ(hud::replay_controls_text(true).rfind("Space resume  .  ", 0), 0u);
    EXPECT_EQ(hud::replay_banner_text(2, false),
              "Watching a recorded service at 2x  .  Space: pause");
    EXPECT_NE(hud::replay_banner_text(2, true).find("Space: resume"), std::string::npos);
    Input::set_primary_key(Input::Pause, Input::Key::P);
    Input::set_primary_key(Input::Inspect, Input::Key::I);
    const std::string moved = hud::replay_controls_text(false);
    EXPECT_NE(moved.find("  I or the mouse: inspect"), std::string::npos) << moved;
    EXPECT_NE(moved.find("  P leave the replay"), std::string::npos) << moved;
    EXPECT_EQ(moved.find("interact"), std::string::npos) << "no playing keys while watching";
}

}  // namespace

namespace {

// The evaluation runs services with no display: a service with nobody listening draws nothing,
// and flashing or playing a sound must not need a font or a device.
TEST(HudHeadless, AServiceWithoutListenerDrawsNothing) {
    // No scene or display is attached here, so is_drawing must stay false even after start, and
    // the calls below have nowhere to put their text or sound.
    Service service{ServiceConfig{}};
    service.start();
    EXPECT_FALSE(service.floor().is_drawing());
    service.flash({960.f, 150.f}, "nobody reads this", sf::Color::White, 1.f, 22);
    service.play_sound("rush");
    EXPECT_TRUE(service.advance(0.05f, ManagerInput{}));
}

}  // namespace

namespace {

// A drawing service on the shipped map, refreshed after its figures are set by hand.
class HudSceneTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp at once and leaves scene null, which TearDown relies on. The
    // shared rule book must be saved before it is overwritten, and the default rules must be in
    // place before the scene is built and loaded.
    void SetUp() override {
        if (!platform::display_available()) GTEST_SKIP() << "no display: run under xvfb-run";
        saved_rules = RuleBook::current();
        RuleBook::current() = default_rule_sets();
        scene = std::make_shared<ServiceScene>(game_screens(play));
        scene->load();
    }
    // gtest calls this even after a skip in SetUp. A null scene then means that no rules were
    // saved, and restoring would overwrite the rule book with an empty saved_rules.
    void TearDown() override {
        if (!scene) return;
        scene->unload();
        RuleBook::current() = saved_rules;
    }

    // Dereferences without a check, so call it from a test body, which does not run when SetUp has
    // skipped.
    const ServiceDisplay& display() const { return *scene->display(); }

    // Global bounds include the text's position, so this gives a coordinate in the view. It is
    // used for right-aligned texts, whose right edge must hold still while their width changes.
    static float right_edge(const sf::Text& text) {
        return text.getGlobalBounds().left + text.getGlobalBounds().width;
    }

    RuleSets saved_rules;
    PlaySettings play;
    std::shared_ptr<ServiceScene> scene;
};

TEST_F(HudSceneTest, ScoreAndReputationBarsFollowTheFigures) {
    // Figures written through the seam are followed by update_hud before the display is read,
    // because that call carries them over to the texts and bars.
    ServiceTestSeam{scene->service()}.points().score = 2500;
    ServiceTestSeam{scene->service()}.points().reputation = 61;
    scene->update_hud();
    EXPECT_FLOAT_EQ(display().score_bar_fill().getSize().x, 350.f);
    EXPECT_EQ(display().score_text().getFillColor(), sf::Color(255, 213, 79));
    const sf::FloatRect score = display().score_text().getGlobalBounds();
    EXPECT_NEAR(score.left + score.width / 2.f, 760.f, 1.f);
    EXPECT_NEAR(score.top, 4.f, 1.f);
    // The reputation bar is 3 wide per point: 61 x 3 = 183.
    EXPECT_FLOAT_EQ(display().reputation_bar_fill().getSize().x, 183.f);
    EXPECT_EQ(display().reputation_bar_fill().getFillColor(), sf::Color(102, 187, 106));
    EXPECT_EQ(display().reputation_value().getString().toAnsiString(), "61");
    EXPECT_NEAR(right_edge(display().reputation_value()), 1486.f, 1.f);
    EXPECT_NEAR(right_edge(display().lock_text()), 1900.f, 1.f);

    // The second round takes both figures across their colour limits, and the score bar must
    // shrink to 0 rather than grow leftwards.
    ServiceTestSeam{scene->service()}.points().score = -40;
    ServiceTestSeam{scene->service()}.points().reputation = 30;
    scene->update_hud();
    EXPECT_FLOAT_EQ(display().score_bar_fill().getSize().x, 0.f);
    EXPECT_EQ(display().score_text().getFillColor(), sf::Color(255, 82, 82));
    EXPECT_EQ(display().reputation_bar_fill().getFillColor(), sf::Color(239, 83, 80));
    EXPECT_NEAR(right_edge(display().reputation_value()), 1486.f, 1.f);
}

TEST_F(HudSceneTest, TheDebugPanelListsAtMostTenTasksAndFitsItsText) {
    // The service has not been advanced, so the board holds just these twelve tasks, numbered from
    // T1. The heading must count them all while the list ends at T10. The spaces around the number
    // in the searches below keep it from matching part of a longer one.
    for (int i = 0; i < 12; ++i)
        ServiceTestSeam{scene->service()}.floor().board.post(
            TaskType::RESET, nullptr,
            &ServiceTestSeam{scene->service()}.floor().restaurant.tables.front());
    scene->set_debug(true);
    scene->update_hud();
    const std::string text = display().debug_text().getString().toAnsiString();
    EXPECT_NE(text.find("Task board (12):"), std::string::npos);
    EXPECT_NE(text.find("   T10 "), std::string::npos);
    EXPECT_EQ(text.find("   T11 "), std::string::npos);
    EXPECT_FLOAT_EQ(display().debug_panel().getSize().y,
                    display().debug_text().getLocalBounds().height + 24.f);
    // Walks the text line by line. The last line has no newline, so its end is set to the text's
    // size; start then becomes size + 1 and the loop ends.
    for (std::size_t start = 0, end; start <= text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // 74 is 73 kept characters and the tilde, or a line of 74 that needed no cut.
        EXPECT_LE(end - start, 74u) << text.substr(start, end - start);
    }
}

TEST_F(HudSceneTest, TheDebugPanelNamesItsKeyAsBound) {
    scene->set_debug(true);
    scene->update_hud();
    EXPECT_EQ(display().debug_text().getString().toAnsiString().rfind("DEBUG (F1)  fps ", 0), 0u);
    Input::set_primary_key(Input::Debug, Input::Key::F5);
    scene->update_hud();
    EXPECT_EQ(display().debug_text().getString().toAnsiString().rfind("DEBUG (F5)  fps ", 0), 0u);
    // This fixture does not reset Input in TearDown, so the F5 binding has to be undone here. A
    // failed EXPECT does not leave the test, so this line is still reached.
    Input::reset_keys();
}

}  // namespace

namespace {

// The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x =
// 10 and one starting there are apart.
bool overlap(const sf::FloatRect& a, const sf::FloatRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

std::string text_of(const sf::Text& t) { return "'" + t.getString().toAnsiString() + "'"; }

// At the least size a player reads in a 1280 x 720 window, with counts, scores and the longest
// target as large as a service shows them, the bars' texts stand apart and inside the view.
TEST_F(HudSceneTest, TheBarsTextsAreReadableAtTheLeastSizeAndApart) {
    ServiceTestSeam{scene->service()}.points().score = -12345;
    ServiceTestSeam{scene->service()}.points().served = 188;
    ServiceTestSeam{scene->service()}.points().walkouts = 101;
    ServiceTestSeam{scene->service()}.points().complaints = 18;
    ServiceTestSeam{scene->service()}.points().reputation = 100;
    scene->update_hud();
    const std::vector<const sf::Text*> texts = display().bar_texts();
    // Starting j at i + 1 compares each pair once and keeps a text from being tested against
    // itself.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const sf::FloatRect a = texts[i]->getGlobalBounds();
        EXPECT_GE(texts[i]->getCharacterSize(), kLeastTextSize) << text_of(*texts[i]);
        EXPECT_GE(a.left, 0.f) << text_of(*texts[i]);
        EXPECT_LE(a.left + a.width, 1920.f) << text_of(*texts[i]);
        EXPECT_LE(a.top + a.height, 1080.f) << text_of(*texts[i]);
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(overlap(a, texts[j]->getGlobalBounds()))
                << text_of(*texts[i]) << " runs into " << text_of(*texts[j]);
    }
}

// The Manager's "No waiting group within reach" by the door, and a long note at the right edge:
// each stays inside the view however near the edge it was asked for, and never smaller than a
// window of 1280 x 720 shows at 12 pixels.
TEST_F(HudSceneTest, FlashesStayInsideTheViewAtAReadableSize) {
    // The points lie by the left, right and top edges in turn. Twelve window pixels at 1280 wide
    // are 12 x 1920 / 1280 = 18 in the view, so the 15 asked for in the first case has to be
    // raised.
    const struct {
        sf::Vector2f at;
        unsigned size;
    } cases[] = {{{10.f, 500.f}, 15}, {{1915.f, 300.f}, 22}, {{960.f, 2.f}, 18}};
    for (const auto& c : cases) {
        scene->service().flash(c.at, "No waiting group within reach", sf::Color::White, 2.f,
                               c.size);
        // The newest flash is at the back, so it has to be read before the next one is added.
        const sf::Text& t = display().flashes().back().text;
        const sf::FloatRect b = t.getGlobalBounds();
        EXPECT_GE(b.left, 0.f) << c.at.x;
        EXPECT_LE(b.left + b.width, 1920.f) << c.at.x;
        EXPECT_GE(b.top, 0.f) << c.at.y;
        EXPECT_GE(t.getCharacterSize(), kLeastTextSize);
    }
}

// A badly ruled service 100 s in: two groups wait at the door beside the Host, two tables eat
// with guests along both edges. Where the labels want to be they run into one another and into
// guests' heads; where they are drawn they do neither, and all stay inside the floor.
class FloorLabelsTest : public HudSceneTest {
protected:
    // A skip in the base SetUp leaves only that function, so the null scene is checked here as
    // well. The base has already saved the rules, which lets the loop below overwrite them freely.
    // Settings and rules have to be final, and the Renderer must have its window, before the
    // second scene is built and loaded.
    void SetUp() override {
        HudSceneTest::SetUp();
        if (!scene) return;
        scene->unload();
        saved_play = PlaySettings::current();
        PlaySettings::current().seed_offset = 1;
        PlaySettings::current().c_seed = 1;
        // The rule book is indexed in the order of staff_roles, so slot i receives the rules for
        // role i.
        for (std::size_t i = 0; i < staff_roles.size(); ++i)
            test_rule_set("bad", staff_roles[i], RuleBook::current()[i]);
        window = std::make_unique<sf::RenderWindow>(sf::VideoMode(1920, 1080), "labels");
        // Drawables an earlier test of this process queued without a window are long gone.
        Renderer::shutdown();
        Renderer::initialise(*window);
        scene = std::make_shared<ServiceScene>(game_screens(PlaySettings::current()));
        scene->load();
    }
    // Undoes SetUp in reverse: the scene is unloaded while the Renderer still runs, and the
    // Renderer shuts down before the window it was given is destroyed. A null window means SetUp
    // skipped and there is nothing to undo.
    void TearDown() override {
        if (!window) return;
        HudSceneTest::TearDown();
        Renderer::shutdown();
        window.reset();
        PlaySettings::current() = saved_play;
    }

    PlaySettings saved_play;
    std::unique_ptr<sf::RenderWindow> window;
};

TEST_F(FloorLabelsTest, LabelsOfABusyMomentCoverNeitherEachOtherNorAGuest) {
    constexpr float kStep = 0.05f;
    // 2000 steps of 0.05 s make the 100 s. With the seeds fixed in SetUp and no Manager input, the
    // same moment comes up on each run.
    for (int frame = 0; frame < 2000; ++frame) scene->service().advance(kStep, ManagerInput{});
    // The loop advanced the service directly, past the scene, so the display is brought up to date
    // and one whole frame drawn before the label slots are read.
    scene->update_hud();
    scene->render();
    Renderer::render();
    const LabelSlots& slots = scene->display()->labels();
    const std::vector<sf::FloatRect>& wanted = slots.wanted();
    const std::vector<sf::FloatRect>& placed = slots.placed();
    // With few or no labels the checks below would pass without showing anything, so the test
    // stops here instead.
    ASSERT_GE(placed.size(), 8u);
    std::vector<sf::FloatRect> heads;
    for (const auto& ref : scene->service().floor().groups)
        for (const sf::Vector2f p : ref.group->member_positions())
            heads.push_back({p.x - 11.f, p.y - 11.f, 22.f, 22.f});
    // Counts the overlapping pairs of labels, each pair once, plus the overlaps of a label with a
    // head; a true overlap adds 1.
    const auto collisions = [&heads](const std::vector<sf::FloatRect>& boxes) {
        int n = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) n += overlap(boxes[i], boxes[j]);
            for (const sf::FloatRect& h : heads) n += overlap(boxes[i], h);
        }
        return n;
    };
    // If the wanted places were already free of collisions, finding none among the placed ones
    // would say nothing about the placing.
    EXPECT_GT(collisions(wanted), 0) << "the moment is as busy as it was";
    EXPECT_EQ(collisions(placed), 0);
    // The floor lies between y = 60 and y = 1020 of the 1080 high view, so labels must keep off
    // the 60 at the top and the bottom.
    for (const sf::FloatRect& box : placed) {
        EXPECT_GE(box.left, 0.f);
        EXPECT_GE(box.top, 60.f);
        EXPECT_LE(box.left + box.width, 1920.f);
        EXPECT_LE(box.top + box.height, 1020.f);
    }
}

// At the Critics' Table the Bartender works beside the bar's count of drink orders: its label
// wants the place the count stands in, and takes the next free one.
TEST_F(FloorLabelsTest, TheBarsOwnWordsAreLeftClearByTheStaffsLabels) {
    const std::shared_ptr<const RestaurantDef> critics = installed_restaurants().find("critics");
    if (!critics) GTEST_SKIP() << "the Critics' Table is not installed";
    // The scene from SetUp has the wrong restaurant, seeds and rules, so it is unloaded and a new
    // one built once these are changed. TearDown puts back both settings and rules, so nothing
    // needs restoring here.
    scene->unload();
    PlaySettings::current().restaurant = critics;
    PlaySettings::current().seed_offset = 3;
    PlaySettings::current().c_seed = 3;
    for (std::size_t i = 0; i < staff_roles.size(); ++i)
        test_rule_set("good", staff_roles[i], RuleBook::current()[i]);
    scene = std::make_shared<ServiceScene>(game_screens(PlaySettings::current()));
    scene->load();
    constexpr float kStep = 1.f / 60.f;
    // 150 x 60 frames of 1/60 s play 150 s of service.
    for (int frame = 0; frame < 150 * 60; ++frame) scene->service().advance(kStep, ManagerInput{});
    scene->update_hud();
    scene->render();
    Renderer::render();
    const sf::FloatRect count = scene->display()->drink_orders_text().getGlobalBounds();
    // Pins the moment: exactly one order must be waiting, or the bounds taken above belong to
    // another text and the counts below would measure the wrong place.
    ASSERT_EQ(scene->display()->drink_orders_text().getString(), "1 drink order");
    const LabelSlots& slots = scene->display()->labels();
    const auto covering = [&count](const std::vector<sf::FloatRect>& boxes) {
        return std::count_if(boxes.begin(), boxes.end(),
                             [&count](const sf::FloatRect& b) { return overlap(b, count); });
    };
    // As with the collisions above, a label must first want this place, or finding it clear
    // afterwards proves nothing.
    EXPECT_GT(covering(slots.wanted()), 0) << "the Bartender's label wants the count's place";
    EXPECT_EQ(covering(slots.placed()), 0);
}

}  // namespace
