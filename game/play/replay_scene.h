#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/screens_common/screens.h"

class ServiceScene;

// A service that plays the recording in `file` in the window, ready to be switched to, opening
// what follows it through `screens`; null when the file cannot be read, with the reason in
// `problem`.
std::shared_ptr<ServiceScene> make_replay_scene(Screens screens, const std::filesystem::path& file,
                                                std::string& problem);
