/*
 * Folds the search's single-place steps into the edits a player reads. The steps are replayed on a
 * copy of the rule sets, because a merged move has to be described against the sets as they stood
 * just before its first step. Each pass takes one run of steps, describes it and only then applies
 * it.
 */
#include "game/coach/shown_edits.h"

#include <algorithm>

namespace {

using Kind = RuleEdit::Kind;

bool is_move(const RuleEdit& e) { return e.kind == Kind::MoveUp || e.kind == Kind::MoveDown; }

// Where a move leaves the rule it moved.
int landing(const RuleEdit& e) { return e.kind == Kind::MoveUp ? e.index - 1 : e.index + 1; }

// Whether `next` moves on, the same way, the rule `move` just moved.
bool moves_on(const RuleEdit& move, const RuleEdit& next) {
    return is_move(move) && next.kind == move.kind && next.role == move.role &&
           next.index == landing(move);
}

}  // namespace

std::vector<ShownEdit> shown_edits(const RuleSets& before, const std::vector<CoachStep>& steps,
                                   int count) {
    std::vector<ShownEdit> shown;
    RuleSets rules = before;
    // A negative count shows nothing, and one past the end shows all the steps.
    const std::size_t end = std::min(steps.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t k = 0; k < end;) {
        const RuleEdit& first = steps[k].edit;
        ShownEdit edit{steps[k].text, steps[k].evidence, static_cast<int>(k), 1};
        std::size_t last = k;
        // MoveUp at 3 lands on 2, so a following MoveUp at 2 joins it.
        while (last + 1 < end && moves_on(steps[last].edit, steps[last + 1].edit)) {
            ++last;
            edit.evidence += "; then " + steps[last].evidence;
        }
        edit.steps = static_cast<int>(last - k + 1);
        if (edit.steps > 1)
            edit.text = describe_move(rules, first.role, first.index, landing(steps[last].edit));
        for (; k <= last; ++k) apply_edit(rules, steps[k].edit);
        shown.push_back(std::move(edit));
    }
    return shown;
}

std::string edits_text(int count) {
    return std::to_string(count) + (count == 1 ? " edit" : " edits");
}
