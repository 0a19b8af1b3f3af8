#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "game/common/win_targets.h"
#include "game/play/campaign_opening.h"
#include "game/play/end_scene.h"
#include "game/save/options.h"
#include "game/save/progress.h"
#include "game/save/save_system.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/campaign_order.h"
#include "game/ui/high_scores_scene.h"
#include "tests/support/key_events.h"
#include "tests/support/marker_screens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(EndSceneText, PluralAddsAnSExceptForOne) {
    // Exactly 1 is the singular; 0 and every negative number take the s, so -1 gives "-1
    // walkouts".
    const std::vector<std::tuple<int, const char*, const char*>> cases = {
        {1, "group", "1 group"},
        {0, "task", "0 tasks"},
        {-1, "walkout", "-1 walkouts"},
        {2, "complaint", "2 complaints"},
    };
    for (const auto& [n, word, text] : cases) EXPECT_EQ(plural(n, word), text);
}

TEST(EndSceneText, AdviceComesWithAFirstLossOrTheHouseRules) {
    const std::string tip = "Tip:";
    const std::string house = "You played with the house default rules, which usually lose.";
    struct Case {
        bool won, lost_before, default_rules;
        std::string opening;  // empty: no advice
    };
    // A win gets no advice. A loss with the house rules gets the house sentence whether or not the
    // player lost before, and a loss with other rules gets the tip the first time only.
    const std::vector<Case> cases = {
        {false, false, false, tip}, {false, false, true, house}, {false, true, true, house},
        {false, true, false, ""},   {true, false, false, ""},    {true, false, true, ""},
    };
    for (const Case& c : cases) {
        const std::string advice = advice_text(c.won, c.lost_before, c.default_rules);
        // An empty opening matches any text here, because substr(0, 0) is empty too. The check on
        // the next line is what proves that no advice was given.
        EXPECT_EQ(advice.substr(0, c.opening.size()), c.opening);
        EXPECT_EQ(advice.empty(), c.opening.empty());
    }
    // The table compares only the openings, so one whole tip is checked word for word.
    EXPECT_EQ(advice_text(false, false, false),
              "Tip: Press Edit rules and change them: put urgent jobs first, add an idle helper "
              "for each role, check Complainers early, and keep each list short (every rule past "
              "2 makes that role slower to decide).");
}

TEST(EndSceneText, ScoreHeaderNamesAFirstRunANewBestAndAFailedSave) {
    constexpr std::nullopt_t kEmpty = std::nullopt;
    struct Case {
        int position;
        std::optional<int> previous_best;
        bool saved;
        const char* text;
        ScoreHeader::Tone tone;
    };
    // A failed save outranks everything else, even a first place on an empty table. After that,
    // only position 0 earns gold, and the previous best decides between "first run" and "New high
    // score!". Position -1 means the run is outside the table and reads the same as a lower place.
    const std::vector<Case> cases = {
        {0, kEmpty, true, "High scores  -  first run saved", ScoreHeader::Gold},
        // A best of -1 is an old score, not an empty table.
        {0, -1, true, "High scores  -  New high score!", ScoreHeader::Gold},
        {0, -40, true, "High scores  -  New high score!", ScoreHeader::Gold},
        {0, 300, true, "High scores  -  New high score!", ScoreHeader::Gold},
        {1, 500, true, "High scores", ScoreHeader::Plain},
        {-1, 900, true, "High scores", ScoreHeader::Plain},
        {0, kEmpty, false, "High scores  -  this run could not be saved", ScoreHeader::Warning},
        {-1, 900, false, "High scores  -  this run could not be saved", ScoreHeader::Warning},
    };
    for (const Case& c : cases) {
        const ScoreHeader h = score_header(c.position, c.previous_best, c.saved);
        // The -999 appears only in the failure message, where it marks a table with no previous
        // best.
        EXPECT_EQ(h.text, c.text) << c.position << " " << c.previous_best.value_or(-999) << " "
                                  << c.saved;
        EXPECT_EQ(h.tone, c.tone) << c.text;
    }
}

// Builds a table entry in which only the points and the outcome vary. The time has a third
// decimal, so it differs slightly from the same entry once it has been stored with two.
SaveSystem::HighScore score(int points, bool won = true) {
    SaveSystem::HighScore e;
    e.score = points;
    e.date = "13/12/2026";
    e.rush = 2;
    e.served = 4;
    e.won = won;
    e.time = 127.004f;
    return e;
}

TEST(EndSceneText, ASavedRunIsFoundAtItsPositionInTheReloadedTable) {
    SaveSystem::HighScore reloaded = score(498);
    reloaded.time = 127.f;  // written with two decimals
    // The times differ by 0.004 s and must still count as the same run; an exact comparison would
    // report a good save as failed.
    EXPECT_TRUE(run_was_saved(0, score(498), {reloaded}));
    EXPECT_TRUE(run_was_saved(1, score(498), {score(600), reloaded}));
    EXPECT_TRUE(run_was_saved(-1, score(498), {})) << "outside the top ten nothing is shown";
    EXPECT_FALSE(run_was_saved(0, score(498), {})) << "the write failed on an empty table";
    EXPECT_FALSE(run_was_saved(0, score(498), {score(300)})) << "the old table is still there";
    // The points are equal but the outcome is not, so a matching score alone does not identify the
    // run.
    EXPECT_FALSE(run_was_saved(0, score(498, false), {reloaded}));
}

// The whole report over a save folder of its own.
// After a win, the next target; after a loss, the nearest lower target the run reached, and when.
TEST(EndSceneText, TheTargetNoteOffersTheNextOrTheNearestReached) {
    const int relaxed = win_targets::at(0).score;
    const int standard = win_targets::at(1).score;
    const auto run = [](int win_score, bool won, std::array<float, 3> reached) {
        RunResult r;
        r.win_score = win_score;
        r.won = won;
        r.reached_at = reached;
        return r;
    };
    const std::string standard_points = win_targets::points_text(standard);
    const struct {
        RunResult result;
        std::string note;
    } cases[] = {
        {run(relaxed, true, {300.f, -1.f, -1.f}),
         "Won Relaxed. Next: Standard, " + standard_points + " points."},
        {run(5000, true, {100.f, 200.f, 400.f}), "Won Expert, the hardest target."},
        {run(5000, false, {100.f, 400.f, -1.f}), "This run would have won Standard at 06:40."},
        {run(standard, false, {400.f, -1.f, -1.f}), "This run would have won Relaxed at 06:40."},
        {run(standard, false, {-1.f, -1.f, -1.f}), ""},
        {run(relaxed, false, {-1.f, -1.f, -1.f}), ""},
        {run(400, true, {-1.f, -1.f, -1.f}), ""},
        {run(6000, false, {10.f, 20.f, 30.f}), "This run would have won Expert at 00:30."},
    };
    for (const auto& c : cases) EXPECT_EQ(target_note(c.result), c.note) << c.result.win_score;
    // A run in another restaurant is told by that restaurant's targets.
    RunResult cafe = run(1800, true, {300.f, -1.f, -1.f});
    cafe.restaurant = {"cafe", "Little Cafe", {1800, 2600, 4100}, false};
    EXPECT_EQ(target_note(cafe), "Won Relaxed. Next: Standard, 2,600 points.");
    cafe = run(4100, false, {100.f, 200.f, -1.f});
    cafe.restaurant = {"cafe", "Little Cafe", {1800, 2600, 4100}, false};
    EXPECT_EQ(target_note(cafe), "This run would have won Standard at 03:20.");
}

class EndSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::display_available()) GTEST_SKIP() << "no display: run under xvfb-run";
        Input::reset_for_tests();
        dir = std::filesystem::path(::testing::TempDir()) /
              ("end_scene_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        SaveSystem::init(dir, dir);
        // The results read the play settings through the table they are made with.
        Screens::current().play = &PlaySettings::current();
    }

    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    // A lost Expert run whose parts each feed one check: a gain of 12 and a loss of 45 among
    // zeros, a rule name of 30 letters that must be shortened, and a second role for which no rule
    // fired.
    static RunResult lost_run(int points) {
        RunResult r;
        r.win_score = 5000;
        r.won = false;
        r.reason = "Score fell below 0 after the first 120 s";
        r.time = 120.f;
        r.points.score = points;
        r.points.by_source = {12, 0, 0, -45, 0, 0};
        r.fired.push_back({Role::Host, {{std::string(30, 'x'), 3}}});
        r.fired.push_back({Role::Waiter, {}});
        return r;
    }

    // The whole string must match, so "High scores" does not find "High scores  -  first run
    // saved". The pointer leads into scene.texts and is good only while that list stays unchanged.
    const sf::Text* find(const EndScene& scene, const std::string& s) const {
        for (const auto& t : scene.texts) {
            if (t.getString().toAnsiString() == s) return &t;
        }
        return nullptr;
    }

    // The high-score box's rows in gold: its rows start at x 1312, under its header.
    int gold_rows(const EndScene& scene) const {
        int n = 0;
        for (const auto& t : scene.texts) {
            if (t.getPosition().x == 1312.f && !t.getStyle() &&
                t.getFillColor() == sf::Color(255, 213, 79))
                ++n;
        }
        return n;
    }

    std::filesystem::path dir;
};

// The same gold as the literal in gold_rows(); the two must change together.
const sf::Color kGold(255, 213, 79);

TEST_F(EndSceneTest, AFirstLostRunIsSavedWithTipsAndHighlighted) {
    EndScene scene(Screens::current(), lost_run(-85));
    scene.load();
    const sf::Text* header = find(scene, "High scores  -  first run saved");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getFillColor(), kGold);
    EXPECT_EQ(gold_rows(scene), 1);
    EXPECT_TRUE(SaveSystem::has_lost_before());
    bool tip = false;
    for (const auto& t : scene.texts)
        tip = tip || t.getString().toAnsiString().rfind("Tip:", 0) == 0;
    EXPECT_TRUE(tip);

    ASSERT_NE(find(scene, "+12"), nullptr);
    EXPECT_EQ(find(scene, "+12")->getFillColor(), sf::Color(105, 240, 174));
    ASSERT_NE(find(scene, "-45"), nullptr);
    EXPECT_EQ(find(scene, "-45")->getFillColor(), sf::Color(255, 138, 128));
    EXPECT_EQ(find(scene, "0")->getFillColor(), sf::Color(105, 240, 174));
    EXPECT_NE(find(scene, std::string(30, 'x') + " x3"), nullptr) << "a rule's name is whole";
    const sf::Text* none = find(scene, "no rule fired");
    ASSERT_NE(none, nullptr);
    const sf::Text* host = find(scene, std::string(30, 'x') + " x3");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(none->getPosition().x, host->getPosition().x) << "where the rules begin";
    EXPECT_GT(none->getPosition().y, host->getPosition().y) << "on the second role's line";
    EXPECT_NE(find(scene, "Greet      10 s        -          -"), nullptr)
        << "a stage nobody reached";
}

TEST_F(EndSceneTest, ASecondLossWithOwnRulesGetsNoTipAndATieRanksSecond) {
    SaveSystem::record_high_score(score(-85, false), nullptr);
    EndScene scene(Screens::current(), lost_run(-85));
    scene.load();
    const sf::Text* header = find(scene, "High scores");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getFillColor(), sf::Color(236, 239, 241));
    for (const auto& t : scene.texts) {
        EXPECT_NE(t.getString().toAnsiString().rfind("Tip:", 0), 0u);
        if (t.getCharacterSize() == 14 && t.getFillColor() == kGold) {
            EXPECT_EQ(t.getString().toAnsiString().substr(0, 3), " 2.");
        }
    }
    EXPECT_EQ(gold_rows(scene), 1);
}

TEST_F(EndSceneTest, BeatingAnOldBestOfMinusOneIsANewHighScore) {
    SaveSystem::record_high_score(score(-1, false), nullptr);
    EndScene scene(Screens::current(), lost_run(5));
    scene.load();
    EXPECT_EQ(find(scene, "High scores  -  first run saved"), nullptr);
    EXPECT_NE(find(scene, "High scores  -  New high score!"), nullptr);
}

TEST_F(EndSceneTest, ARunBelowTenBetterOnesIsNotListed) {
    for (int i = 0; i < 10; ++i) SaveSystem::record_high_score(score(100 + i), nullptr);
    EndScene scene(Screens::current(), lost_run(50));
    scene.load();
    EXPECT_NE(find(scene, "High scores"), nullptr);
    EXPECT_EQ(gold_rows(scene), 0);
    EXPECT_NE(find(scene, "This run (50) is not in the top 10."), nullptr);
}

TEST_F(EndSceneTest, ARunThatCouldNotBeWrittenDoesNotClaimToBeSaved) {
    // A plain file where the save folder was makes every write fail.
    std::filesystem::remove_all(dir);
    std::ofstream(dir) << "not a folder";
    EndScene scene(Screens::current(), lost_run(-85));
    scene.load();
    EXPECT_EQ(find(scene, "High scores  -  first run saved"), nullptr);
    const sf::Text* header = find(scene, "High scores  -  this run could not be saved");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getFillColor(), sf::Color(255, 138, 128));
    EXPECT_EQ(gold_rows(scene), 0);
}

// "New best" and "top 10" are judged within the target played: a first run at Relaxed is the
// first of its table whatever the Expert table holds. A win there offers the next target.
TEST_F(EndSceneTest, ARunIsJudgedWithinItsTargetAndAWinOffersTheNext) {
    for (int i = 0; i < 10; ++i) SaveSystem::record_high_score(score(3000 + i), nullptr);
    PlaySettings::current().use_target(0);
    RunResult r = lost_run(win_targets::at(0).score + 10);
    r.win_score = win_targets::at(0).score;
    r.won = true;
    r.reached_at = {300.f, -1.f, -1.f};
    EndScene scene(Screens::current(), r);
    scene.load();
    EXPECT_NE(find(scene, "High scores  -  first run saved"), nullptr);
    EXPECT_EQ(gold_rows(scene), 1);
    EXPECT_EQ(scene.targets.chosen, 1);
    EXPECT_EQ(scene.buttons.buttons[0].label.getString().toAnsiString(),
              "Play at Standard\n (3,250 points)")
        << "on two lines, to fit the button";
    EXPECT_EQ(PlaySettings::current().win_score, win_targets::at(1).score);
    EXPECT_EQ(SaveSystem::load_options().target, 1);
    EXPECT_EQ(SaveSystem::table_of(SaveSystem::load_high_scores(), r.win_score).size(), 1u);
    PlaySettings::current() = PlaySettings();
    Options::current() = Options::defaults();
}

// Another restaurant's run is judged within its own table, beside a full home table at the
// same score, and the end of its service records its stars in the progress by its own targets.
TEST_F(EndSceneTest, ARunElsewhereIsJudgedAndRecordedForItsOwnRestaurant) {
    for (int i = 0; i < 10; ++i) SaveSystem::record_high_score(score(3000 + i), nullptr);
    RunResult r = lost_run(1200);
    r.restaurant = {"harbour", "Harbour", {1000, 1100, 1500}, false};
    r.win_score = 5000;
    EndScene scene(Screens::current(), r);
    scene.load();
    EXPECT_NE(find(scene, "High scores  -  first run saved"), nullptr);
    EXPECT_EQ(gold_rows(scene), 1);
    const auto all = SaveSystem::load_high_scores();
    ASSERT_EQ(SaveSystem::table_of(all, "harbour", 5000).size(), 1u);
    EXPECT_EQ(SaveSystem::table_of(all, 5000).size(), 10u);
    const Progress progress = Progress::read({restaurant_ids::home(), r.restaurant});
    EXPECT_EQ(progress.of("harbour").stars, (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(progress.of("harbour").best, 1200);
    EXPECT_TRUE(std::filesystem::exists(SaveSystem::progress_path()));
}

// A first win at the campaign's first restaurant's easiest target opens the next, and the
// results say so once; the same win again opens nothing new.
TEST_F(EndSceneTest, AWinThatOpensTheNextRestaurantSaysSo) {
    const std::vector<CampaignEntry> order = campaign_order();
    ASSERT_GE(order.size(), 2u);
    RunResult r = lost_run(order[0].targets[0] + 10);
    r.restaurant = order[0];
    r.won = true;
    r.win_score = order[0].targets[0];
    r.reason = "Reached the target";
    const std::string opened = order[0].name + "  .  " + order[1].name + " is now open.";
    {
        EndScene first(Screens::current(), r);
        first.load();
        EXPECT_NE(find(first, opened), nullptr);
    }
    EndScene again(Screens::current(), r);
    again.load();
    EXPECT_EQ(find(again, opened), nullptr);
    EXPECT_NE(find(again, order[0].name), nullptr);
    EXPECT_EQ(opened_text({"A", "B", "C"}), "A, B and C are now open.");
}

// The run a Runner without a Reset table rule plays: walkouts at the door, one of which
// complained, and dirty tables left waiting.
TEST_F(EndSceneTest, TheRunNamesTheUncoveredTaskAndTheRuleThatCoversIt) {
    RunResult r = lost_run(-300);
    r.points.walkouts = 9;
    r.points.door_walkouts = 9;
    r.points.complaints = 1;
    r.lost_points.causes[static_cast<std::size_t>(LossCause::DoorWalkouts)] = {8, 360.0};
    r.lost_points.causes[static_cast<std::size_t>(LossCause::Complaints)] = {1, 110.0};
    r.lost_points.causes[static_cast<std::size_t>(LossCause::LateSeat)] = {2, 0.3};
    r.uncovered_counts[static_cast<std::size_t>(TaskType::RESET)] = 8;
    r.uncovered_seconds[static_cast<std::size_t>(TaskType::RESET)] = 185.f;
    EndScene scene(Screens::current(), std::move(r));
    scene.load();
    std::string all;
    for (const auto& t : scene.texts) all += t.getString().toAnsiString() + "\n";
    // The statistics split the nine walkouts as the list below does.
    EXPECT_NE(all.find("9 walkouts (8 at the door, 0 seated, 1 complaint)"), std::string::npos)
        << all;
    EXPECT_NE(find(scene, "1. Walkouts at the door x8"), nullptr);
    EXPECT_NE(find(scene, "2. Complaints x1"), nullptr);
    EXPECT_EQ(all.find("-0\n"), std::string::npos) << "no entry rounds to nothing";
    // The task left uncovered outweighs any lost points, as it does for the coach.
    std::string lines;
    for (const auto& t : scene.texts) lines += t.getString().toAnsiString() + " ";
    EXPECT_NE(lines.find("Next step: the Runner's rules. Most likely to help: Table empty and "
                         "dirty -> Reset table (Runner: Reset table left uncovered 8 times, 3 min "
                         "in all)."),
              std::string::npos)
        << lines;
}

// After a loss the results point where the coach's evidence points first: a task left with no
// rule to take it, else the task behind the costliest loss. A win, or a service left, asks
// nothing.
TEST(EndSceneNextStep, NamesTheRoleAndTheRuleTheEvidencePointsAt) {
    const auto cause = [](RunResult& r, LossCause c, int count, double points) {
        r.lost_points.causes[static_cast<std::size_t>(c)] = {count, points};
    };
    struct Case {
        const char* what;
        void (*build)(RunResult&, decltype(cause)&);
        const char* text;  // empty: no next step
    };
    const Case cases[] = {
        {"a task nobody's rule took",
         [](RunResult& r, decltype(cause)& c) {
             c(r, LossCause::DoorWalkouts, 8, 360.0);
             r.uncovered_counts[static_cast<std::size_t>(TaskType::RESET)] = 2;
             r.uncovered_seconds[static_cast<std::size_t>(TaskType::RESET)] = 50.f;
         },
         "Next step: the Runner's rules. Most likely to help: Table empty and dirty -> Reset "
         "table (Runner: Reset table left uncovered 2 times, 50 s in all)."},
        {"complaints outweigh late drinks",
         [](RunResult& r, decltype(cause)& c) {
             c(r, LossCause::Complaints, 2, 220.0);
             c(r, LossCause::LateDrinks, 9, 40.0);
         },
         "Next step: the Waiter's rules. Most likely to help: Food served at least 15 s ago, not "
         "checked -> Check back (Complaints x2, -220 points)."},
        {"walkouts at the door",
         [](RunResult& r, decltype(cause)& c) { c(r, LossCause::DoorWalkouts, 3, 135.0); },
         "Next step: the Host's rules. Most likely to help: Group waiting at door -> Greet "
         "(Walkouts at the door x3, -135 points)."},
        {"nothing lost", [](RunResult&, decltype(cause)&) {}, ""},
    };
    for (const Case& c : cases) {
        RunResult r;
        c.build(r, cause);
        const std::optional<NextStep> step = next_step_of(r);
        EXPECT_EQ(step ? next_step_text(*step) : "", c.text) << c.what;
        r.won = true;
        EXPECT_FALSE(next_step_of(r)) << c.what << ", won";
        r.won = false;
        r.left_unfinished = true;
        EXPECT_FALSE(next_step_of(r)) << c.what << ", left";
    }
}

}  // namespace

namespace {

// Back from watching its replay, the results screen is the same screen: the run is not counted a
// second time and nothing is drawn twice.
TEST_F(EndSceneTest, ShownAgainAfterItsReplayTheRunIsCountedOnce) {
    EndScene scene(Screens::current(), lost_run(-85));
    scene.load();
    const std::size_t texts = scene.texts.size();
    scene.load();
    EXPECT_EQ(SaveSystem::load_high_scores().size(), 1u);
    EXPECT_NE(find(scene, "High scores  -  first run saved"), nullptr);
    EXPECT_EQ(gold_rows(scene), 1);
    EXPECT_EQ(scene.texts.size(), texts);
}

// The results of a watched recording light the row that holds it and never say it is missing;
// a recording the table does not hold says so in the table's own words. Its note stays inside the
// panel, and the third button leads back to where the watching began.
TEST_F(EndSceneTest, AWatchedRunAgreesWithTheTable) {
    for (int i = 0; i < 3; ++i) {
        SaveSystem::HighScore s = score(300 - 100 * i);
        s.replay = "run" + std::to_string(i) + ".replay.json";
        SaveSystem::record_high_score(s, nullptr);
    }
    const struct {
        std::string file;
        int gold;
        bool missing;
    } cases[] = {{"run1.replay.json", 1, false}, {"other.replay.json", 0, true}, {"", 0, true}};
    for (const auto& c : cases) {
        RunResult r = lost_run(200);
        r.watched = true;
        r.watched_file = c.file;
        EndScene scene(Screens::current(), r);
        scene.back_to = [] { return std::shared_ptr<Scene>(); };
        scene.load();
        EXPECT_EQ(SaveSystem::load_high_scores().size(), 3u) << c.file;
        EXPECT_EQ(gold_rows(scene), c.gold) << c.file;
        EXPECT_NE(find(scene, "High scores"), nullptr) << c.file;
        EXPECT_EQ(find(scene, "This run (200) is not in the top 10."), nullptr) << c.file;
        EXPECT_EQ(find(scene, "This run (200) is not in this table.") != nullptr, c.missing)
            << c.file;
        for (const sf::Text& t : scene.texts) {
            const sf::FloatRect b = t.getGlobalBounds();
            EXPECT_LE(b.top + b.height, 1050.f) << t.getString().toAnsiString();
        }
        EXPECT_EQ(scene.buttons.buttons[2].label.getString().toAnsiString(), "Back");
    }
    EXPECT_EQ(row_of_recording("run2.replay.json", SaveSystem::load_high_scores()), 2);
    EXPECT_EQ(row_of_recording("", SaveSystem::load_high_scores()), -1);
}

// A recording whose player left before the end: no win, no loss, and why.
TEST_F(EndSceneTest, AServiceLeftUnfinishedSaysSo) {
    RunResult r = lost_run(40);
    r.watched = true;
    r.left_unfinished = true;
    r.reason = "The player left this service at 00:24";
    EndScene scene(Screens::current(), r);
    scene.load();
    EXPECT_NE(find(scene, "Service left unfinished."), nullptr);
    EXPECT_EQ(find(scene, "Service over: you lose."), nullptr);
    EXPECT_NE(find(scene, "The player left this service at 00:24."), nullptr);
    EXPECT_EQ(scene.buttons.buttons[2].label.getString().toAnsiString(), "Main menu");
}

// Esc, Backspace and the pad's B leave the results the way the third button does (back to
// where a watched recording began); Left / Right, which the target row names, choose the target
// "Play again" plays to; other keys leave nothing.
TEST_F(EndSceneTest, TheResultsKeysDoWhatTheScreenSays) {
    class Marker : public Scene {
    public:
        void load() override {}
    };
    struct Case {
        const char* what;
        sf::Keyboard::Key key;
        bool pad_b;
        bool leaves;
        int target_step;
    };
    const Case cases[] = {
        {"Esc", sf::Keyboard::Escape, false, true, 0},
        {"Backspace", sf::Keyboard::Backspace, false, true, 0},
        {"pad B", sf::Keyboard::Unknown, true, true, 0},
        {"Left", sf::Keyboard::Left, false, false, -1},
        {"Right", sf::Keyboard::Right, false, false, +1},
        {"Down only moves the focus", sf::Keyboard::Down, false, false, 0},
        {"no key", sf::Keyboard::Unknown, false, false, 0},
    };
    const auto marker = std::make_shared<Marker>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::reset_for_tests();
        GameSystem::change_scene(nullptr);
        Options::current().target = static_cast<int>(win_targets::kDefault);
        RunResult r = lost_run(40);
        r.watched = true;
        EndScene scene(Screens::current(), r);
        scene.back_to = [marker]() -> std::shared_ptr<Scene> { return marker; };
        scene.load();
        const int target = scene.targets.chosen;
        test_keys::begin_frame(c.key);
        Input::PadInputs pad{};
        pad[Input::Button1] = c.pad_b;
        Input::take_pad_sample(pad);
        scene.update(0.02f);
        EXPECT_EQ(GameSystem::next_scene(), c.leaves ? marker : nullptr);
        EXPECT_EQ(scene.targets.chosen, target + c.target_step);
    }
    GameSystem::change_scene(nullptr);
    Options::current() = Options::defaults();
    PlaySettings::current() = PlaySettings();
}

// The buttons open the next screen through the table the entry point filled: the results sit
// above the menu and the rule editor and open them without naming them. A task left uncovered
// opens the editor on the list of the role it waited for.
TEST_F(EndSceneTest, TheButtonsOpenTheirScreensThroughTheTable) {
    MarkerScreens screens;
    enum Run { Plain, ResetUncovered, DoorWalkouts };
    const struct {
        int button;
        Run run;
        const char* entry;
        const char* arguments;
    } cases[] = {
        {0, Plain, "service", ""},
        {1, Plain, "rule_editor", "no role"},
        {1, ResetUncovered, "rule_editor", "role 2"},
        {2, Plain, "menu", ""},
        {3, ResetUncovered, "rule_editor", "role 2 lab"},
        {4, ResetUncovered, "rule_editor", "role 2 coach"},
        // Nothing uncovered: the next step, and Edit rules with it, go where the losses point.
        {1, DoorWalkouts, "rule_editor", "role 0"},
        {4, DoorWalkouts, "rule_editor", "role 0 coach"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        Input::reset_for_tests();
        GameSystem::change_scene(nullptr);
        screens.arguments = "untouched";
        RunResult r = lost_run(40);
        if (c.run == ResetUncovered)
            r.uncovered_counts[static_cast<std::size_t>(TaskType::RESET)] = 3;
        if (c.run == DoorWalkouts)
            r.lost_points.causes[static_cast<std::size_t>(LossCause::DoorWalkouts)] = {3, 135.0};
        EndScene scene(Screens::current(), r);
        scene.load();
        scene.buttons.selected = c.button;
        test_keys::begin_frame(sf::Keyboard::Enter);
        scene.update(0.02f);
        EXPECT_EQ(opened_entry(GameSystem::next_scene()), c.entry);
        EXPECT_EQ(screens.arguments, c.arguments);
    }
    GameSystem::change_scene(nullptr);
}

}  // namespace

namespace {

// After a win the first button offers the next harder target by name and points; the hardest
// won, a loss, or a recording watched again offers nothing.
TEST(EndSceneText, AWinOffersTheNextHarderTargetOnTheFirstButton) {
    const auto run = [](std::size_t played, bool won, bool watched) {
        RunResult r;
        r.win_score = win_targets::at(played).score;
        r.won = won;
        r.watched = watched;
        return r;
    };
    const struct {
        RunResult result;
        int chosen;
        const char* offer;
    } cases[] = {
        {run(0, true, false), 1, "Play at Standard (3,250 points)"},
        {run(1, true, false), 2, "Play at Expert (5,000 points)"},
        {run(0, true, false), 0, ""},  // the player chose the same target again
        {run(2, true, false), 2, ""},
        {run(0, false, false), 1, ""},
        {run(0, true, true), 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(next_target_offer(c.result, c.chosen), c.offer)
            << c.result.win_score << " " << c.result.won << " " << c.chosen;
}

}  // namespace

namespace {

// After a loss the two buttons of the next step are one press away whatever drives the screen:
// Up from "Play again" wraps to "Coach" (the keyboard's arrows and the pad's stick alike reach
// the list as Up), and a click on "Try these rules" opens the editor with the lab started.
TEST_F(EndSceneTest, TheNextStepIsOnePressAwayOnPlainFrames) {
    MarkerScreens screens;
    RunResult r = lost_run(40);
    r.uncovered_counts[static_cast<std::size_t>(TaskType::RESET)] = 3;
    const auto face_centre = [](const EndScene& scene, const std::string& label) {
        for (const ButtonList::Button& b : scene.buttons.buttons) {
            if (b.label.getString().toAnsiString() != label) continue;
            const sf::FloatRect f = b.shape.getGlobalBounds();
            return sf::Vector2f(f.left + f.width / 2.f, f.top + f.height / 2.f);
        }
        ADD_FAILURE() << "no button " << label;
        return sf::Vector2f();
    };
    {
        GameSystem::change_scene(nullptr);
        EndScene scene(Screens::current(), r);
        scene.load();
        EndScene::Frame up;
        up.buttons.up = true;
        scene.step(up);
        EXPECT_EQ(GameSystem::next_scene(), nullptr) << "moving opens nothing";
        EndScene::Frame confirm;
        confirm.buttons.confirm = true;
        scene.step(confirm);
        EXPECT_EQ(opened_entry(GameSystem::next_scene()), "rule_editor");
        EXPECT_EQ(screens.arguments, "role 2 coach");
    }
    {
        GameSystem::change_scene(nullptr);
        EndScene scene(Screens::current(), r);
        scene.load();
        EndScene::Frame press;
        press.buttons.in_view = true;
        press.buttons.pointer = face_centre(scene, "Try these rules");
        press.buttons.moved = true;
        press.buttons.left_down = true;
        scene.step(press);
        EndScene::Frame release;
        release.buttons.in_view = true;
        release.buttons.pointer = press.buttons.pointer;
        release.buttons.left_up = true;
        scene.step(release);
        EXPECT_EQ(opened_entry(GameSystem::next_scene()), "rule_editor");
        EXPECT_EQ(screens.arguments, "role 2 lab");
    }
    GameSystem::change_scene(nullptr);
}

}  // namespace

namespace {

// Rules that do not fit under the tables are counted on the last line and listed whole on a
// page one button away; Esc goes back to the results, and a run whose rules fit has no such
// button.
TEST_F(EndSceneTest, RulesThatDoNotFitAreListedOnAPageOfTheirOwn) {
    MarkerScreens screens;
    const std::string long_label(60, 'r');
    RunResult crowded = lost_run(40);
    crowded.fired.clear();
    for (Role role : staff_roles) {
        StaffFired f{role, {}};
        for (int k = 0; k < 6; ++k) f.counts[long_label + std::to_string(k)] = 10 + k;
        crowded.fired.push_back(f);
    }
    EndScene scene(Screens::current(), crowded);
    scene.load();
    int shown = 0;
    for (const sf::Text& t : scene.texts) shown += t.getString().find(long_label) == 0 ? 1 : 0;
    EXPECT_LT(shown, 24);
    EXPECT_NE(find(scene, "and " + plural(24 - shown, "more rule") +
                              " that fired: All rules fired lists every one"),
              nullptr);
    const int last = static_cast<int>(scene.buttons.buttons.size()) - 1;
    ASSERT_EQ(scene.buttons.buttons[static_cast<std::size_t>(last)].label.getString(),
              "All rules fired");
    scene.buttons.select(last);
    EndScene::Frame confirm;
    confirm.buttons.confirm = true;
    scene.step(confirm);
    EndScene::Frame leave;
    leave.leave = true;
    GameSystem::change_scene(nullptr);
    scene.step(leave);
    EXPECT_EQ(GameSystem::next_scene(), nullptr) << "Esc closes the page, the results stay";
    scene.step(leave);
    EXPECT_EQ(opened_entry(GameSystem::next_scene()), "menu") << "the next Esc leaves the results";
    GameSystem::change_scene(nullptr);

    EndScene fits(Screens::current(), lost_run(40));
    fits.load();
    for (const ButtonList::Button& b : fits.buttons.buttons)
        EXPECT_NE(b.label.getString(), "All rules fired");
}

// Every rule stays whole on one line, and no line passes the right edge unless a rule alone is
// wider than the room.
TEST_F(EndSceneTest, TheRulesFiredRunOnWithoutSplittingARule) {
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile("res/fonts/RobotoMono-Regular.ttf"));
    std::vector<StaffFired> fired = {
        {Role::Host, {{"Group waiting at door -> Greet", 27}, {"short", 2}}},
        {Role::Waiter, {}},
        {Role::Runner,
         {{std::string(70, 'w'), 1}, {"Dish waiting at the pass -> Serve food", 20}}}};
    const float right = 900.f;
    const std::vector<FiredLine> lines = lay_out_fired(fired, font, 100.f, right);
    ASSERT_EQ(lines.size(), 8u);  // three names, "no rule fired", four rules
    EXPECT_EQ(lines[1].text, "Group waiting at door -> Greet x27");
    EXPECT_EQ(lines[2].y, lines[1].y) << "two short rules share the line";
    EXPECT_EQ(lines[4].text, "no rule fired");
    EXPECT_GT(lines[7].y, lines[6].y) << "the wide rule takes its own line";
    for (const FiredLine& l : lines) {
        sf::Text t(l.text, font, 18);
        if (l.text.size() < 70) {
            EXPECT_LE(l.x + t.getLocalBounds().width, right) << l.text;
        }
    }
}

}  // namespace

namespace {

// A recording gone by the time "Watch replay" is pressed: the report is laid out again with the
// reason under the paragraphs, once, and the button stays chosen.
TEST_F(EndSceneTest, AReplayGoneByThenIsToldOnceInThePlaceOfTheNotes) {
    MarkerScreens screens;
    RunResult r = lost_run(40);
    r.replay_file = "gone.replay.json";
    EndScene scene(Screens::current(), r);
    scene.load();
    const std::size_t before = scene.texts.size();
    ASSERT_EQ(scene.buttons.buttons[3].label.getString(), "Watch replay");
    scene.buttons.select(3);
    EndScene::Frame confirm;
    confirm.buttons.confirm = true;
    for (int press = 0; press < 2; ++press) scene.step(confirm);
    int told = 0;
    float note_y = 0.f;
    for (const sf::Text& t : scene.texts) {
        if (t.getString().toAnsiString().rfind("Replay cannot be read: ", 0) != 0) continue;
        ++told;
        note_y = t.getPosition().y;
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(scene.texts.size(), before + 1);
    EXPECT_LT(note_y, scene.buttons.buttons[0].shape.getPosition().y) << "above the tables";
    EXPECT_EQ(scene.buttons.selected, 3);
    EXPECT_EQ(GameSystem::next_scene(), nullptr);
}

}  // namespace

namespace {

// Scores are written one way on the results, the service's own reason for a win included.
TEST(EndSceneText, ScoresAreWrittenWithTheirThousandsGrouped) {
    RunResult r;
    r.win_score = 2250;
    r.won = true;
    r.reason = "Reached 2250 points";
    r.points.score = 2256;
    r.points.reputation = 88;
    r.time = 383.f;
    r.rush = 4;
    EXPECT_EQ(shown_reason(r), "Reached 2,250 points");
    EXPECT_EQ(
        score_line(r),
        "Score 2,256 of 2,250 points (Relaxed)  .  played 06:23  .  Rush 4  .  reputation 88");
    r.win_score = 400;
    EXPECT_EQ(score_line(r),
              "Score 2,256 of 400 points  .  played 06:23  .  Rush 4  .  reputation 88");
    r.won = false;
    r.reason = "Score fell below 0 after the first 120 s";
    EXPECT_EQ(shown_reason(r), r.reason);
    SaveSystem::HighScore row;
    row.score = -1250;
    row.won = false;
    row.time = 75.f;
    row.rush = 1;
    row.served = 3;
    EXPECT_EQ(score_row(0, row), " 1.  -1,250  lost 01:15  rush 1   3 served");
}

}  // namespace

namespace {

// The decision paragraph counts the tables each role cleared in a player's words, not the
// reset station's.
TEST_F(EndSceneTest, TheDecisionLineCountsTheTablesEachRoleCleared) {
    RunResult r = lost_run(40);
    r.decision = {{Role::Host, 0.f}, {Role::Waiter, 0.45f}};
    r.reset_drops = {{Role::Host, 3}, {Role::Runner, 11}};
    r.thinking_total = 12.4f;
    EndScene scene(Screens::current(), r);
    scene.load();
    std::string all;
    for (const auto& t : scene.texts) all += t.getString().toAnsiString() + " ";
    EXPECT_NE(all.find("staff spent 12 s deciding in total . tables cleared: Host 3, Runner 11"),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("reset station"), std::string::npos);
}

}  // namespace
