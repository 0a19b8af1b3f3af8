#pragma once

#include <cstddef>
#include <string>

#include "game/replay/replay_file.h"

// The screens a recording notes as opened over the paused service.
namespace replay_event {
inline constexpr const char* kPause = "pause";
inline constexpr const char* kEditor = "editor";
inline constexpr const char* kOptions = "options";
// A player opens the options a few times in one pause at most; a frame noted with more than
// this is damage, and believing it would show as many notes as it holds.
inline constexpr std::size_t kMaxPerFrame = 32;
}  // namespace replay_event

// Why the recording's events are not what a live service could have noted (out of frame order,
// at a frame past the last, a pause while paused or without its key, the options over a running
// service, too many at one frame), or empty when they are. The inputs must already be read.
std::string recorded_events_problem(const Replay& replay);
