#include "game/service/run_history.h"

#include <algorithm>
#include <cmath>

void RunHistory::sample(float time, int score_now, int reputation_now) {
    // Counted in whole samples: a float counter stops growing long before a damaged clock would.
    if (!(time >= 0.f)) return;
    const double due = std::min(std::floor(static_cast<double>(time) / kEvery) + 1.0,
                                static_cast<double>(kMaxSamples));
    while (static_cast<double>(score.size()) < due) {
        score.push_back(static_cast<float>(score_now));
        reputation.push_back(static_cast<float>(reputation_now));
    }
}
