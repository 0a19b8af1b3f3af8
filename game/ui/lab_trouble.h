#pragma once

#include "game/evaluation/evaluation.h"

#include <string>
#include <vector>

// What went wrong in a trial, in the floor's words and every figure per service, as the lab's
// columns show it next to their other per-service figures: "Per service: served 24.1 . walkouts
// 9.1", the idle alerts, then the costliest losses ("Walkouts at a table 6.5 (-552 points)").
std::vector<std::string> lab_trouble_lines(const EvaluationSummary& summary);
