// The problems the screen check tolerates for now. Each names where (the start of the screen's
// name), what kind, a part of the text ("" for any), and why it stands. Whoever fixes one takes
// it off; an entry no frame shows any more is printed at the end of the run.

#include "tests/ui/screen_walk.h"

namespace {

using namespace layout_kind;


}  // namespace

const std::vector<KnownProblem>& known_layout_problems() {
    static const std::vector<KnownProblem> known = {
        // The floor and its display, live or watched again (readable-floor).
        {"service/", kShortened, "Food...", "'...' in a guest's bubble means waiting, not a cut"},
        {"service/", kShortened, "deciding...", "'...' means thinking, not a cut"},
        {"service/debug", kShortened, "DEBUG (F1)", "debug lines cut at 73 characters with '~'"},
        {"service/debug", kOverlap, "DEBUG (F1)", "floor labels show through the debug panel"},
        {"service/debug", kPanel, "DEBUG (F1)",
         "the translucent panel lets the floor's boxes count as the text's home"},
    };
    return known;
}
