#pragma once

#include <filesystem>
#include <memory>
#include <string>

class ServiceScene;

// A service that plays the recording in `file` in the window, ready to be switched to; null
// when the file cannot be read, with the reason in `problem`.
std::shared_ptr<ServiceScene> make_replay_scene(const std::filesystem::path& file,
                                                std::string& problem);
