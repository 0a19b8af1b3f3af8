// The problems the screen check tolerates for now. Each names where (the start of the screen's
// name), what kind, a part of the text ("" for any), and why it stands. Whoever fixes one takes
// it off; an entry no frame shows any more is printed at the end of the run.

#include "tests/ui/screen_walk.h"

namespace {

using namespace layout_kind;

// Screens whose texts are drawn at 13 to 17 in the 1080-high view, 9 to 11 pixels in a
// 1280 x 720 window; the developers of each are resizing them.
const char* const kFloorSizes = "floor, HUD, trace and footer texts at 13-17 (readable-floor)";
const char* const kEditorSizes = "editor hints, cells and side panel at 14-17 (readable-floor)";

}  // namespace

const std::vector<KnownProblem>& known_layout_problems() {
    static const std::vector<KnownProblem> known = {
        // The floor and its display, live or watched again (readable-floor).
        {"service/", kSmall, "", kFloorSizes},
        {"replay/", kSmall, "", kFloorSizes},
        {"service/", kOverlap, "Food...", "a worker's label over a guest's bubble at a table"},
        {"service/", kOverlap, "Order?", "a worker's 'P3 Take order' over the group's 'Order?'"},
        {"service/", kShortened, "Food...", "'...' in a guest's bubble means waiting, not a cut"},
        {"service/", kShortened, "deciding...", "'...' means thinking, not a cut"},
        {"service/", kPanel, "closed", "a closed table's label is wider than the table"},
        {"replay/", kPanel, "closed", "a closed table's label is wider than the table"},
        {"service/", kPanel, "dirty", "a dirty table's label is wider than its stain"},
        {"service/", kPanel, "Food...", "a guest's bubble runs past the box it starts on"},
        {"service/debug", kPanel, "DEBUG (F1)", "the debug text is wider than its panel"},
        {"service/debug", kShortened, "DEBUG (F1)", "debug lines cut at 73 characters with '~'"},
        {"service/debug", kOverlap, "DEBUG (F1)", "floor labels show through the debug panel"},
        // The editor, before service and mid-run (readable-floor).
        {"editor/", kSmall, "", kEditorSizes},
        {"service/editor mid-run", kPanel, "SERVICE PAUSED", "the mid-run header past its bar"},
        {"service/editor mid-run", kPanel, "25 conditions", "the preset note past the header"},
        // The rule lab over the editor (readable-floor); the coach's search shows over the lab's
        // last results.
        {"lab/", kSmall, "", "the lab's figures, rules fired and hints at 13-17 (readable-floor)"},
        {"coach/running", kSmall, "", "the lab's results under the coach's box, at 13-17"},
        {"lab/", kShortened, "...", "the lab's rules fired cut with '...' (readable-floor)"},
        {"coach/running", kShortened, "...", "the lab's rules fired under the coach's box"},
        {"lab/", kPanel, "",
         "the lab's labels past their columns: 'Length', 'mean 07:52', wins "
         "by target, rule counts, arrows (readable-floor)"},
        {"coach/running", kPanel, "",
         "the lab's labels past their columns, and the coach's "
         "title past its box"},
        // The coach's proposals and its report (readable-floor draws the histograms; the rest of
        // the coach's panel has nobody on it this round).
        {"coach/", kSmall, "", "the coach's lists, histograms and hints at 13-17"},
        {"coach/", kPanel, "",
         "the coach's proposal card and its report lines wider than the "
         "card they stand on"},
        {"coach/proposals", kShortened, "...", "a rule in the proposal's list cut with '...'"},
        // The options panel, alone and over the pause; nobody has taken it on yet.
        {"options", kSmall, "", "the fixed keys' list and the hint line at 15-16"},
        // The high-score screen (readable-floor).
        {"high scores/", kSmall, "Left / Right", "the tab hint at 16"},
    };
    return known;
}
