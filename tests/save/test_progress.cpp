#include "game/save/progress.h"
#include "game/save/save_system.h"
#include "tests/support/save_fixture.h"

#include <array>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Stars = std::array<bool, win_targets::kCount>;

CampaignEntry restaurant(const std::string& id, std::array<int, 3> targets,
                         bool players_own = false) {
    return {id, id, targets, players_own};
}

// A campaign whose home restaurant is neither first nor last, as the shipped order has it, and a
// restaurant of the player's own after the shipped ones.
const std::vector<CampaignEntry>& campaign() {
    static const std::vector<CampaignEntry> order = {
        restaurant("school", {1000, 1500, 2000}),       restaurant_ids::home(),
        restaurant("harbour", {3000, 4000, 6000}),      restaurant("night-bar", {2000, 3000, 4000}),
        restaurant("my-diner", {500, 900, 1200}, true),
    };
    return order;
}

class ProgressFile : public SaveFolderTest {
protected:
    fs::path file() const { return SaveSystem::progress_path(); }
    std::string path() const { return file().u8string(); }
    void write_scores(const std::string& entries) {
        write(SaveSystem::scores_path(), "{\"lostBefore\": false, \"scores\": [" + entries + "]}");
    }
};

TEST_F(ProgressFile, ANewSaveOpensOnlyTheFirstRestaurantAndWritesNothingUntilSaved) {
    const Progress progress = Progress::read(campaign());
    EXPECT_TRUE(progress.is_open("school"));
    EXPECT_FALSE(progress.is_open("tavolune"));
    EXPECT_FALSE(progress.is_open("harbour"));
    EXPECT_TRUE(progress.is_open("my-diner")) << "a player's own restaurant is open from the start";
    EXPECT_FALSE(progress.of("school").played());
    EXPECT_EQ(progress.of("school").stars, (Stars{false, false, false}));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(warnings().empty());
}

// The file's exact layout, and that what it holds comes back.
TEST_F(ProgressFile, ARecordedResultIsSavedAndReadBack) {
    Progress progress = Progress::read(campaign());
    EXPECT_EQ(progress.record_result("school", 1000, 1180, true), (Stars{true, false, false}));
    EXPECT_EQ(progress.record_result("my-diner", 1200, 640, false), (Stars{true, false, false}));
    ASSERT_TRUE(progress.save());
    EXPECT_EQ(read(file()),
              "{\n"
              "  \"version\": 1,\n"
              "  \"restaurants\": [\n"
              "    {\"id\": \"school\", \"relaxed\": true, \"standard\": false, \"expert\": false, "
              "\"best\": 1180},\n"
              "    {\"id\": \"my-diner\", \"relaxed\": true, \"standard\": false, \"expert\": "
              "false, \"best\": 640}\n"
              "  ]\n"
              "}\n");
    EXPECT_EQ(log("info").back(), "Progress: saved " + path());
    const Progress again = Progress::read(campaign());
    EXPECT_EQ(again.of("school").best, 1180);
    EXPECT_EQ(again.of("school").stars, (Stars{true, false, false}));
    EXPECT_TRUE(again.is_open("tavolune"));
    EXPECT_TRUE(warnings().empty());
}

// A star is won by reaching its target's score, whichever target the run was played to, and
// once won it stays; the best score only rises. A run to a score that is no target wins
// nothing by being won.
TEST_F(ProgressFile, StarsFollowTheScoreReachedAndAreNeverTakenAway) {
    Progress progress = Progress::read(campaign());
    const struct {
        const char* what;
        int win_score;
        int score;
        bool won;
        Stars fresh;
        Stars after;
        int best;
    } runs[] = {
        {"won at a --win-score below every target", 400, 420, true, {}, {}, 420},
        {"lost at Expert past Standard",
         5000,
         3300,
         false,
         {true, true, false},
         {true, true, false},
         3300},
        {"a worse run wins nothing again", 2250, 2260, true, {}, {true, true, false}, 3300},
        {"won at Expert", 5000, 5010, true, {false, false, true}, {true, true, true}, 5010},
        {"a loss below zero leaves everything", 3250, -40, false, {}, {true, true, true}, 5010},
    };
    for (const auto& r : runs) {
        EXPECT_EQ(progress.record_result("tavolune", r.win_score, r.score, r.won), r.fresh)
            << r.what;
        EXPECT_EQ(progress.of("tavolune").stars, r.after) << r.what;
        EXPECT_EQ(progress.of("tavolune").best, r.best) << r.what;
    }
}

// Who may play where, from the stars of the restaurant before each one.
TEST_F(ProgressFile, EachShippedRestaurantOpensWhenTheOneBeforeWasWonAtRelaxed) {
    struct Played {
        const char* id;
        int score;
    };
    const struct {
        const char* what;
        std::vector<Played> runs;
        std::vector<const char*> open;
    } cases[] = {
        {"nothing played", {}, {"school", "my-diner"}},
        {"the first lost below Relaxed", {{"school", 900}}, {"school", "my-diner"}},
        {"the first won at Relaxed", {{"school", 1000}}, {"school", "tavolune", "my-diner"}},
        {"two won",
         {{"school", 2000}, {"tavolune", 2250}},
         {"school", "tavolune", "harbour", "my-diner"}},
        {"a Standard score on the second wins Relaxed too",
         {{"school", 1000}, {"tavolune", 3300}},
         {"school", "tavolune", "harbour", "my-diner"}},
        {"one skipped: only the one after a won one opens",
         {{"school", 1000}, {"tavolune", 100}, {"harbour", 3000}},
         {"school", "tavolune", "harbour", "night-bar", "my-diner"}},
        {"played once, a restaurant stays open though the one before was never won",
         {{"harbour", 10}},
         {"school", "harbour", "my-diner"}},
        {"a player's restaurant won opens no shipped one",
         {{"my-diner", 1200}},
         {"school", "my-diner"}},
    };
    for (const auto& c : cases) {
        fs::remove(file());
        Progress progress = Progress::read(campaign());
        for (const Played& p : c.runs) progress.record_result(p.id, 0, p.score, false);
        std::vector<std::string> open;
        for (const CampaignEntry& e : campaign())
            if (progress.is_open(e.id)) open.push_back(e.id);
        EXPECT_EQ(open, std::vector<std::string>(c.open.begin(), c.open.end())) << c.what;
    }
    EXPECT_FALSE(Progress::read(campaign()).is_open("no-such-place"));
}

// A save from before the campaign has high scores and no progress file: its entries are the
// home restaurant's, and it opens as far as they say.
TEST_F(ProgressFile, AnOlderSaveOpensAsFarAsItsHighScoresSay) {
    write_scores(R"({"score": 2300, "target": 2250, "won": true},)"
                 R"({"score": 3400, "won": false},)"
                 R"({"score": 420, "target": 400, "won": true})");
    const Progress progress = Progress::read(campaign());
    EXPECT_EQ(progress.of("tavolune").stars, (Stars{true, true, false}));
    EXPECT_EQ(progress.of("tavolune").best, 3400);
    EXPECT_TRUE(progress.is_open("tavolune")) << "the restaurant the older save played";
    EXPECT_TRUE(progress.is_open("harbour")) << "won at Relaxed in the older save";
    EXPECT_FALSE(progress.is_open("night-bar"));
    EXPECT_FALSE(progress.of("school").played());
    EXPECT_FALSE(fs::exists(file())) << "reading writes nothing";
    EXPECT_EQ(log("info").back(),
              "Progress: no " + path() + " yet, using the progress the high scores show");
}

// The high scores of another restaurant count for it alone, against its own targets.
TEST_F(ProgressFile, HighScoresCountForTheirOwnRestaurant) {
    write_scores(R"({"score": 3100, "target": 3000, "won": true, "restaurant": "harbour"},)"
                 R"({"score": 900, "target": 1200, "restaurant": "my-diner"},)"
                 R"({"score": 80, "target": 100, "restaurant": "gone"})");
    Progress progress = Progress::read(campaign());
    EXPECT_EQ(progress.of("harbour").stars, (Stars{true, false, false}));
    EXPECT_EQ(progress.of("tavolune").stars, (Stars{false, false, false}));
    EXPECT_EQ(progress.of("my-diner").stars, (Stars{true, true, false}));
    EXPECT_FALSE(progress.of("gone").played()) << "no targets to judge it by";
    EXPECT_TRUE(progress.is_open("night-bar"));
}

// Stars the file holds stay even when the high scores no longer show them (a table trimmed,
// a file replaced), and a restaurant the campaign no longer lists keeps its entry.
TEST_F(ProgressFile, WhatTheFileHoldsIsKeptBesideWhatTheHighScoresShow) {
    write(file(), R"({"version": 1, "restaurants": [
        {"id": "tavolune", "relaxed": true, "standard": true, "expert": true, "best": 5100},
        {"id": "old-cafe", "relaxed": true, "standard": false, "expert": false, "best": 700}]})");
    write_scores(R"({"score": 5600, "target": 5000, "won": true})");
    Progress progress = Progress::read(campaign());
    EXPECT_EQ(progress.of("tavolune").stars, (Stars{true, true, true}));
    EXPECT_EQ(progress.of("tavolune").best, 5600);
    progress.record_result("school", 1000, 1000, true);
    ASSERT_TRUE(progress.save());
    const std::string text = read(file());
    EXPECT_NE(text.find("{\"id\": \"old-cafe\", \"relaxed\": true, \"standard\": false, "
                        "\"expert\": false, \"best\": 700}"),
              std::string::npos)
        << text;
    EXPECT_TRUE(warnings().empty());
}

// A file that is no JSON, or whose list is not one, is kept as ".bad" and the progress is
// rebuilt from the high scores and written back; a file with a bad entry loses only that
// entry, and the rest of it is kept.
TEST_F(ProgressFile, ADamagedFileIsSetAsideAndRebuiltFromTheHighScores) {
    write_scores(R"({"score": 2400, "target": 2250, "won": true})");
    for (const std::string& damaged : {std::string("{\"restaurants\": [{\"id\": \"tav"),
                                       std::string("{\"restaurants\": {}}"), std::string("[]")}) {
        write(file(), damaged);
        const Progress progress = Progress::read(campaign());
        EXPECT_EQ(progress.of("tavolune").stars, (Stars{true, false, false})) << damaged;
        EXPECT_TRUE(progress.is_open("harbour")) << damaged;
        EXPECT_EQ(read(path() + ".bad"), damaged);
        EXPECT_NE(read(file()).find("{\"id\": \"tavolune\", \"relaxed\": true"), std::string::npos)
            << "written back rebuilt: " << damaged;
    }
    EXPECT_EQ(warnings().at(warnings().size() - 2),
              "Progress: " + path() +
                  " is not valid JSON (no \"restaurants\" list), using the progress the high "
                  "scores show");
    const std::string partly = R"({"restaurants": [
        {"id": "school", "relaxed": "yes", "standard": false, "best": 1200},
        {"id": "Harbour", "relaxed": true}, 7,
        {"id": "harbour", "relaxed": true, "best": "lots"},
        {"id": "harbour", "expert": true}]})";
    write(file(), partly);
    const Progress progress = Progress::read(campaign());
    EXPECT_EQ(progress.of("school").stars, (Stars{false, false, false}));
    EXPECT_EQ(progress.of("school").best, 1200);
    EXPECT_EQ(progress.of("harbour").stars, (Stars{true, false, false}));
    EXPECT_FALSE(progress.of("harbour").played());
    EXPECT_EQ(read(path() + ".bad"), partly);
    const std::vector<std::string> expected = {
        "Progress: school: \"relaxed\" is not true/false, counted as not won",
        "Progress: skipped an entry without a restaurant id",
        "Progress: skipped an entry without a restaurant id",
        "Progress: harbour: \"best\" is not a number, left out",
        "Progress: duplicate entry for 'harbour' ignored",
        "Save: kept the bad file as " + path() + ".bad",
    };
    const std::vector<std::string> all = warnings();
    EXPECT_EQ(std::vector<std::string>(all.end() - 6, all.end()), expected);
    EXPECT_EQ(log("info").back(), "Progress: wrote the repaired progress back to " + path());
}

// A progress file that cannot be read (here a folder in its place) is never written over: the
// save moves it aside first.
TEST_F(ProgressFile, AnUnreadableFileIsMovedAsideBeforeTheFirstSave) {
    fs::create_directories(file() / "inside");
    Progress progress = Progress::read(campaign());
    EXPECT_FALSE(progress.of("school").played());
    progress.record_result("school", 1000, 1000, true);
    ASSERT_TRUE(progress.save());
    EXPECT_TRUE(fs::is_directory(path() + ".bad/inside"));
    EXPECT_TRUE(fs::is_regular_file(file()));
}

}  // namespace
