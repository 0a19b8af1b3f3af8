#include "tests/ui/frame_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Texts are drawn after the frame's boxes, in the order given.
CapturedText text(const std::string& s, float x, float y, float w, float h, float pixels = 20.f) {
    static std::size_t order = 10;
    return {s, static_cast<unsigned>(pixels), pixels, {x, y, w, h}, order++};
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
        {"one line drawn twice in one place",
         {text("Service starts.", 120, 120, 150, 20), text("Service starts.", 120, 120, 150, 20)},
         {}},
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
          text("Group waiting at door ~ x6", 120, 160, 200, 20),
          text("Seat the longest wai...", 120, 200, 200, 20), text("about ~5 s", 120, 240, 90, 20)},
         {"s: shortened: 'Drink order waiting ->~ x19'",
          "s: shortened: 'Group waiting at door ~ x6'", "s: shortened: 'Seat the longest wai...'"}},
        {"text drawn at 13 in a view scaled to two thirds",
         {text("RUSH 2\nnext in 01:10", 120, 120, 60, 30, 8.67f)},
         {"s: too small (8.7 px): 'RUSH 2 / next in 01:10'"}},
        {"exactly the least readable size", {text("reputation 85", 120, 120, 90, 12, 12.f)}, {}},
    };
    for (const Case& c : cases) {
        FrameCapture frame;
        frame.view = {0, 0, 1280, 720};
        frame.boxes = {{{0, 0, 1280, 720}, 0, true},
                       {{100, 100, 400, 300}, 1, true},
                       {{300, 320, 160, 50}, 2, true}};
        frame.texts = c.texts;
        EXPECT_EQ(lines_of(frame), c.problems) << c.what;
    }
}

// A panel opened over the floor hides the floor's labels: they collide with nothing there. A
// faint tint hides nothing, and a label partly past the panel's edge collides only where it
// shows.
TEST(FrameCheck, TextsUnderAPanelDrawnOverThemAreHidden) {
    FrameCapture frame;
    frame.view = {0, 0, 1280, 720};
    frame.boxes = {{{0, 0, 1280, 720}, 0, true}};
    frame.texts = {{"P1 Greet", 20, 20.f, {300, 300, 80, 20}, 1},
                   {"Greet?", 20, 20.f, {310, 305, 60, 20}, 2},
                   {"2 (4)", 20, 20.f, {560, 300, 60, 20}, 3},
                   {"Drinks", 20, 20.f, {100, 100, 40, 20}, 4}};
    frame.boxes.push_back({{280, 280, 330, 200}, 5, true});  // the inspect panel
    frame.boxes.push_back({{90, 90, 80, 80}, 6, false});     // a faint tint
    frame.texts.push_back({"Host . idle", 20, 20.f, {300, 300, 280, 20}, 7});
    frame.texts.push_back({"Food", 20, 20.f, {130, 100, 40, 20}, 8});
    frame.texts.push_back({"3 (4)", 20, 20.f, {612, 300, 60, 20}, 9});
    std::vector<std::string> lines;
    for (const LayoutProblem& p : frame_problems(frame)) lines.push_back(problem_line("s", p));
    EXPECT_EQ(lines, (std::vector<std::string>{"s: overlaps: '2 (4)' with '3 (4)'",
                                               "s: overlaps: 'Drinks' with 'Food'"}));
}

// A page drawn over a whole screen (the lab's results over the editor) hides the screen's rows:
// a line on the page is judged against the page's card, not a row nobody sees any more, and a
// line on a box over the page against that box, not a chart the box hides there.
TEST(FrameCheck, BoxesHiddenUnderAPageAreNoTextsHome) {
    FrameCapture frame;
    frame.view = {0, 0, 1280, 720};
    frame.boxes = {{{0, 0, 1280, 720}, 0, true},
                   {{100, 100, 300, 40}, 1, true},    // a rule row of the screen below
                   {{0, 0, 1280, 720}, 2, true},      // the page's background
                   {{80, 80, 600, 500}, 3, true},     // the page's card
                   {{100, 400, 200, 100}, 4, true},   // a chart on the card
                   {{0, 0, 1280, 720}, 5, false},     // a dim over the page
                   {{150, 350, 800, 200}, 6, true}};  // a box over the dim, half over the chart
    frame.texts = {{"Per service: served 15.4", 20, 20.f, {110, 110, 420, 20}, 7},
                   {"past the card's edge", 20, 20.f, {500, 300, 300, 20}, 8},
                   {"Coaching these rules", 20, 20.f, {160, 420, 700, 20}, 9}};
    EXPECT_EQ(lines_of(frame),
              (std::vector<std::string>{"s: leaves its panel: 'past the card's edge'"}));
}

}  // namespace
