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
    int evaluate = 0;  // 0: not asked for
    std::filesystem::path evaluate_out;
};

// The scene the game opens on. Several mode switches may be given; the first in this order wins.
enum class FirstScene { Service, Editor, Options, Menu };
FirstScene first_scene(const CommandLine& cl);

// `warn` receives the warnings for values that are refused. Relative paths (--shot, --save-dir,
// --evaluate-out) are taken against `start_dir`, the folder the game was started from, because
// the game moves into its own folder before it reads the command line; an empty `start_dir`
// leaves them as typed.
CommandLine read_command_line(const std::vector<std::string>& args,
                              const std::function<void(const std::string&)>& warn,
                              const std::filesystem::path& start_dir = {});
