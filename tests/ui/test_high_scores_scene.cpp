#include "game/ui/high_scores_scene.h"
#include "tests/support/screen_fixture.h"

#include "engine/game_system.h"
#include "game/common/win_targets.h"
#include "game/screens_common/play_settings.h"
#include "tests/support/high_score_entry.h"
#include "tests/support/key_events.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The home restaurant's tables for these win scores, in this order.
std::vector<ScoreTable> home_tables(const std::vector<int>& win_scores) {
    std::vector<ScoreTable> tables;
    for (const int w : win_scores) tables.push_back({restaurant_ids::kHome, w});
    return tables;
}

using HighScoresTest = ScreenTest;

TEST_F(HighScoresTest, AnEmptyTableSaysSoAboveTheBackButton) {
    HighScoresScene scene(screens);
    scene.load();
    const sf::Text* empty = find(scene.parts.texts, "No runs yet.");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getPosition(), sf::Vector2f(460.f, 280.f));
    ASSERT_EQ(scene.buttons.buttons.size(), 1u);
    EXPECT_EQ(scene.buttons.buttons[0].label.getString().toAnsiString(), "Back");
    EXPECT_EQ(scene.buttons.buttons[0].shape.getPosition(), sf::Vector2f(780.f, 820.f));
}

TEST_F(HighScoresTest, TenRunsFillTheRowsBestFirstInGold) {
    for (int i = 0; i < 10; ++i) {
        SaveSystem::record_high_score(high_score_entry(100 * i, true, 60.f, 1, i, "01/01/2026"),
                                      nullptr);
    }
    HighScoresScene scene(screens);
    scene.load();
    ASSERT_EQ(scene.parts.texts.size(), 11u) << "the title and ten rows";
    EXPECT_EQ(scene.parts.texts[1].getString().toAnsiString().substr(0, 10), " 1.    900");
    EXPECT_EQ(scene.parts.texts[1].getPosition(), sf::Vector2f(460.f, 280.f));
    EXPECT_EQ(scene.parts.texts[1].getFillColor(), sf::Color(255, 213, 79));
    EXPECT_EQ(scene.parts.texts[10].getPosition(), sf::Vector2f(460.f, 640.f));
    EXPECT_EQ(scene.parts.texts[10].getFillColor(), sf::Color(236, 239, 241));
}

// One table per target: the one in force shows first, Left / Right (here show_table) moves to
// the others, and a win score that is no target gets a table of its own after them.
TEST_F(HighScoresTest, EachTargetShowsItsOwnTable) {
    SaveSystem::HighScore relaxed = high_score_entry(2100, true, 60.f, 2, 9, "01/01/2026");
    relaxed.target = win_targets::at(0).score;
    SaveSystem::record_high_score(relaxed, nullptr);
    SaveSystem::HighScore odd = high_score_entry(420, true, 60.f, 1, 4, "01/01/2026");
    odd.target = 400;
    SaveSystem::record_high_score(odd, nullptr);
    SaveSystem::record_high_score(high_score_entry(2500, false, 60.f, 3, 20, "01/01/2026"),
                                  nullptr);
    HighScoresScene scene(screens);
    scene.restaurants = {restaurant_ids::home()};  // the house alone, whatever ships
    scene.load();
    ASSERT_EQ(scene.tables,
              home_tables({win_targets::at(0).score, win_targets::at(1).score, 5000, 400}));
    EXPECT_EQ(scene.tables[static_cast<std::size_t>(scene.table)].win_score, 5000)
        << "the one in force";
    ASSERT_EQ(scene.scores.size(), 1u);
    EXPECT_EQ(scene.scores[0].score, 2500);
    scene.show_table(0);
    ASSERT_EQ(scene.scores.size(), 1u);
    EXPECT_EQ(scene.scores[0].score, 2100);
    EXPECT_EQ(scene.parts.texts[1].getString().toAnsiString().substr(0, 10), " 1.   2100");
    scene.show_table(1);
    EXPECT_TRUE(scene.scores.empty());
    EXPECT_NE(find(scene.parts.texts, "No runs yet."), nullptr);
    scene.show_table(-1);
    ASSERT_EQ(scene.scores.size(), 1u);
    EXPECT_EQ(scene.scores[0].score, 420);
}

SaveSystem::HighScore played_to(int target, int score, const std::string& replay = "") {
    SaveSystem::HighScore e = high_score_entry(score, true, 60.f, 1, 1, "01/01/2026");
    e.target = target;
    e.replay = replay;
    return e;
}

SaveSystem::HighScore marked(SaveSystem::HighScore e) {
    e.newest = true;
    return e;
}

// The screen opens where the player last played: the newest run's table, else the one of the
// target in force, else the default target's.
TEST(HighScoresOpening, OpensOnTheTableOfTheNewestRun) {
    const std::vector<ScoreTable> tables = home_tables({2250, 3250, 5000, 800, 1});
    const struct {
        const char* what;
        std::vector<SaveSystem::HighScore> scores;
        int in_force;
        int opens;
    } cases[] = {
        {"newest at a --win-score", {played_to(5000, 900), marked(played_to(800, 420))}, 5000, 3},
        {"newest at 1", {marked(played_to(1, 3)), played_to(800, 420)}, 5000, 4},
        {"newest away from the target in force", {marked(played_to(5000, 10))}, 3250, 2},
        {"no newest: the target in force", {played_to(5000, 10)}, 3250, 1},
        {"no newest: a --win-score in force", {played_to(5000, 10)}, 800, 3},
        {"nothing to go by", {}, 4321, static_cast<int>(win_targets::kDefault)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            HighScoresScene::opening_table(tables, c.scores, {restaurant_ids::kHome, c.in_force}),
            c.opens)
            << c.what;
}

// An older file's runs are the home restaurant's; every restaurant the screen is told of gets a
// table per target, named on its tab over the target by that restaurant's own scores, and runs
// of a restaurant it is not told of still show, under its id.
TEST_F(HighScoresTest, EachRestaurantShowsATablePerTargetBesideAnOlderFile) {
    std::ofstream(SaveSystem::scores_path())
        << R"({"lostBefore": true, "scores": [{"score": 4100, "won": false, "served": 30},)"
        << R"({"score": 2300, "target": 2250, "won": true}]})";
    SaveSystem::HighScore harbour = played_to(4000, 4010);
    harbour.restaurant = "harbour";
    SaveSystem::record_high_score(harbour, nullptr);
    SaveSystem::HighScore gone = played_to(100, 120);
    gone.restaurant = "gone";
    SaveSystem::record_high_score(gone, nullptr);
    harbour.score = 3900;
    SaveSystem::record_high_score(harbour, nullptr);
    HighScoresScene scene(screens);
    scene.restaurants = {restaurant_ids::home(), {"harbour", "Harbour", {3000, 4000, 6000}, false}};
    scene.load();
    const std::vector<ScoreTable> expected = {
        {"tavolune", 2250}, {"tavolune", 3250}, {"tavolune", 5000}, {"harbour", 3000},
        {"harbour", 4000},  {"harbour", 6000},  {"gone", 100}};
    ASSERT_EQ(scene.tables, expected);
    EXPECT_EQ(scene.table, 4) << "the newest run's table";
    ASSERT_EQ(scene.scores.size(), 2u);
    EXPECT_EQ(scene.scores[0].score, 4010);
    EXPECT_EQ(scene.selected, 1);
    ASSERT_EQ(scene.tabs.places.size(), 3u);
    EXPECT_EQ(scene.tabs.places[1].getString().toAnsiString(), "Harbour");
    EXPECT_EQ(scene.tabs.labels[1].getString().toAnsiString(), "Standard 4,000");
    EXPECT_EQ(scene.tabs.places[0].getString().toAnsiString(), "Harbour");
    EXPECT_EQ(scene.tabs.labels[0].getString().toAnsiString(), "Relaxed 3,000");
    scene.show_table(2);
    ASSERT_EQ(scene.scores.size(), 1u) << "the older entry without a target";
    EXPECT_EQ(scene.scores[0].score, 4100);
    EXPECT_NE(find(scene.tabs.places, "Tavolune"), nullptr);
    scene.show_table(6);
    ASSERT_EQ(scene.scores.size(), 1u);
    EXPECT_EQ(scene.scores[0].score, 120);
    EXPECT_NE(find(scene.tabs.places, "gone"), nullptr);
    EXPECT_NE(find(scene.tabs.labels, "Win 100"), nullptr);
    for (std::size_t i = 0; i < scene.tabs.tabs.size(); ++i) {
        const sf::FloatRect tab = scene.tabs.tabs[i].getGlobalBounds();
        for (const sf::Text* text : {&scene.tabs.places[i], &scene.tabs.labels[i]}) {
            const sf::FloatRect b = text->getGlobalBounds();
            EXPECT_TRUE(tab.contains(b.left, b.top) &&
                        tab.contains(b.left + b.width, b.top + b.height))
                << text->getString().toAnsiString() << " inside its tab";
        }
        EXPECT_LE(scene.tabs.places[i].getGlobalBounds().top +
                      scene.tabs.places[i].getGlobalBounds().height,
                  scene.tabs.labels[i].getGlobalBounds().top)
            << "the restaurant over the target";
    }
}

// Told of no restaurants, the screen reads the catalogue: the shipped ones and the player's own
// from the save folder, each named on its tabs by its restaurant.json.
TEST_F(HighScoresTest, APlayersOwnRestaurantFromTheSaveFolderHasTablesOfItsOwn) {
    const std::filesystem::path own = save_dir / "restaurants" / "my-diner";
    std::filesystem::create_directories(own);
    std::filesystem::copy_file("res/restaurants/tavolune/level.txt", own / "level.txt");
    std::ifstream in("res/restaurants/tavolune/restaurant.json");
    std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = "\"name\": \"Tavolune\"";
    const std::string targets = "\"relaxed\": 2250, \"standard\": 3250, \"expert\": 5000";
    ASSERT_NE(json.find(name), std::string::npos);
    ASSERT_NE(json.find(targets), std::string::npos);
    json.replace(json.find(name), name.size(), "\"name\": \"My Diner\"");
    json.replace(json.find(targets), targets.size(),
                 "\"relaxed\": 1000, \"standard\": 2000, \"expert\": 3000");
    std::ofstream(own / "restaurant.json") << json;
    SaveSystem::HighScore mine = played_to(2000, 2010);
    mine.restaurant = "my-diner";
    SaveSystem::record_high_score(mine, nullptr);
    HighScoresScene scene(screens);
    scene.load();
    // The shipped restaurants first, in the campaign's order, then the player's own.
    ASSERT_GE(scene.restaurants.size(), 2u);
    EXPECT_TRUE(scene.restaurants.back().players_own);
    EXPECT_EQ(std::count_if(scene.restaurants.begin(), scene.restaurants.end(),
                            [](const CampaignEntry& r) { return r.name == "Tavolune"; }),
              1);
    const std::vector<ScoreTable> expected = {
        {"my-diner", 1000}, {"my-diner", 2000}, {"my-diner", 3000}};
    ASSERT_GE(scene.tables.size(), 6u);
    EXPECT_EQ(std::vector<ScoreTable>(scene.tables.end() - 3, scene.tables.end()), expected);
    EXPECT_EQ(scene.table, static_cast<int>(scene.tables.size()) - 2) << "the newest run's";
    EXPECT_NE(find(scene.tabs.places, "My Diner"), nullptr);
    EXPECT_NE(find(scene.tabs.labels, "Standard 2,000"), nullptr);
    ASSERT_EQ(scene.scores.size(), 1u);
    EXPECT_EQ(scene.scores[0].score, 2010);
}

// A player's restaurant may carry a long name, in any script: on its tab it is made smaller, then
// cut and marked, and never runs past the tab.
TEST_F(HighScoresTest, ALongRestaurantNameIsCutToItsTab) {
    const std::string long_name = "The Grand Harbour Brasserie \xC3\xA0 la Mer";
    HighScoresScene scene(screens);
    scene.restaurants = {{"harbour", long_name, {3000, 4000, 6000}, true}};
    scene.load();
    ASSERT_EQ(scene.tabs.places.size(), 3u);
    for (std::size_t i = 0; i < scene.tabs.tabs.size(); ++i) {
        const sf::FloatRect tab = scene.tabs.tabs[i].getGlobalBounds();
        const sf::FloatRect place = scene.tabs.places[i].getGlobalBounds();
        EXPECT_GE(place.left, tab.left);
        EXPECT_LE(place.left + place.width, tab.left + tab.width);
        const std::string shown = scene.tabs.places[i].getString().toAnsiString();
        EXPECT_EQ(shown.substr(0, 9), "The Grand");
        EXPECT_EQ(shown.back(), '~');
    }
}

TEST(HighScoresOpening, WithNoNewRunOpensOnTheRestaurantAndTargetInForce) {
    const std::vector<ScoreTable> tables = {{"tavolune", 2250},
                                            {"tavolune", 3250},
                                            {"tavolune", 5000},
                                            {"harbour", 3000},
                                            {"harbour", 4000}};
    EXPECT_EQ(HighScoresScene::opening_table(tables, {}, {"harbour", 4000}), 4);
    EXPECT_EQ(HighScoresScene::opening_table(tables, {}, {"harbour", 5000}), 1)
        << "a target that restaurant has not: the home restaurant's default";
    EXPECT_EQ(HighScoresScene::opening_table({{"harbour", 3000}}, {}, {"x", 1}), 0);
}

// Runs played to --win-score 800 stand in their own table; coming to the screen shows them,
// the run just played chosen, not the empty Expert table.
TEST_F(HighScoresTest, ShowsTheNewestRunChosenInItsTable) {
    play.win_score = 5000;
    SaveSystem::record_high_score(played_to(800, 900, "replay-000001-seed1.replay.json"), nullptr);
    SaveSystem::record_high_score(played_to(800, 420, "replay-000002-seed1.replay.json"), nullptr);
    HighScoresScene scene(screens);
    scene.load();
    EXPECT_EQ(scene.tables[static_cast<std::size_t>(scene.table)].win_score, 800);
    EXPECT_EQ(find(scene.parts.texts, "No runs yet."), nullptr);
    ASSERT_EQ(scene.scores.size(), 2u);
    EXPECT_EQ(scene.selected, 1) << "the newest run, below the better one";
}

// The hint names Q / E to choose a run. E is also Interact, which presses a focused button
// elsewhere: here it must only move the choice, and leave the screen where it is.
TEST_F(HighScoresTest, QAndEChooseARunAndPressNoButton) {
    for (int i = 0; i < 3; ++i)
        SaveSystem::record_high_score(
            played_to(5000, 300 - i, "replay-00000" + std::to_string(i + 1) + "-seed1.replay.json"),
            nullptr);
    const struct {
        sf::Keyboard::Key key;
        int selected;  // from the newest run, row 2
        bool leaves;
    } cases[] = {
        {sf::Keyboard::E, 0, false},
        {sf::Keyboard::Q, 1, false},
        {sf::Keyboard::Tab, 0, false},
        {sf::Keyboard::Enter, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(static_cast<int>(c.key)));
        GameSystem::reset();
        HighScoresScene scene(screens);
        scene.load();
        ASSERT_EQ(scene.selected, 2);
        test_keys::begin_frame(c.key);
        scene.update(1.f / 60.f);
        EXPECT_EQ(scene.selected, c.selected);
        EXPECT_EQ(GameSystem::next_scene() != nullptr, c.leaves);
        EXPECT_EQ(find(scene.parts.texts,
                       "Q / E: choose a run   .   Watch replay: watch its recording") != nullptr,
                  true);
    }
    GameSystem::reset();
}

// The same screen driven by frames: Left / Right turn the tables (wrapping), Q / E the rows, a
// click on a tab opens its table; E is also Interact, which must not press the focused button,
// while Enter and Back leave.
TEST_F(HighScoresTest, FramesTurnTablesChooseRowsAndLeave) {
    for (int i = 0; i < 3; ++i) SaveSystem::record_high_score(played_to(5000, 300 - i), nullptr);
    using Frame = HighScoresScene::Frame;
    const auto with = [](auto set) {
        Frame f;
        set(f);
        return f;
    };
    constexpr int kNoTab = -1;
    const struct {
        const char* what;
        Frame frame;
        int click_tab;
        int table;  // from the table in force, 2, on its newest row, 2
        int selected;
        bool leaves;
    } cases[] = {
        {"nothing", Frame{}, kNoTab, 2, 2, false},
        {"Left", with([](Frame& f) { f.left = true; }), kNoTab, 1, -1, false},
        {"Right wraps", with([](Frame& f) { f.right = true; }), kNoTab, 0, -1, false},
        {"Q", with([](Frame& f) { f.prev_row = true; }), kNoTab, 2, 1, false},
        {"E, which is also Interact", with([](Frame& f) {
             f.next_row = true;
             f.buttons.confirm = true;
         }),
         kNoTab, 2, 0, false},
        {"Enter", with([](Frame& f) {
             f.confirm = true;
             f.buttons.confirm = true;
         }),
         kNoTab, 2, 2, true},
        {"Back", with([](Frame& f) { f.back = true; }), kNoTab, 2, 2, true},
        {"a click on the first tab", Frame{}, 0, 0, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameSystem::change_scene(nullptr);  // the last case's way out
        HighScoresScene scene(screens);
        scene.restaurants = {restaurant_ids::home()};  // the house alone, whatever ships
        scene.load();
        ASSERT_EQ(scene.table, 2);
        ASSERT_EQ(scene.selected, 2);
        Frame frame = c.frame;
        if (c.click_tab != kNoTab) {
            const sf::FloatRect tab =
                scene.tabs.tabs[static_cast<std::size_t>(c.click_tab)].getGlobalBounds();
            frame.buttons.in_view = true;
            frame.buttons.left_up = true;
            frame.buttons.pointer = {tab.left + tab.width / 2.f, tab.top + tab.height / 2.f};
        }
        scene.step(frame);
        EXPECT_EQ(scene.table, c.table);
        EXPECT_EQ(scene.selected, c.selected);
        EXPECT_EQ(GameSystem::next_scene() != nullptr, c.leaves);
    }
    GameSystem::change_scene(nullptr);
}

// However many win scores the runs were played to, three tabs show, the chosen one among them,
// with "<" / ">" where more lie beyond and the count under the row.
TEST(ScoreTabWindow, KeepsTheChosenTabInView) {
    const struct {
        int count;
        int chosen;
        int first;
    } cases[] = {
        {3, 0, 0}, {3, 2, 0},  {4, 0, 0},  {4, 1, 0},    {4, 2, 1},
        {4, 3, 1}, {17, 0, 0}, {17, 5, 4}, {17, 16, 14}, {6000, 2999, 2998},
    };
    for (const auto& c : cases) {
        const int first = first_shown_tab(c.count, c.chosen, ScoreTabs::kShownTabs);
        EXPECT_EQ(first, c.first) << c.count << " tabs, " << c.chosen << " chosen";
        EXPECT_LE(first, c.chosen);
        EXPECT_LT(c.chosen, first + ScoreTabs::kShownTabs);
    }
}

TEST_F(HighScoresTest, ManyTablesShowAWindowOfTabsThatStaysReadable) {
    for (int target = 1; target <= 13; ++target)
        SaveSystem::record_high_score(played_to(target, target), nullptr);
    SaveSystem::record_high_score(played_to(win_targets::kMaxWinScore, 1), nullptr);
    HighScoresScene scene(screens);
    scene.restaurants = {restaurant_ids::home()};  // the house alone, whatever ships
    scene.load();
    ASSERT_EQ(scene.tables.size(), 17u);
    scene.show_table(2);
    ASSERT_EQ(scene.tabs.tabs.size(), 3u);
    EXPECT_NE(find(scene.tabs.labels, "Expert 5,000"), nullptr);
    EXPECT_NE(find(scene.tabs.labels, ">"), nullptr);
    EXPECT_NE(find(scene.tabs.labels, "<"), nullptr);
    EXPECT_NE(find(scene.tabs.labels, "3 of 17   .   Left / Right: another target's table"),
              nullptr);
    const sf::FloatRect later = find(scene.tabs.labels, ">")->getGlobalBounds();
    EXPECT_EQ(scene.tabs.hit({later.left + later.width / 2.f, later.top + later.height / 2.f}), 3);
    scene.show_table(0);
    EXPECT_EQ(find(scene.tabs.labels, "<"), nullptr) << "nothing lies before the first";
    scene.show_table(16);
    EXPECT_EQ(find(scene.tabs.labels, ">"), nullptr);
    ASSERT_NE(find(scene.tabs.labels, "Win 1,000,000,000"), nullptr);
    for (std::size_t i = 0; i < scene.tabs.tabs.size(); ++i) {
        const sf::FloatRect tab = scene.tabs.tabs[i].getGlobalBounds();
        const sf::FloatRect label = scene.tabs.labels[i].getGlobalBounds();
        EXPECT_GE(label.left, tab.left) << "the longest label fits its tab";
        EXPECT_LE(label.left + label.width, tab.left + tab.width);
    }
    EXPECT_NE(find(scene.tabs.labels, "17 of 17   .   Left / Right: another target's table"),
              nullptr);
    for (const sf::Text& label : scene.tabs.labels)
        EXPECT_GE(label.getGlobalBounds().left, 810.f) << "clear of the title";
}

}  // namespace
