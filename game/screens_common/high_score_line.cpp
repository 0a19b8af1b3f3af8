#include "game/screens_common/high_score_line.h"

#include "game/common/fmt_time.h"

#include <cstdio>

std::string high_score_line(int index, const SaveSystem::HighScore& entry) {
    char text[128];
    std::snprintf(text, sizeof text, "%2d. %6d  %-4s %s  rush %d  %3d served  %s", index + 1,
                  entry.score, entry.won ? "won" : "lost", fmt_time(entry.time).c_str(), entry.rush,
                  entry.served, entry.date.c_str());
    return text;
}
