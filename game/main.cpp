// Process entry: checks, set-up from the command line and the save folder, then the game loop.

#include "engine/audio.h"
#include "engine/ecm.h"
#include "engine/game_system.h"
#include "engine/guarded_run.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "game/command_line.h"
#include "game/rules/rule_book.h"
#include "game/rules/startup_rules.h"
#include "game/save/save_system.h"
#include "game/service/evaluation.h"
#include "game/service/service_scene.h"
#include "game/service/sounds.h"
#include "game/ui/menu_scene.h"
#include "game/ui/options.h"
#include "game/ui/options_scene.h"
#include "game/ui/rule_editor_scene.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogName = "tavolune.log";
constexpr const char* kResDir = "res";
constexpr const char* kTitle = "Tavolune";
constexpr const char* kLoadErrorTitle = "Tavolune: load error";
constexpr float kViewWidth = 1920.f;
constexpr float kViewHeight = 1080.f;
constexpr int kExitFailure = 1;

// Runs from anywhere: when the executable's folder holds "res", that folder becomes the working
// folder; otherwise a "res" in the current folder serves.
void enter_game_folder(const fs::path& exe_dir) {
    std::error_code ec;
    if (!fs::is_directory(exe_dir / kResDir, ec)) return;
    fs::current_path(exe_dir, ec);
    if (ec) {
        Log::error("Could not switch to the game folder " + exe_dir.u8string() + ": " +
                   ec.message());
    }
}

// The start-up checks that end the process; false after the fatal dialog.
bool required_files_present(const fs::path& exe_dir) {
    std::error_code ec;
    Log::info("Resources: " + fs::absolute(kResDir, ec).u8string());
    if (!fs::is_directory(kResDir, ec)) {
        Log::fatal(kTitle,
                   "The res folder is missing.\n\nIt must sit next to the game executable:\n" +
                       (exe_dir / kResDir).u8string() +
                       "\n\nReinstall the game, or rebuild (the copy_resources target "
                       "copies it).");
        return false;
    }
    const std::string openal = platform::audio_library_name();
    if (!Log::dll_loadable(openal)) {
        Log::fatal(kTitle,
                   openal + " is missing.\n\nIt must be installed for the game executable in:\n" +
                       exe_dir.u8string() +
                       "\n\nReinstall the game, or install it (sudo apt-get install "
                       "libopenal1).");
        return false;
    }
    return true;
}

void schedule_automation(const CommandLine& cl) {
    for (const auto& shot : cl.shots) GameSystem::add_scheduled_screenshot(shot.at, shot.path);
    GameSystem::schedule(-1.f, "", cl.quit_after);
    for (const auto& k : cl.keys) {
        Input::schedule_key(k.at, static_cast<sf::Keyboard::Key>(k.key), k.shift, k.hold);
    }
    GameSystem::set_fixed_step(cl.fixed_step);
}

void install_save_folder(const CommandLine& cl, const fs::path& exe_dir) {
    SaveSystem::init(cl.save_dir, exe_dir);
}

// Rules in force for this run: a preset from --rules, else the saved rules; then the deliberate
// invalid rule of --test-invalid-rule.
void install_rules(const CommandLine& cl) {
    if (!cl.rules_preset.empty()) {
        install_rule_preset(cl.rules_preset);
    } else {
        RuleBook::current() = SaveSystem::load_rules();
    }
    if (cl.test_invalid) add_test_invalid_rule();
}

// Saved options, applied without the display: the window does not exist yet.
void install_options() {
    Options::current() = SaveSystem::load_options();
    Options::current().apply(false);
}

// The C library's generator drives nothing exact, but a fixed seed keeps replays identical.
void seed_c_random(const CommandLine& cl) {
    std::srand(cl.has_seed ? cl.seed : static_cast<unsigned>(std::time(nullptr)));
}

// What the command line fixes for every service of this run.
void install_service_switches(const CommandLine& cl) {
    if (cl.has_seed) ServiceScene::seed_offset = cl.seed;
    if (cl.has_win_score) ServiceScene::win_score = cl.win_score;
    ServiceScene::start_debug = cl.debug;
}

// --evaluate N: whole services without a window or sound; the results go to standard output and
// the services' own lines to the log file only.
int run_evaluate(const CommandLine& cl) {
    constexpr float kDefaultStep = 1.f / 60.f;
    EvaluationSettings settings;
    settings.services = cl.evaluate;
    settings.first_seed = cl.has_seed ? cl.seed : 0;
    settings.step = cl.fixed_step > 0.f ? cl.fixed_step : kDefaultStep;
    settings.json_out = cl.evaluate_out;
    Log::info("Evaluating " + std::to_string(settings.services) + " services from seed " +
              std::to_string(settings.first_seed));
    Log::set_console_info(false);
    const bool written = run_evaluation(settings, std::cout, std::cerr);
    Log::set_console_info(true);
    if (!written) {
        Log::error("Could not write the evaluation results to " + settings.json_out.u8string());
        return kExitFailure;
    }
    return EXIT_SUCCESS;
}

std::shared_ptr<Scene> make_first_scene(const CommandLine& cl) {
    switch (first_scene(cl)) {
        case FirstScene::Service:
            return std::make_shared<ServiceScene>();
        case FirstScene::Editor:
            return std::make_shared<RuleEditorScene>();
        case FirstScene::Options:
            return std::make_shared<OptionsScene>();
        default:
            return std::make_shared<MenuScene>();
    }
}

// Everything after the log is open: the checks, the set-up from the command line and the save
// folder, then an evaluation or the game loop. Whatever any step throws reaches main's guard.
int run(const std::vector<std::string>& args, const fs::path& start_dir, const fs::path& exe_dir) {
    enter_game_folder(exe_dir);
    if (!required_files_present(exe_dir)) return kExitFailure;

    const CommandLine cl = read_command_line(
        args, [](const std::string& w) { Log::warn(w); }, start_dir);
    schedule_automation(cl);
    install_save_folder(cl, exe_dir);
    install_rules(cl);
    install_options();
    install_service_switches(cl);
    if (cl.evaluate > 0) return run_evaluate(cl);
    Sounds::load_all();
    seed_c_random(cl);

    GameSystem::require_display();
    const auto first = make_first_scene(cl);
    first->load();
    GameSystem::set_active_scene(first);
    GameSystem::start(Options::current().display(), kTitle, {kViewWidth, kViewHeight}, true);
    Audio::shutdown();
    Log::info("Tavolune closed normally");
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before the game moves into its own folder: relative paths typed on the command line
    // mean the folder the command was typed in.
    std::error_code start_ec;
    const fs::path start_dir = fs::current_path(start_ec);
    const fs::path exe_dir = Log::exe_dir(argc > 0 ? argv[0] : nullptr);
    Log::init(Log::places(exe_dir / kLogName, kTitle));
    Log::info("Tavolune starting");
    const int code = run_guarded(kLoadErrorTitle, kExitFailure, [&] {
        return run(std::vector<std::string>(argv, argv + argc), start_dir, exe_dir);
    });
    // Again after a failure: the sounds of a scene that failed to load may still be playing.
    Audio::shutdown();
    Log::shutdown();
    return code;
}
