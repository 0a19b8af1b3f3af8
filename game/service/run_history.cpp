#include "game/service/run_history.h"

void RunHistory::sample(float time, int score_now, int reputation_now) {
    while (static_cast<float>(score.size()) * kEvery <= time) {
        score.push_back(static_cast<float>(score_now));
        reputation.push_back(static_cast<float>(reputation_now));
    }
}
