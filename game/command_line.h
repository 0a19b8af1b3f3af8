#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What the command line asked for. A value that cannot be used is refused with a warning, or,
// when the run would do something else than asked (a bad --evaluate count), noted in `errors` so
// the run does not start. An unknown switch, a stray argument or a switch without its value (an
// empty value counts as none) is ignored with a warning that points to --help; in the scripted
// modes (--evaluate, --verify-replay), where a typo would give a wrong result reported as
// success, it is a usage error, as are two modes at once and an unknown --rules preset.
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

    bool help = false;     // --help, -h: the switches, then nothing else
    bool version = false;  // --version
    bool play = false;
    bool editor = false;
    bool options = false;
    bool debug = false;
    // The first service's guide in a scripted run, which otherwise never shows it.
    bool test_guide = false;
    bool test_invalid = false;
    std::string rules_preset;
    std::filesystem::path save_dir;
    float quit_after = -1.f;
    float fast_forward = 0.f;      // --fast-forward: frames before this run time are not drawn
    bool test_wall_paced = false;  // --test-wall-paced: a fixed step no faster than real time
    std::vector<Shot> shots;
    std::vector<Key> keys;
    bool has_seed = false;
    std::uint32_t seed = 0;
    bool has_win_score = false;
    int win_score = 0;
    float fixed_step = 0.f;
    std::string fixed_step_text;  // as typed ("1/60"), so results can name the step exactly
    int evaluate = 0;             // 0: not asked for
    bool coach = false;           // --coach: search for better rules
    int coach_budget = 0;         // services the coach may play; 0: its default
    int jobs = 0;                 // worker processes of an evaluation; 0: one per processor core
    std::filesystem::path coach_out;  // --coach-out: where a proposal is written
    std::filesystem::path evaluate_out;
    std::filesystem::path rules_file;
    std::filesystem::path replay;         // --replay: watch this recording in the window
    std::filesystem::path verify_replay;  // --verify-replay: check it without a window
    // --restaurant: the restaurant the run plays, by id; empty: the home restaurant. Whether the
    // id names one is known only once the resources and the save folder are found.
    std::string restaurant;
    bool restaurants = false;  // --restaurants: list them, then nothing else
    // A test hook kept out of the player's way: the evaluation worker that is handed this seed
    // aborts, so the parent's report of lost seeds can be seen.
    long long test_worker_abort = -1;
    // Likewise: the worker handed this seed stops, and the parent ends a worker after this many
    // seconds of silence (0: its own limit), so the report of a silent worker can be seen.
    long long test_worker_stop = -1;
    double test_worker_silence = 0.0;
    // And: the rule lab's trials play this many services (0: the lab's own count).
    int test_lab_services = 0;
    // --evaluate, --coach, --verify-replay or --restaurants given, even with a refused value.
    bool scripted = false;
    std::vector<std::string> errors;  // usage errors: the run stops with exit code 2
};

// Whether the run is a scripted one (--evaluate, --coach, --verify-replay, --restaurants): no
// window, results on standard output.
bool is_scripted(const CommandLine& cl);

// Every switch, one line each, for --help.
std::string help_text();
// "Tavolune 1.0", for --version.
std::string version_text();

// The scene the game opens on. Several mode switches may be given; the first in this order wins.
enum class FirstScene { Service, Editor, Options, Menu };
FirstScene first_scene(const CommandLine& cl);

// `warn` receives the warnings for values that are refused; usage errors land in `errors`. Relative
// paths (--shot, --save-dir,
// --evaluate-out) are taken against `start_dir`, the folder the game was started from, because
// the game moves into its own folder before it reads the command line; an empty `start_dir`
// leaves them as typed.
CommandLine read_command_line(const std::vector<std::string>& args,
                              const std::function<void(const std::string&)>& warn,
                              const std::filesystem::path& start_dir = {});
