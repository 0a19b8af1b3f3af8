#include <gtest/gtest.h>

#include "game/ui/coach_search_line.h"

// The line under the coach's title speaks of Apply only when a proposal, and so its Apply, is
// on the screen; it names the held-out check only when one was played.
TEST(CoachSearchLine, PromisesApplyOnlyWhenOneIsShown) {
    CoachReport found;
    found.candidates = 32;
    found.services = 272;
    found.checked = true;
    CoachReport nothing;
    nothing.candidates = 16;
    nothing.services = 96;
    const struct {
        const char* name;
        const CoachReport& report;
        bool offered;
        const char* line;
    } cases[] = {
        {"offered", found, true,
         "Tried 32 candidate edits on 272 services (seeds 0 to 31), then checked every proposal "
         "on 80 services it never saw (seeds 1000 to 1079). Nothing changes until you press "
         "Apply."},
        {"checked, none held", found, false,
         "Tried 32 candidate edits on 272 services (seeds 0 to 31), then checked every proposal "
         "on 80 services it never saw (seeds 1000 to 1079). There is nothing to apply: your "
         "rules stay as they are."},
        {"no edit found", nothing, false,
         "Tried 16 candidate edits on 96 services (seeds 0 to 31). There is nothing to apply: "
         "your rules stay as they are."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(coach_search_line(c.report, CoachSettings{}, c.offered), c.line) << c.name;
}
