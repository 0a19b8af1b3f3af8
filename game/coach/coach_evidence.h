#pragma once

#include <string>
#include <vector>

#include "game/coach/edit_generator.h"
#include "game/rules/actions.h"
#include "game/service/service_outcome.h"

// What an edit changed on the services it was judged on, as a player reads it: the stage wait
// that moved most and the loss whose points moved most, such as "Seat wait -12 s, walkouts at the
// door -4.0 per service".
std::string evidence_sentence(const std::vector<ServiceOutcome>& before,
                              const std::vector<ServiceOutcome>& after, int win_score);

// The task the coach's search looks at first for a run that left `hints`: the one its evidence
// weighs most (a task left with no rule to take it before any lost points), the earlier task on
// a tie. False when the evidence points nowhere.
bool most_needed_action(const CoachHints& hints, TaskType& out);
