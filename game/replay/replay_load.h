#pragma once

#include <filesystem>
#include <string>

#include "game/replay/replay_file.h"

// Reads a recording's file; false with the reason, which is also logged ("Replay: cannot be
// read: ...").
bool read_replay(const std::filesystem::path& file, Replay& out, std::string& problem);

// Reads a recording and finds the restaurant it was played in (replay_restaurant.h); false with
// the reason, which is also logged.
bool load_replay(const std::filesystem::path& file, Replay& out, std::string& problem);
