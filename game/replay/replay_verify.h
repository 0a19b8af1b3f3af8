#pragma once

#include <filesystem>
#include <ostream>
#include <string>

// --verify-replay FILE: plays the recording without a window as fast as it can and prints one
// line on `out`: "Replay matches: ..." (returns 0), "Replay diverges at t=..." (1), "Replay
// cannot be read: ..." or, when its restaurant is missing or changed, or is not
// `expected_restaurant` (the run's --restaurant, when given), "Replay cannot be played: ..." (2).
int verify_replay(const std::filesystem::path& file, std::ostream& out,
                  const std::string& expected_restaurant = "");
