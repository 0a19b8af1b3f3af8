/*
 * Compares two lists of service outcomes position by position, so entry i of both must come from
 * the same seed. paired_difference() takes one pass for wins and means and a second for the spread
 * around the mean gain. The two member tests then judge the filled struct, one to rank candidates
 * and one to tell a gain from chance.
 */
#include "game/coach/paired_difference.h"

#include <algorithm>
#include <cmath>

bool PairedDifference::better_than(const PairedDifference& other) const {
    const int gain = wins_after - wins_before;
    const int other_gain = other.wins_after - other.wins_before;
    if (gain != other_gain) return gain > other_gain;
    return mean_gain > other.mean_gain;
}

bool PairedDifference::beyond_noise(double z) const {
    // A single service has no spread, so its standard error of 0 would let any positive gain pass.
    if (services < 2) return false;
    if (mean_gain - z * standard_error > 0.0) return true;
    return wins_after > wins_before && mean_gain >= 0.0;
}

PairedDifference paired_difference(const std::vector<ServiceOutcome>& before,
                                   const std::vector<ServiceOutcome>& after, int services) {
    int n = static_cast<int>(std::min(before.size(), after.size()));
    if (services > 0) n = std::min(n, services);
    PairedDifference d;
    d.services = n;
    if (n == 0) return d;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        d.wins_before += before[i].won ? 1 : 0;
        d.wins_after += after[i].won ? 1 : 0;
        d.mean_before += before[i].score;
        d.mean_after += after[i].score;
        sum += after[i].score - before[i].score;
    }
    d.mean_before /= n;
    d.mean_after /= n;
    d.mean_gain = sum / n;
    double squares = 0.0;
    for (int i = 0; i < n; ++i) {
        const double e = (after[i].score - before[i].score) - d.mean_gain;
        squares += e * e;
    }
    // Sample variance over n: gains of 2, 4 and 6 have mean 4 and squares 8, so sqrt(8 / 2 / 3) is
    // about 1.15.
    d.standard_error = n > 1 ? std::sqrt(squares / (n - 1) / n) : 0.0;
    d.low = d.mean_gain - kInterval95 * d.standard_error;
    d.high = d.mean_gain + kInterval95 * d.standard_error;
    return d;
}
