#include "game/save/save_system.h"
#include "tests/support/save_fixture.h"

#include <climits>

namespace {

namespace fs = std::filesystem;
using HighScore = SaveSystem::HighScore;

HighScore run(int score, bool won = false, const std::string& date = "01/02/2025") {
    HighScore h;
    h.score = score;
    h.won = won;
    h.date = date;
    return h;
}

std::string table_of(const std::vector<int>& scores, bool lost_before = false) {
    std::string out =
        std::string("{\"lostBefore\": ") + (lost_before ? "true" : "false") + ", \"scores\": [";
    for (std::size_t i = 0; i < scores.size(); ++i) {
        out += (i ? ", " : "") + std::string("{\"score\": ") + std::to_string(scores[i]) +
               ", \"served\": " + std::to_string(i) + "}";
    }
    return out + "]}";
}

class HighScores : public SaveFolderTest {
protected:
    fs::path file() const { return SaveSystem::scores_path(); }
    std::string path() const { return file().u8string(); }
    std::vector<int> scores() const {
        std::vector<int> out;
        for (const auto& h : SaveSystem::load_high_scores()) out.push_back(h.score);
        return out;
    }
};

TEST_F(HighScores, FirstRunWritesTheTableInTheExactLayout) {
    int best = 0;
    HighScore first = run(5200, true, "05/03/2025");
    first.rush = 4;
    first.served = 37;
    first.time = 312.5f;
    EXPECT_EQ(SaveSystem::record_high_score(first, &best), 0);
    EXPECT_EQ(best, -1);
    EXPECT_EQ(log("info").back(), "High scores: saved " + path() + " (score 5200, rank 1)");
    HighScore second = run(900, false, "06/03/2025");
    second.rush = 2;
    second.served = 9;
    second.time = 140.f;
    EXPECT_EQ(SaveSystem::record_high_score(second, &best), 1);
    EXPECT_EQ(best, 5200);
    EXPECT_EQ(read(file()),
              "{\n"
              "  \"version\": 1,\n"
              "  \"lostBefore\": true,\n"
              "  \"scores\": [\n"
              "    {\"score\": 5200, \"target\": 5000, \"date\": \"05/03/2025\", \"rush\": 4, "
              "\"served\": 37, "
              "\"won\": true, "
              "\"time\": 312.50},\n"
              "    {\"score\": 900, \"target\": 5000, \"date\": \"06/03/2025\", \"rush\": 2, "
              "\"served\": 9, \"won\": "
              "false, "
              "\"time\": 140}\n"
              "  ]\n"
              "}\n");
    EXPECT_EQ(temp_files_beside(path()), std::vector<std::string>{});
    EXPECT_TRUE(warnings().empty());
}

TEST_F(HighScores, EntriesRoundTrip) {
    HighScore h = run(777, true, "Tricky \"date\" \\ ok");
    h.rush = 99;
    h.served = 12;
    h.time = 61.25f;
    SaveSystem::record_high_score(h, nullptr);
    const auto loaded = SaveSystem::load_high_scores();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].score, 777);
    EXPECT_EQ(loaded[0].date, h.date);
    EXPECT_EQ(loaded[0].rush, 99);
    EXPECT_EQ(loaded[0].served, 12);
    EXPECT_TRUE(loaded[0].won);
    EXPECT_EQ(loaded[0].time, 61.25f);
    EXPECT_FALSE(SaveSystem::has_lost_before());
}

TEST_F(HighScores, ATieRanksBelowTheOlderEntry) {
    write(file(), table_of({300, 200}));
    int best = 0;
    EXPECT_EQ(SaveSystem::record_high_score(run(300), &best), 1);
    EXPECT_EQ(best, 300);
    const auto table = SaveSystem::load_high_scores();
    EXPECT_EQ(table[0].served, 0) << "the older 300 stays first";
    EXPECT_EQ(table[1].served, 0);
    EXPECT_EQ(table[1].date, "01/02/2025");
}

TEST_F(HighScores, ARunOutsideTheTopTenIsNotKeptButTheFlagIs) {
    write(file(), table_of({900, 800, 700, 600, 550, 540, 530, 520, 510, 500}));
    EXPECT_EQ(SaveSystem::record_high_score(run(500), nullptr), -1);
    EXPECT_EQ(log("info").back(),
              "High scores: saved " + path() + " (score 500, not in the top 10)");
    EXPECT_EQ(scores(), (std::vector<int>{900, 800, 700, 600, 550, 540, 530, 520, 510, 500}));
    EXPECT_TRUE(SaveSystem::has_lost_before());
    EXPECT_EQ(SaveSystem::record_high_score(run(501, true), nullptr), 9);
    EXPECT_EQ(scores().back(), 501);
}

TEST_F(HighScores, AWonRunKeepsTheLostFlag) {
    write(file(), table_of({10}, true));
    SaveSystem::record_high_score(run(20, true), nullptr);
    EXPECT_TRUE(SaveSystem::has_lost_before());
}

TEST_F(HighScores, TwelveEntriesLoadAsTheBestTenInStableOrder) {
    write(file(), table_of({5, 40, 12, 40, 7, 99, 12, 3, 40, 1, 8, 0}));
    const auto table = SaveSystem::load_high_scores();
    std::vector<int> got, served;
    for (const auto& h : table) {
        got.push_back(h.score);
        served.push_back(h.served);
    }
    EXPECT_EQ(got, (std::vector<int>{99, 40, 40, 40, 12, 12, 8, 7, 5, 3}));
    EXPECT_EQ(served, (std::vector<int>{5, 1, 3, 8, 2, 6, 10, 4, 0, 7}));
}

TEST_F(HighScores, EntryFieldsAreRoundedClampedOrDefaulted) {
    const struct {
        const char* entry;
        HighScore expected;
    } cases[] = {
        {R"({"score": 10.5})", {11, "", 1, 0, false, 0.f, ""}},
        {R"({"score": -2.5})", {-3, "", 1, 0, false, 0.f, ""}},
        {R"({"score": 1e300, "rush": 1e300, "served": 1e300, "time": 1e300})",
         {INT_MAX, "", 99, INT_MAX, false, 3.4028235e38f, ""}},
        {R"({"score": -1e300, "rush": -1e300, "served": -1e300, "time": -1e300})",
         {INT_MIN, "", 1, 0, false, 0.f, ""}},
        {R"({"score": 1, "rush": 0, "served": -3, "time": -5, "won": true})",
         {1, "", 1, 0, true, 0.f, ""}},
        {R"({"score": 1, "rush": 250, "served": 7.9, "time": 12.345})",
         {1, "", 99, 7, false, 12.345f, ""}},
        {R"({"score": 1, "date": "0123456789012345678901234567890123456789"})",
         {1, "01234567890123456789012345678901", 1, 0, false, 0.f, ""}},
        {R"({"score": 1, "date": 5, "rush": "4", "served": null, "won": 1, "time": "9"})",
         {1, "", 1, 0, false, 0.f, ""}},
    };
    for (const auto& c : cases) {
        write(file(), std::string("{\"scores\": [") + c.entry + "]}");
        const auto table = SaveSystem::load_high_scores();
        ASSERT_EQ(table.size(), 1u) << c.entry;
        const HighScore& h = table[0];
        EXPECT_EQ(h.score, c.expected.score) << c.entry;
        EXPECT_EQ(h.date, c.expected.date) << c.entry;
        EXPECT_EQ(h.rush, c.expected.rush) << c.entry;
        EXPECT_EQ(h.served, c.expected.served) << c.entry;
        EXPECT_EQ(h.won, c.expected.won) << c.entry;
        EXPECT_EQ(h.time, c.expected.time) << c.entry;
    }
    EXPECT_TRUE(warnings().empty());
}

HighScore at_target(int score, int target, bool won = false) {
    HighScore h = run(score, won);
    h.target = target;
    return h;
}

// Each target keeps its own ten best: a run is ranked, compared with the best before it and
// trimmed only among the runs played to its own win score.
TEST_F(HighScores, EachTargetKeepsATableOfItsOwn) {
    for (int i = 0; i < 10; ++i) SaveSystem::record_high_score(at_target(3000 + i, 5000), nullptr);
    int best = 0;
    EXPECT_EQ(SaveSystem::record_high_score(at_target(100, 2000), &best), 0)
        << "the first run at a target leads its table whatever the others hold";
    EXPECT_EQ(best, -1);
    EXPECT_EQ(SaveSystem::record_high_score(at_target(2100, 2000, true), &best), 0);
    EXPECT_EQ(best, 100);
    EXPECT_EQ(SaveSystem::record_high_score(at_target(2900, 5000), &best), -1);
    EXPECT_EQ(best, 3009);
    const auto all = SaveSystem::load_high_scores();
    EXPECT_EQ(all.size(), 12u);
    const auto low = SaveSystem::table_of(all, 2000);
    ASSERT_EQ(low.size(), 2u);
    EXPECT_EQ(low[0].score, 2100);
    EXPECT_TRUE(low[0].won);
    EXPECT_EQ(SaveSystem::table_of(all, 5000).size(), 10u);
    EXPECT_TRUE(SaveSystem::table_of(all, 3000).empty());
    EXPECT_NE(read(file()).find("{\"score\": 2100, \"target\": 2000, "), std::string::npos);
}

// Files from before the targets hold runs played to the service's own 5,000, and twelve of
// them still load as the best ten; a target that is no number is taken as 5,000 too.
TEST_F(HighScores, OlderEntriesReadAsPlayedToFiveThousand) {
    write(file(), table_of({5, 40, 12, 40, 7, 99, 12, 3, 40, 1, 8, 0}));
    const auto table = SaveSystem::load_high_scores();
    ASSERT_EQ(table.size(), 10u);
    for (const auto& h : table) EXPECT_EQ(h.target, 5000);
    write(file(), R"({"scores": [{"score": 9, "target": "2000"}, {"score": 8, "target": 2000}]})");
    const auto mixed = SaveSystem::load_high_scores();
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].target, 5000);
    EXPECT_EQ(mixed[1].target, 2000);
}

// The menu glances at the tables to mark won targets: a damaged file stays where it is, for the
// results screen's load to set aside, and nothing is logged.
TEST_F(HighScores, APeekChangesNothing) {
    write(file(), "not json at all");
    const std::size_t lines = log().size();
    EXPECT_TRUE(SaveSystem::peek_high_scores().empty());
    EXPECT_EQ(read(file()), "not json at all");
    EXPECT_FALSE(fs::exists(path() + ".bad"));
    EXPECT_EQ(log().size(), lines);
    write(file(), R"({"scores": [{"score": 9, "target": 2250, "won": true}, {}]})");
    const auto peeked = SaveSystem::peek_high_scores();
    ASSERT_EQ(peeked.size(), 1u);
    EXPECT_EQ(peeked[0].target, 2250);
    EXPECT_EQ(log().size(), lines);
}

TEST_F(HighScores, EntriesWithoutAScoreAreSkipped) {
    write(file(), R"({"scores": [{"score": "5"}, 7, {"score": 4}, {}], "lostBefore": 1})");
    EXPECT_EQ(scores(), std::vector<int>{4});
    EXPECT_EQ(warnings(),
              std::vector<std::string>(3, "High scores: skipped an entry without a score"));
    EXPECT_FALSE(SaveSystem::has_lost_before());
}

TEST_F(HighScores, ADamagedFileIsSetAsideAndTheNextRunStartsAFreshTable) {
    for (const std::string& text :
         {std::string("[1, 2]"), std::string("{\"scores\": 5}"), std::string("{\"scores\": [")}) {
        write(file(), text);
        EXPECT_TRUE(SaveSystem::load_high_scores().empty());
        EXPECT_EQ(read(path() + ".bad"), text);
        EXPECT_EQ(read(file()), text) << "loading alone never rewrites";
    }
    EXPECT_EQ(warnings().at(warnings().size() - 2),
              "High scores: " + path() +
                  " is not valid JSON (unexpected end at offset 12), starting a new list");
    write(file(), "[]");
    SaveSystem::load_high_scores();
    EXPECT_EQ(
        warnings().at(warnings().size() - 2),
        "High scores: " + path() + " is not valid JSON (no \"scores\" list), starting a new list");
    int best = 0;
    EXPECT_EQ(SaveSystem::record_high_score(run(50, true), &best), 0);
    EXPECT_EQ(best, -1);
    EXPECT_EQ(scores(), std::vector<int>{50});
    EXPECT_EQ(read(path() + ".bad"), "[]");
}

TEST_F(HighScores, AFileThatCannotBeSetAsideOrReadIsNeverOverwritten) {
    fs::create_directories(path() +
                           ".bad/older");  // holds the ".bad" name against a copy or a move
    write(file(), "damaged");
    EXPECT_EQ(SaveSystem::record_high_score(run(10), nullptr), 0);
    EXPECT_EQ(read(file()), "damaged");
    EXPECT_EQ(warnings().back(),
              "High scores: " + path() + " is kept as it is, so this run is not saved");

    fs::remove(file());
    fs::create_directory(file());
    EXPECT_EQ(SaveSystem::record_high_score(run(10), nullptr), 0);
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(warnings().back(),
              "High scores: " + path() + " is kept as it is, so this run is not saved");
    EXPECT_TRUE(fs::is_directory(path() + ".bad/older"));
}

// An entry that is no readable file shows as an empty table; recording a run moves it aside as
// it is and starts a new table.
TEST_F(HighScores, AnOddEntryIsMovedAsideWhenARunIsRecorded) {
    for (const OddEntry& odd : odd_entries()) {
        SCOPED_TRACE(odd.kind);
        odd.make(file());
        EXPECT_TRUE(scores().empty());
        EXPECT_EQ(warnings().back(),
                  "High scores: cannot read " + path() + " (" + odd.problem + ")");
        EXPECT_EQ(SaveSystem::record_high_score(run(10), nullptr), 0);
        EXPECT_EQ(warnings().back(), "Save: moved " + path() + " aside as " + path() + ".bad");
        EXPECT_TRUE(odd.is_same(path() + ".bad"));
        EXPECT_EQ(scores(), std::vector<int>{10});
        fs::remove_all(path() + ".bad");
        fs::remove(file());
    }
}

}  // namespace
