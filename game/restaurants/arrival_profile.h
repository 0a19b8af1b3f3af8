#pragma once

#include <array>
#include <vector>

// How a restaurant's guests come through the door, rush by rush. Made without a restaurant it is
// Tavolune's. The values are floats, as the arrival director computes with them, so today's
// rushes come out bit for bit as they always have.
struct ArrivalProfile {
    static constexpr int kSmallestGroup = 2;
    static constexpr int kLargestGroup = 6;
    static constexpr int kGroupSizes = kLargestGroup - kSmallestGroup + 1;

    // The rush from which the pace, the drain and the shares stop rising.
    int peak_rush = 4;
    // Seconds between groups: from start_interval, shorter by interval_step each rush, never
    // below shortest_interval.
    float start_interval = 19.f;
    float interval_step = 1.5f;
    float shortest_interval = 8.f;
    // Patience drained per second, from patience_drain up by drain_step a rush to most_drain.
    float patience_drain = 1.0f;
    float drain_step = 0.08f;
    float most_drain = 1.6f;
    // The share of lone impatient guests, from impatient_share up by impatient_step a rush.
    float impatient_share = 0.08f;
    float impatient_step = 0.03f;
    // Complainers come from this rush on, at complainer_share + complainer_step a rush after the
    // first.
    int complainers_from_rush = 2;
    float complainer_share = 0.f;
    float complainer_step = 0.06f;
    // The cap of both the impatient and the complainer share.
    float most_share = 0.25f;
    // The chance that the next group follows within seconds.
    float burst_share = 0.12f;
    float burst_step = 0.04f;
    float most_burst = 0.35f;
    // open_tables[k]: tables numbered up to this are open in rush k + 1; the last entry holds
    // for every later rush.
    std::vector<int> open_tables{6, 8};
    // The shares of ordinary groups of 2, 3, 4, 5 and 6 guests; they add up to 1.
    std::array<float, kGroupSizes> group_sizes{{0.40f, 0.20f, 0.25f, 0.08f, 0.07f}};
};
