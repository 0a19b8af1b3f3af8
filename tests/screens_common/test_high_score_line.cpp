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

}  // namespace
