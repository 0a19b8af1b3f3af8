#pragma once

#include <vector>

#include "game/service/service_outcome.h"

// Two rule sets played on the same seeds, seed by seed: the spread of the differences is far
// smaller than that of the scores themselves, so fewer services tell them apart.
struct PairedDifference {
    int services = 0;
    int wins_before = 0;
    int wins_after = 0;
    double mean_before = 0.0;
    double mean_after = 0.0;
    // Mean of (after - before) final scores and its 95% interval.
    double mean_gain = 0.0;
    double standard_error = 0.0;
    double low = 0.0;
    double high = 0.0;

    // Win rate first, then the mean final score.
    bool better_than(const PairedDifference& other) const;
    // The gain is more than chance on these seeds: the interval's lower end, taken at `z`
    // standard errors, lies above zero, or more wins came with a score no lower.
    bool beyond_noise(double z) const;
};

constexpr double kInterval95 = 1.96;

// Over the first `services` outcomes of each (all when 0 or more than they have).
PairedDifference paired_difference(const std::vector<ServiceOutcome>& before,
                                   const std::vector<ServiceOutcome>& after, int services = 0);
