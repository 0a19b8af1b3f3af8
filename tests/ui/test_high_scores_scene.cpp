/*
 * Checks how a run becomes a line of text and how the high scores screen lays those lines out. The
 * line test calls the formatter directly, while the scene tests record runs through SaveSystem
 * first and then call load(), which picks them up. Runs are kept apart by target, so what a scene
 * lists depends on the table it has selected.
 */
#include "game/ui/high_scores_scene.h"
#include "tests/support/screen_fixture.h"

#include "game/common/win_targets.h"

#include <string>
#include <vector>

namespace {

// Leaves target as constructed; a test that needs a particular table sets it afterwards.
SaveSystem::HighScore entry(int score, bool won, float time, int rush, int served,
                            const std::string& date) {
    SaveSystem::HighScore e;
    e.score = score;
    e.won = won;
    e.time = time;
    e.rush = rush;
    e.served = served;
    e.date = date;
    return e;
}

TEST(HighScoreLine, ColumnsStayAlignedAcrossWinsLossesAndWidths) {
    struct Case {
        int index;
        SaveSystem::HighScore e;
        const char* line;
    };
    // The index counts from zero, so 9 prints as 10. Seconds are cut, not rounded: 312.5 is 5 x 60
    // + 12.5 and gives 05:12, and 59.99 gives 00:59. A negative time prints as 00:00, and 3600
    // stays 60:00 because there is no hour field. A score wider than six columns pushes the rest
    // right instead of losing digits.
    const std::vector<Case> cases = {
        {0, entry(5200, true, 312.5f, 4, 37, "05/03/2025"),
         " 1.   5200  won  05:12  rush 4   37 served  05/03/2025"},
        {1, entry(900, false, 140.f, 2, 9, "01/01/2026"),
         " 2.    900  lost 02:20  rush 2    9 served  01/01/2026"},
        {2, entry(-85, false, 120.f, 1, 0, "31/12/2025"),
         " 3.    -85  lost 02:00  rush 1    0 served  31/12/2025"},
        {9, entry(12345678, true, 3600.f, 12, 1234, ""),
         "10. 12345678  won  60:00  rush 12  1234 served  "},
        {4, entry(10, true, -5.f, 1, 1, "d"), " 5.     10  won  00:00  rush 1    1 served  d"},
        {5, entry(10, true, 59.99f, 1, 1, "d"), " 6.     10  won  00:59  rush 1    1 served  d"},
    };
    for (const Case& c : cases) EXPECT_EQ(high_score_line(c.index, c.e), c.line);
}

using HighScoresTest = ScreenTest;

TEST_F(HighScoresTest, AnEmptyTableSaysSoAboveTheBackButton) {
    HighScoresScene scene;
    scene.load();
    const sf::Text* empty = find(scene.texts, "No runs yet.");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getPosition(), sf::Vector2f(460.f, 280.f));
    ASSERT_EQ(scene.buttons.buttons.size(), 1u);
    EXPECT_EQ(scene.buttons.buttons[0].label.getString().toAnsiString(), "Back");
    EXPECT_EQ(scene.buttons.buttons[0].shape.getPosition(), sf::Vector2f(780.f, 820.f));
}

TEST_F(HighScoresTest, TenRunsFillTheRowsBestFirstInGold) {
    // Recorded worst first, from 0 up to 900, so finding 900 in the first row proves the sorting.
    for (int i = 0; i < 10; ++i) {
        SaveSystem::record_high_score(entry(100 * i, true, 60.f, 1, i, "01/01/2026"), nullptr);
    }
    HighScoresScene scene;
    scene.load();
    ASSERT_EQ(scene.texts.size(), 11u) << "the title and ten rows";
    EXPECT_EQ(scene.texts[1].getString().toAnsiString().substr(0, 10), " 1.    900");
    EXPECT_EQ(scene.texts[1].getPosition(), sf::Vector2f(460.f, 280.f));
    EXPECT_EQ(scene.texts[1].getFillColor(), sf::Color(255, 213, 79));
    // Nine steps of 40 below the first row: 280 + 9 x 40 = 640.
    EXPECT_EQ(scene.texts[10].getPosition(), sf::Vector2f(460.f, 640.f));
    EXPECT_EQ(scene.texts[10].getFillColor(), sf::Color(236, 239, 241));
}

// One table per target: the one in force shows first, Left / Right (here show_table) moves to
// the others, and a win score that is no target gets a table of its own after them.
TEST_F(HighScoresTest, EachTargetShowsItsOwnTable) {
    SaveSystem::HighScore relaxed = entry(2100, true, 60.f, 2, 9, "01/01/2026");
    relaxed.target = win_targets::at(0).score;
    SaveSystem::record_high_score(relaxed, nullptr);
    SaveSystem::HighScore odd = entry(420, true, 60.f, 1, 4, "01/01/2026");
    odd.target = 400;
    SaveSystem::record_high_score(odd, nullptr);
    // No target is set here, and the run lands in the 5,000 table; a lost run is listed too.
    SaveSystem::record_high_score(entry(2500, false, 60.f, 3, 20, "01/01/2026"), nullptr);
    HighScoresScene scene;
    scene.load();
    ASSERT_EQ(scene.tables,
              (std::vector<int>{win_targets::at(0).score, win_targets::at(1).score, 5000, 400}));
    EXPECT_EQ(scene.tables[static_cast<std::size_t>(scene.table)], 5000) << "the one in force";
    ASSERT_EQ(scene.scores.size(), 1u);
    EXPECT_EQ(scene.scores[0].score, 2500);
    // The argument is an index, not a step: the scene stands at index 2, and 0 goes straight to
    // the first table.
    scene.show_table(0);
    ASSERT_EQ(scene.scores.size(), 1u);
    EXPECT_EQ(scene.scores[0].score, 2100);
    EXPECT_EQ(scene.texts[1].getString().toAnsiString().substr(0, 10), " 1.   2100");
    scene.show_table(1);
    EXPECT_TRUE(scene.scores.empty());
    EXPECT_NE(find(scene.texts, "No runs yet."), nullptr);
    // One before the first wraps to the last of the four tables, index 3, which holds the 400 run.
    scene.show_table(-1);
    ASSERT_EQ(scene.scores.size(), 1u);
    EXPECT_EQ(scene.scores[0].score, 420);
}

}  // namespace
