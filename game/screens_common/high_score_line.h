#pragma once

#include "game/save/save_system.h"

#include <string>

// One fixed-width line of a high-score table, `index` 0-based:
// " 1.   5200  won  05:12  rush 4   37 served  05/03/2025". The high-score screen lists these and
// the results show the table the run joined with the same columns.
std::string high_score_line(int index, const SaveSystem::HighScore& entry);
