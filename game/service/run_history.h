#pragma once

#include <vector>

// The score and the reputation of one service, sampled once a second of service time as the
// service runs; read from the service, never read by it.
struct RunHistory {
    static constexpr float kEvery = 1.f;
    // Four days of service: more than any recording holds, and a bound whatever the clock says.
    static constexpr int kMaxSamples = 4 * 24 * 3600;

    std::vector<float> score;
    std::vector<float> reputation;

    // Takes every sample due by `time`, holding the values of this moment.
    void sample(float time, int score_now, int reputation_now);
};
