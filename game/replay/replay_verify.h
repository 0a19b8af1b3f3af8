#pragma once

#include <filesystem>
#include <ostream>

// --verify-replay FILE: plays the recording without a window as fast as it can and prints one
// line on `out`: "Replay matches: ..." (returns 0), "Replay diverges at t=..." (1) or "Replay
// cannot be read: ..." (2).
int verify_replay(const std::filesystem::path& file, std::ostream& out);
