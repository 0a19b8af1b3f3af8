#include "game/screens_common/high_score_line.h"

#include "tests/support/high_score_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HighScoreLine, ColumnsStayAlignedAcrossWinsLossesAndWidths) {
    struct Case {
        int index;
        SaveSystem::HighScore e;
        const char* line;
    };
    const std::vector<Case> cases = {
        {0, high_score_entry(5200, true, 312.5f, 4, 37, "05/03/2025"),
         " 1.   5200  won  05:12  rush 4   37 served  05/03/2025"},
        {1, high_score_entry(900, false, 140.f, 2, 9, "01/01/2026"),
         " 2.    900  lost 02:20  rush 2    9 served  01/01/2026"},
        {2, high_score_entry(-85, false, 120.f, 1, 0, "31/12/2025"),
         " 3.    -85  lost 02:00  rush 1    0 served  31/12/2025"},
        {9, high_score_entry(12345678, true, 3600.f, 12, 1234, ""),
         "10. 12345678  won  60:00  rush 12  1234 served  "},
        {4, high_score_entry(10, true, -5.f, 1, 1, "d"),
         " 5.     10  won  00:00  rush 1    1 served  d"},
        {5, high_score_entry(10, true, 59.99f, 1, 1, "d"),
         " 6.     10  won  00:59  rush 1    1 served  d"},
    };
    for (const Case& c : cases) EXPECT_EQ(high_score_line(c.index, c.e), c.line);
}

// A date from the player's file in another script or format keeps to the room before the
// "replay" tag, counted in characters rather than bytes, and says when it was cut.
TEST(HighScoreLine, ALongOrNonAsciiDateKeepsItsRoomWholeCharacters) {
    const std::string head = " 1.   5200  won  05:12  rush 4   37 served  ";
    const struct {
        const char* date;
        const char* shown;
    } cases[] = {
        {"05/03/2025", "05/03/2025"},
        {"2027年1月4日 0:43", "2027年1月4日 0:43"},                    // 14 characters, 20 bytes
        {"4 janvier 2027 à 00:43", "4 janvier 2..."},                  // cut before the "à"
        {"ιανουάριος 4, 2027", "ιανουάριος ..."},                      // two bytes each
        {"\xff\xfe broken bytes everywhere", "\xff\xfe broken b..."},  // a byte is a character
    };
    for (const auto& c : cases)
        EXPECT_EQ(high_score_line(0, high_score_entry(5200, true, 312.5f, 4, 37, c.date)), head + c.shown)
            << c.date;
}

}  // namespace
