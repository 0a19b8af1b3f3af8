#pragma once

#include "game/save/save_system.h"

#include <string>

// One entry of a high-score table, as a test writes it.
inline SaveSystem::HighScore high_score_entry(int score, bool won, float time, int rush, int served,
                                              const std::string& date) {
    SaveSystem::HighScore e;
    e.score = score;
    e.won = won;
    e.time = time;
    e.rush = rush;
    e.served = served;
    e.date = date;
    return e;
}
