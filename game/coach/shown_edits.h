#pragma once

#include <string>
#include <vector>

#include "game/coach/coach_search.h"

// A proposal's steps as a player reads them. The search moves a rule one place at a time, so a
// rule moved on in the same direction by the next step shows as one move that says where the
// rule ends. What the search found, and what Apply puts into the editor, stay as they are.
struct ShownEdit {
    std::string text;      // in the editor's words
    std::string evidence;  // what its steps changed on the training seeds
    int first_step = 0;    // the first of the search's steps it stands for
    int steps = 1;         // how many
};

// The first `count` of `steps`, taken from `before`, as the player reads them.
std::vector<ShownEdit> shown_edits(const RuleSets& before, const std::vector<CoachStep>& steps,
                                   int count);

// "1 edit", "3 edits".
std::string edits_text(int count);
