#pragma once

#include <cstdint>

// The service's one random source. Every multiplication wraps at 32 bits, so a seed gives the
// same sequence on every machine.
inline float mulberry32_next(std::uint32_t& state) {
    constexpr std::uint32_t kIncrement = 1831565813u;
    state += kIncrement;
    std::uint32_t t = (state ^ (state >> 15)) * (state | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    const std::uint32_t r = t ^ (t >> 14);
    return static_cast<float>(static_cast<double>(r) / 4294967296.0);
}
