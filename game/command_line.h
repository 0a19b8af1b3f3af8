#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What the command line asked for. Reading it never fails: unknown arguments and switches
// without enough values are ignored, as automated runs expect.
struct CommandLine {
    struct Shot {
        float at;
        std::string path;
    };
    struct Key {
        float at;
        int key;
        bool shift;
        float hold;
    };

    bool play = false;
    bool editor = false;
    bool options = false;
    bool debug = false;
    bool test_invalid = false;
    std::string rules_preset;
    std::filesystem::path save_dir;
    float quit_after = -1.f;
    std::vector<Shot> shots;
    std::vector<Key> keys;
    bool has_seed = false;
    std::uint32_t seed = 0;
    bool has_win_score = false;
    int win_score = 0;
    float fixed_step = 0.f;
};

// The scene the game opens on. Several mode switches may be given; the first in this order wins.
enum class FirstScene { Service, Editor, Options, Menu };
FirstScene first_scene(const CommandLine& cl);

// `warn` receives the warnings for unreadable --keys entries.
CommandLine read_command_line(const std::vector<std::string>& args,
                              const std::function<void(const std::string&)>& warn);
