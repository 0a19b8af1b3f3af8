#include "tests/ui/frame_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CapturedText text(const std::string& s, float x, float y, float w, float h, float pixels = 20.f) {
    return {s, static_cast<unsigned>(pixels), pixels, {x, y, w, h}};
}

std::vector<std::string> lines_of(const FrameCapture& frame) {
    std::vector<std::string> out;
    for (const LayoutProblem& p : frame_problems(frame)) out.push_back(problem_line("s", p));
    return out;
}

// Every frame is a 1280 x 720 view holding a panel at (100, 100, 400, 300) and a button inside it
// at (300, 320, 160, 50).
TEST(FrameCheck, NamesEachTextAPlayerWouldTripOver) {
    struct Case {
        const char* what;
        std::vector<CapturedText> texts;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases = {
        {"a clean screen", {text("Play", 340, 330, 60, 20), text("Score", 120, 120, 80, 20)}, {}},
        {"lines that run together",
         {text("Served 25", 120, 120, 100, 20), text("walkouts 9", 120, 130, 100, 20)},
         {"s: overlaps: 'Served 25' with 'walkouts 9'"}},
        {"lines a step apart",
         {text("Greet 14.9 s", 120, 120, 100, 15), text("Seat 31.5 s", 120, 135.4f, 100, 15)},
         {}},
        {"a label wider than its button",
         {text("Try these rules", 310, 330, 200, 20)},
         {"s: leaves its panel: 'Try these rules'"}},
        {"a line past the panel's right edge",
         {text("far too long for the panel", 400, 120, 200, 20)},
         {"s: leaves its panel: 'far too long for the panel'"}},
        {"a line past the window's foot",
         {text("Footer", 20, 710, 80, 20)},
         {"s: leaves the view: 'Footer'"}},
        {"a rule cut mid-word and a marked shortening",
         {text("Drink order waiting ->~ x19", 120, 120, 200, 20),
          text("Seat the longest wai...", 120, 160, 200, 20),
          text("about ~ 5 s", 120, 200, 90, 20)},
         {"s: shortened: 'Drink order waiting ->~ x19'",
          "s: shortened: 'Seat the longest wai...'"}},
        {"text drawn at 13 in a view scaled to two thirds",
         {text("RUSH 2\nnext in 01:10", 120, 120, 60, 30, 8.67f)},
         {"s: too small (8.7 px): 'RUSH 2 / next in 01:10'"}},
        {"exactly the least readable size", {text("reputation 85", 120, 120, 90, 12, 12.f)}, {}},
    };
    for (const Case& c : cases) {
        FrameCapture frame;
        frame.view = {0, 0, 1280, 720};
        frame.boxes = {{0, 0, 1280, 720}, {100, 100, 400, 300}, {300, 320, 160, 50}};
        frame.texts = c.texts;
        EXPECT_EQ(lines_of(frame), c.problems) << c.what;
    }
}

}  // namespace
