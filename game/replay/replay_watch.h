#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/replay/replay_file.h"

class ServiceScene;

// Reads a recording; false with the reason, which is also logged ("Replay: cannot read ...").
bool load_replay(const std::filesystem::path& file, Replay& out, std::string& problem);

// A service that plays the recording in `file` in the window, ready to be switched to; null
// when the file cannot be read, with the reason in `problem`.
std::shared_ptr<ServiceScene> make_replay_scene(const std::filesystem::path& file,
                                                std::string& problem);
