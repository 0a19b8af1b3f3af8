/*
 * Drives the high-score side of SaveSystem through real files in the fixture's folder: a test
 * writes JSON or records runs, then checks the returned rank, the loaded table, the file's text
 * and the log. Loading drops bad entries, limits fields and sorts, while recording ranks a run
 * among those of its own restaurant and target, trims to ten and rewrites the file. Content that
 * would be lost is first kept under a ".bad" name, and when that fails the file is left alone.
 * Warnings add up within a test, so many checks look at the last ones or count from a noted start.
 */
#include "game/save/save_system.h"
#include "tests/support/save_fixture.h"
#include "tests/support/strict_utf8.h"

#include <climits>

namespace {

namespace fs = std::filesystem;
using HighScore = SaveSystem::HighScore;

// Leaves the remaining fields at HighScore's own defaults, which include the 5000 target. A run
// counts as lost unless told otherwise, so recording one sets the lost flag.
HighScore run(int score, bool won = false, const std::string& date = "01/02/2025") {
    HighScore h;
    h.score = score;
    h.won = won;
    h.date = date;
    return h;
}

// Writes the file by hand in its older shape, without version, target or restaurant. This keeps
// the loading tests independent of the code that saves.
std::string table_of(const std::vector<int>& scores, bool lost_before = false) {
    std::string out =
        std::string("{\"lostBefore\": ") + (lost_before ? "true" : "false") + ", \"scores\": [";
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // "served" holds the entry's position in the file, so a test can still tell equal scores
        // apart after sorting.
        out += (i ? ", " : "") + std::string("{\"score\": ") + std::to_string(scores[i]) +
               ", \"served\": " + std::to_string(i) + "}";
    }
    return out + "]}";
}

class HighScores : public SaveFolderTest {
protected:
    fs::path file() const { return SaveSystem::scores_path(); }
    // The log messages and the ".bad" name are built from this text form of the path.
    std::string path() const { return file().u8string(); }
    // Goes through the real loader, so calling it on a damaged file also logs warnings and may
    // make the ".bad" copy.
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
    // The result is a rank counted from zero, while the log line counts from one. best receives
    // the top score from before this run, and -1 means the table was empty.
    EXPECT_EQ(SaveSystem::record_high_score(first, &best), 0);
    EXPECT_EQ(best, -1);
    EXPECT_EQ(log("info").back(), "High scores: saved " + path() + " (score 5200, rank 1)");
    HighScore second = run(900, false, "06/03/2025");
    second.rush = 2;
    second.served = 9;
    second.time = 140.f;
    EXPECT_EQ(SaveSystem::record_high_score(second, &best), 1);
    EXPECT_EQ(best, 5200);
    // The layout is compared byte for byte. "lostBefore" is true because the second run was lost,
    // whole seconds print without decimals (140) and others with two (312.50), and only the latest
    // run carries "newest".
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
              "\"time\": 140, \"newest\": true}\n"
              "  ]\n"
              "}\n");
    // Nothing temporary may stay beside the file once a save is done.
    EXPECT_EQ(temp_files_beside(path()), std::vector<std::string>{});
    EXPECT_TRUE(warnings().empty());
}

TEST_F(HighScores, EntriesRoundTrip) {
    // Quotes and a backslash have to be escaped on writing and restored on reading.
    HighScore h = run(777, true, "Tricky \"date\" \\ ok");
    h.rush = 99;
    h.served = 12;
    // 61.25 is exact as a float and fits in two decimals, so it survives the trip through text and
    // can be compared with ==.
    h.time = 61.25f;
    // Passing null is allowed when the caller does not need the earlier best.
    SaveSystem::record_high_score(h, nullptr);
    const auto loaded = SaveSystem::load_high_scores();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].score, 777);
    EXPECT_EQ(loaded[0].date, h.date);
    EXPECT_EQ(loaded[0].rush, 99);
    EXPECT_EQ(loaded[0].served, 12);
    EXPECT_TRUE(loaded[0].won);
    EXPECT_EQ(loaded[0].time, 61.25f);
    // The only run was won, so recording it must not set the flag.
    EXPECT_FALSE(SaveSystem::has_lost_before());
}

TEST_F(HighScores, ATieRanksBelowTheOlderEntry) {
    write(file(), table_of({300, 200}));
    int best = 0;
    EXPECT_EQ(SaveSystem::record_high_score(run(300), &best), 1);
    EXPECT_EQ(best, 300);
    const auto table = SaveSystem::load_high_scores();
    EXPECT_EQ(table[0].served, 0) << "the older 300 stays first";
    // Both 300s have served 0, so the date is what identifies the new run: table_of() writes none
    // and run() does.
    EXPECT_EQ(table[1].served, 0);
    EXPECT_EQ(table[1].date, "01/02/2025");
}

TEST_F(HighScores, ARunOutsideTheTopTenIsNotKeptButTheFlagIs) {
    write(file(), table_of({900, 800, 700, 600, 550, 540, 530, 520, 510, 500}));
    // 500 ties with the tenth entry and ranks below it, which makes it eleventh and gives -1. The
    // file is still written, because the lost run has to set the flag.
    EXPECT_EQ(SaveSystem::record_high_score(run(500), nullptr), -1);
    EXPECT_EQ(log("info").back(),
              "High scores: saved " + path() + " (score 500, not in the top 10)");
    EXPECT_EQ(scores(), (std::vector<int>{900, 800, 700, 600, 550, 540, 530, 520, 510, 500}));
    EXPECT_TRUE(SaveSystem::has_lost_before());
    // One point more beats the old 500 and takes the last place, index 9. This run is won, so the
    // flag checked above can only come from the lost one.
    EXPECT_EQ(SaveSystem::record_high_score(run(501, true), nullptr), 9);
    EXPECT_EQ(scores().back(), 501);
}

TEST_F(HighScores, AWonRunKeepsTheLostFlag) {
    write(file(), table_of({10}, true));
    // A win never clears the flag: it records that a run was lost at some time, not how the latest
    // one ended.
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
    // These are positions in the file: the three 40s stay in the order 1, 3, 8 and the two 12s in
    // the order 2, 6. Positions 9 and 11, with scores 1 and 0, are the two cut off.
    EXPECT_EQ(served, (std::vector<int>{5, 1, 3, 8, 2, 6, 10, 4, 0, 7}));
}

TEST_F(HighScores, EntryFieldsAreRoundedClampedOrDefaulted) {
    // Scores round half away from zero (10.5 to 11, -2.5 to -3), but served drops its fraction
    // (7.9 to 7). Rush is held between 1 and 99, served and time do not go below 0, and huge
    // numbers stop at the largest int or float. A date is cut to 32 bytes, and a field of the
    // wrong type gets its default.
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
        // Even the oddest of these rows keeps its entry. Only the fields are adjusted, and the
        // check also guards the index below.
        ASSERT_EQ(table.size(), 1u) << c.entry;
        const HighScore& h = table[0];
        EXPECT_EQ(h.score, c.expected.score) << c.entry;
        EXPECT_EQ(h.date, c.expected.date) << c.entry;
        EXPECT_EQ(h.rush, c.expected.rush) << c.entry;
        EXPECT_EQ(h.served, c.expected.served) << c.entry;
        EXPECT_EQ(h.won, c.expected.won) << c.entry;
        EXPECT_EQ(h.time, c.expected.time) << c.entry;
    }
    // Adjusting a field is silent, unlike leaving out a whole entry, which logs a warning.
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
    // Fills the 5000 table with 3000 to 3009, so the next runs meet a full table at one target and
    // an empty one at the other.
    for (int i = 0; i < 10; ++i) SaveSystem::record_high_score(at_target(3000 + i, 5000), nullptr);
    int best = 0;
    EXPECT_EQ(SaveSystem::record_high_score(at_target(100, 2000), &best), 0)
        << "the first run at a target leads its table whatever the others hold";
    EXPECT_EQ(best, -1);
    EXPECT_EQ(SaveSystem::record_high_score(at_target(2100, 2000, true), &best), 0);
    EXPECT_EQ(best, 100);
    // 2900 is below the lowest kept score, 3000, so it is not kept, yet best is still filled in
    // with 3009.
    EXPECT_EQ(SaveSystem::record_high_score(at_target(2900, 5000), &best), -1);
    EXPECT_EQ(best, 3009);
    const auto all = SaveSystem::load_high_scores();
    // Ten runs at 5000 and two at 2000: the limit of ten applies to each table and not to the
    // whole file.
    EXPECT_EQ(all.size(), 12u);
    const auto low = SaveSystem::table_of(all, 2000);
    ASSERT_EQ(low.size(), 2u);
    EXPECT_EQ(low[0].score, 2100);
    EXPECT_TRUE(low[0].won);
    EXPECT_EQ(SaveSystem::table_of(all, 5000).size(), 10u);
    // Asking for a target nobody has played gives an empty list, not an error.
    EXPECT_TRUE(SaveSystem::table_of(all, 3000).empty());
    EXPECT_NE(read(file()).find("{\"score\": 2100, \"target\": 2000, "), std::string::npos);
}

// Files from before the targets hold runs played to the service's own 5,000, and twelve of
// them still load as the best ten; a target written as text is no target and its entry is left
// out, for it was never played to 5,000.
TEST_F(HighScores, OlderEntriesReadAsPlayedToFiveThousand) {
    write(file(), table_of({5, 40, 12, 40, 7, 99, 12, 3, 40, 1, 8, 0}));
    const auto table = SaveSystem::load_high_scores();
    ASSERT_EQ(table.size(), 10u);
    for (const auto& h : table) EXPECT_EQ(h.target, 5000);
    // The two entries differ in how the target is written: the text "2000" is refused and the
    // number 2000 is kept.
    write(file(), R"({"scores": [{"score": 9, "target": "2000"}, {"score": 8, "target": 2000}]})");
    const auto mixed = SaveSystem::load_high_scores();
    ASSERT_EQ(mixed.size(), 1u);
    EXPECT_EQ(mixed[0].target, 2000);
}

// The menu glances at the tables to mark won targets: a damaged file stays where it is, for the
// results screen's load to set aside, and nothing is logged.
TEST_F(HighScores, APeekChangesNothing) {
    write(file(), "not json at all");
    // Noted beforehand, because the check is that a peek adds no line at all, not even an
    // informational one.
    const std::size_t lines = log().size();
    EXPECT_TRUE(SaveSystem::peek_high_scores().empty());
    EXPECT_EQ(read(file()), "not json at all");
    EXPECT_FALSE(fs::exists(path() + ".bad"));
    EXPECT_EQ(log().size(), lines);
    // The empty object has no score, so a peek skips it as a load would, but without the warning.
    write(file(), R"({"scores": [{"score": 9, "target": 2250, "won": true}, {}]})");
    const auto peeked = SaveSystem::peek_high_scores();
    ASSERT_EQ(peeked.size(), 1u);
    EXPECT_EQ(peeked[0].target, 2250);
    EXPECT_EQ(log().size(), lines);
}

TEST_F(HighScores, EntriesWithoutAScoreAreSkipped) {
    // Three entries lack a usable score: one has it as text, one is a bare number and one is an
    // empty object. "lostBefore" is 1 and not true, so it does not count as set.
    write(file(), R"({"scores": [{"score": "5"}, 7, {"score": 4}, {}], "lostBefore": 1})");
    EXPECT_EQ(scores(), std::vector<int>{4});
    // One warning for each skipped entry, then a single one for the copy, however many entries
    // were skipped.
    std::vector<std::string> expected(3, "High scores: skipped an entry without a score");
    expected.push_back("Save: kept the bad file as " + path() + ".bad");
    EXPECT_EQ(warnings(), expected);
    EXPECT_FALSE(SaveSystem::has_lost_before());
}

TEST_F(HighScores, ADamagedFileIsSetAsideAndTheNextRunStartsAFreshTable) {
    // Three kinds of damage: the top level is no object, "scores" is no list, and the text breaks
    // off early.
    for (const std::string& text :
         {std::string("[1, 2]"), std::string("{\"scores\": 5}"), std::string("{\"scores\": [")}) {
        write(file(), text);
        EXPECT_TRUE(SaveSystem::load_high_scores().empty());
        EXPECT_EQ(read(path() + ".bad"), text);
        EXPECT_EQ(read(file()), text) << "loading alone never rewrites";
    }
    // The copy is reported last, so the complaint about the content is the warning before it. The
    // broken text is 12 characters long, which puts the unexpected end at offset 12.
    EXPECT_EQ(warnings().at(warnings().size() - 2),
              "High scores: " + path() +
                  " is not valid JSON (unexpected end at offset 12), starting a new list");
    // An empty list parses as JSON, but it has no "scores", so it is treated as damaged too.
    write(file(), "[]");
    SaveSystem::load_high_scores();
    EXPECT_EQ(
        warnings().at(warnings().size() - 2),
        "High scores: " + path() + " is not valid JSON (no \"scores\" list), starting a new list");
    int best = 0;
    // The damaged file counts as an empty table, hence rank 0 and no earlier best. It may be
    // overwritten now because its content is already in the ".bad" copy.
    EXPECT_EQ(SaveSystem::record_high_score(run(50, true), &best), 0);
    EXPECT_EQ(best, -1);
    EXPECT_EQ(scores(), std::vector<int>{50});
    EXPECT_EQ(read(path() + ".bad"), "[]");
}

TEST_F(HighScores, AFileThatCannotBeSetAsideOrReadIsNeverOverwritten) {
    fs::create_directories(path() +
                           ".bad/older");  // holds the ".bad" name against a copy or a move
    write(file(), "damaged");
    // The rank is still worked out against an empty table and returned, so a caller cannot tell
    // from it that nothing was saved. Only the warning says so.
    EXPECT_EQ(SaveSystem::record_high_score(run(10), nullptr), 0);
    EXPECT_EQ(read(file()), "damaged");
    EXPECT_EQ(warnings().back(),
              "High scores: " + path() + " is kept as it is, so this run is not saved");

    fs::remove(file());
    // The second case puts a directory where the file belongs. The ".bad" name is still taken, so
    // it cannot be moved away and must stay.
    fs::create_directory(file());
    EXPECT_EQ(SaveSystem::record_high_score(run(10), nullptr), 0);
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(warnings().back(),
              "High scores: " + path() + " is kept as it is, so this run is not saved");
    // The older item under the ".bad" name must survive both attempts.
    EXPECT_TRUE(fs::is_directory(path() + ".bad/older"));
}

// An entry that is no readable file shows as an empty table; recording a run moves it aside as
// it is and starts a new table.
TEST_F(HighScores, AnOddEntryIsMovedAsideWhenARunIsRecorded) {
    for (const OddEntry& odd : odd_entries()) {
        // Adds the kind of entry to any failure below, because all kinds run through the same
        // checks.
        SCOPED_TRACE(odd.kind);
        odd.make(file());
        // Loading only reports the odd entry and leaves it in place. The move happens when a run
        // is recorded.
        EXPECT_TRUE(scores().empty());
        EXPECT_EQ(warnings().back(),
                  "High scores: cannot read " + path() + " (" + odd.problem + ")");
        EXPECT_EQ(SaveSystem::record_high_score(run(10), nullptr), 0);
        EXPECT_EQ(warnings().back(), "Save: moved " + path() + " aside as " + path() + ".bad");
        EXPECT_TRUE(odd.is_same(path() + ".bad"));
        EXPECT_EQ(scores(), std::vector<int>{10});
        // Clears the way for the next kind: the ".bad" name must be free, and the table just saved
        // must not stand where the next entry is made.
        fs::remove_all(path() + ".bad");
        fs::remove(file());
    }
}

}  // namespace

namespace {

// Pastes the target in as raw JSON, so a case can supply any type. The second entry is valid and
// has the lower score, so it shows that one bad entry does not take its neighbours with it.
std::string with_target(const std::string& target) {
    return R"({"scores": [{"score": 9, "target": )" + target +
           R"(}, {"score": 8, "target": 3250}]})";
}

// A run is played to a win score --win-score could set; any other "target" would open a table
// of its own (or join one it was never played to), so its entry is left out, with a warning and
// the file kept as ".bad" before the next run is saved over it.
TEST_F(HighScores, AnEntryWhoseTargetNoServiceCouldBePlayedToIsLeftOut) {
    const std::string refused =
        "High scores: skipped an entry whose target is not a whole "
        "number from 1 to 1000000000";
    // Both ends of the range are included, so 1 and 1000000000 stay while 0 and 1000000001 go.
    // 2250.0 counts as whole and 2250.7 does not. A written null is refused, although a missing
    // target reads as 5000.
    const struct {
        const char* target;
        int kept;  // 0 when the entry is left out
    } cases[] = {
        {"-1", 0},         {"0", 0},
        {"7", 7},          {"\"x\"", 0},
        {"null", 0},       {"{}", 0},
        {"1e99", 0},       {"2250.7", 0},
        {"1", 1},          {"1000000000", 1000000000},
        {"1000000001", 0}, {"2250.0", 2250},
        {"[3250]", 0},     {"true", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // Removes the copy from the round before, so that finding a ".bad" file, or none, says
        // something about this case alone. On the first round there is nothing to remove, which is
        // no error.
        fs::remove(path() + ".bad");
        const std::string text = with_target(c.target);
        write(file(), text);
        // Warnings from earlier rounds are still in the list, so the new ones are found by their
        // offset from here.
        const std::size_t warned = warnings().size();
        const auto table = SaveSystem::load_high_scores();
        if (c.kept != 0) {
            ASSERT_EQ(table.size(), 2u);
            // Index 0 is the entry under test, because its score of 9 sorts above the 8.
            EXPECT_EQ(table[0].target, c.kept);
            EXPECT_EQ(warnings().size(), warned);
            EXPECT_FALSE(fs::exists(path() + ".bad"));
            continue;
        }
        ASSERT_EQ(table.size(), 1u);
        EXPECT_EQ(table[0].score, 8);
        // Exactly two new warnings, and the count has to be right before they are indexed.
        ASSERT_EQ(warnings().size(), warned + 2);
        EXPECT_EQ(warnings()[warned], refused);
        EXPECT_EQ(warnings()[warned + 1], "Save: kept the bad file as " + path() + ".bad");
        // This save writes the table without the refused entry. It holds the 8 and the new 100,
        // both at 3250, which gives the two entries checked below.
        SaveSystem::record_high_score(at_target(100, 3250), nullptr);
        EXPECT_EQ(read(path() + ".bad"), text) << "the copy holds the entry the save left out";
        EXPECT_EQ(SaveSystem::load_high_scores().size(), 2u);
    }
}

// Without the copy the entry left out would be lost for good, so the file is kept as it is.
TEST_F(HighScores, AFileWithAnEntryLeftOutIsNotSavedOverWhenItCannotBeCopied) {
    fs::create_directories(path() + ".bad/older");
    write(file(), with_target("0"));
    // The run gets rank 0 because no valid entry was played to 5000. The rank does not depend on
    // whether the save succeeds.
    EXPECT_EQ(SaveSystem::record_high_score(run(10), nullptr), 0);
    EXPECT_EQ(read(file()), with_target("0"));
    // back() on an empty list would be undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(warnings().empty());
    EXPECT_EQ(warnings().back(),
              "High scores: " + path() + " is kept as it is, so this run is not saved");
}

// The high-score screen opens on the run recorded last: exactly one entry says so, whichever
// table it went to, and none when it did not make its table's ten.
TEST_F(HighScores, OnlyTheRunRecordedLastIsMarkedNewest) {
    // Collects every marked score instead of the first, so a mark left behind on an older run
    // would show up as a second element.
    const auto newest = [] {
        std::vector<int> marked;
        for (const auto& h : SaveSystem::load_high_scores())
            if (h.newest) marked.push_back(h.score);
        return marked;
    };
    SaveSystem::record_high_score(at_target(420, 800), nullptr);
    EXPECT_EQ(newest(), std::vector<int>{420});
    // The mark moves between tables: recording at 5000 has to clear the one set at 800.
    SaveSystem::record_high_score(at_target(4000, 5000), nullptr);
    EXPECT_EQ(newest(), std::vector<int>{4000});
    SaveSystem::record_high_score(at_target(300, 800), nullptr);
    EXPECT_EQ(newest(), std::vector<int>{300}) << "a lower score than the rest of its table";
    // 500 to 509 fill the table at 800 and push out 420 and 300. The run of 1 then finds no place,
    // and its recording still has to take the mark away from 509.
    for (int i = 0; i < 10; ++i) SaveSystem::record_high_score(at_target(500 + i, 800), nullptr);
    SaveSystem::record_high_score(at_target(1, 800), nullptr);
    EXPECT_TRUE(newest().empty()) << "the last run is not in its table";
}

// Adds the restaurant to a run. The helpers above leave it out, and their runs belong to the home
// restaurant.
HighScore in_restaurant(const std::string& id, int score, int target, bool won = false) {
    HighScore h = at_target(score, target, won);
    h.restaurant = id;
    return h;
}

// A file from before there were other restaurants holds the home restaurant's runs alone; runs
// of another restaurant played to the same target are ranked, compared and trimmed among their
// own, and the home restaurant's entries are written as they always were.
TEST_F(HighScores, EachRestaurantKeepsTablesOfItsOwnBesideAnOlderFile) {
    // These ten entries name no restaurant, so they fill the home table and leave every other one
    // empty.
    write(file(), table_of({900, 800, 700, 600, 550, 540, 530, 520, 510, 500}));
    int best = 0;
    EXPECT_EQ(SaveSystem::record_high_score(in_restaurant("harbour", 120, 5000), &best), 0)
        << "the first run there leads its table";
    EXPECT_EQ(best, -1);
    EXPECT_EQ(SaveSystem::record_high_score(in_restaurant("harbour", 90, 5000), &best), 1);
    EXPECT_EQ(best, 120);
    // "tavolune" is the home restaurant's id. 400 is below the tenth score there, 500, so the run
    // is not kept, but best still reports 900.
    EXPECT_EQ(SaveSystem::record_high_score(in_restaurant("tavolune", 400, 5000), &best), -1)
        << "the home restaurant's table is the older file's";
    EXPECT_EQ(best, 900);
    // 1000 to 1008 join 120 and 90, which makes eleven runs for harbour and drops the lowest.
    for (int i = 0; i < 9; ++i)
        SaveSystem::record_high_score(in_restaurant("harbour", 1000 + i, 5000), nullptr);
    const auto all = SaveSystem::load_high_scores();
    const auto home = SaveSystem::table_of(all, 5000);
    ASSERT_EQ(home.size(), 10u);
    EXPECT_EQ(home.front().score, 900);
    EXPECT_EQ(home.back().score, 500);
    // Without an id table_of() means the home restaurant, and naming it must select the same ten.
    EXPECT_EQ(SaveSystem::table_of(all, "tavolune", 5000).size(), 10u);
    const auto harbour = SaveSystem::table_of(all, "harbour", 5000);
    ASSERT_EQ(harbour.size(), 10u);
    EXPECT_EQ(harbour.front().score, 1008);
    EXPECT_EQ(harbour.back().score, 120) << "90 fell out of harbour's ten, not of the home's";
    const std::string text = read(file());
    // The restaurant is written only when it is not the home one: here it stands between target
    // and date, while in the home entry below the date follows the target directly.
    EXPECT_NE(text.find("{\"score\": 1008, \"target\": 5000, \"restaurant\": \"harbour\", "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("{\"score\": 900, \"target\": 5000, \"date\": "), std::string::npos)
        << text;
    EXPECT_TRUE(warnings().empty());
}

// A restaurant that no id could name would open a table nobody can play to; such an entry is
// left out, and the file kept as ".bad" before the next save writes the table without it.
TEST_F(HighScores, AnEntryOfNoRestaurantIsLeftOut) {
    // A number, an empty text, a capital letter, path characters, a space and null are all
    // refused. Leaving the field out is different, because that means the home restaurant.
    for (const char* restaurant : {"5", "\"\"", "\"Harbour\"", "\"../rules\"", "\"a b\"", "null"}) {
        const std::string text = std::string(R"({"scores": [{"score": 9, "restaurant": )") +
                                 restaurant + R"(}, {"score": 8, "restaurant": "harbour"}]})";
        write(file(), text);
        const auto table = SaveSystem::load_high_scores();
        ASSERT_EQ(table.size(), 1u) << restaurant;
        EXPECT_EQ(table[0].restaurant, "harbour");
        // The notice about the copy comes last, so the reason for leaving the entry out is the
        // warning before it.
        EXPECT_EQ(warnings().at(warnings().size() - 2),
                  "High scores: skipped an entry whose restaurant is not a restaurant id")
            << restaurant;
        // The ".bad" file is not removed between rounds, so each new copy has to replace the one
        // before.
        EXPECT_EQ(read(path() + ".bad"), text);
    }
}

// Texts are cut to their caps at a character's edge, so the file written next is still UTF-8;
// bytes that were never UTF-8 are written as '?'.
TEST_F(HighScores, TextsCutOrWrittenBackStayUtf8) {
    // One byte plus three for each euro sign puts character edges at 1, 4 and so on up to 31 and
    // 34. The date's cap of 32 falls inside a sign, so the cut goes back to 31.
    std::string euros = "a";
    for (int i = 0; i < 20; ++i) euros += "\xE2\x82\xAC";
    // Two bytes plus four for each face: the cut at 126 keeps 31 whole faces, and the next would
    // end at 130.
    std::string faces = "ab";
    for (int i = 0; i < 40; ++i) faces += "\xF0\x9F\x98\x80";
    // The second entry's date starts with three bytes that are not valid UTF-8: FF never occurs in
    // it, and C0 80 is an overlong form.
    write(file(), R"({"scores": [{"score": 9, "date": ")" + euros + R"(", "replay": ")" + faces +
                      "\"}, {\"score\": 8, \"date\": \"\xFF\xC0\x80 x\"}]}");
    const auto table = SaveSystem::load_high_scores();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].date, euros.substr(0, 31));
    EXPECT_EQ(table[0].replay, faces.substr(0, 126));
    // Recording any run rewrites the loaded entries as well, which is how the cut texts and the
    // bad bytes reach the file.
    SaveSystem::record_high_score(run(1), nullptr);
    const std::string written = read(file());
    EXPECT_TRUE(is_strict_utf8(written)) << written;
    // Each bad byte becomes its own '?', so three of them stand before the untouched " x".
    EXPECT_NE(written.find(R"("date": "??? x")"), std::string::npos) << written;
}

}  // namespace
