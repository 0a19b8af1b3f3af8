#pragma once

#include <filesystem>
#include <string>

#include "game/replay/replay_file.h"

// Reads a recording; false with the reason, which is also logged ("Replay: cannot read ...").
bool load_replay(const std::filesystem::path& file, Replay& out, std::string& problem);
