// Process entry: checks, set-up from the command line and the save folder, then the game loop.

#include "engine/audio.h"
#include "engine/ecm.h"
#include "engine/game_system.h"
#include "engine/guarded_run.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "game/coach_mode.h"
#include "game/command_line.h"
#include "game/common/text_format.h"
#include "game/common/view_size.h"
#include "game/evaluation/evaluation.h"
#include "game/evaluation/evaluation_worker.h"
#include "game/replay/replay_load.h"
#include "game/replay/replay_restaurant.h"
#include "game/replay/replay_verify.h"
#include "game/restaurant_choice.h"
#include "game/restaurants/restaurant_catalogue.h"
#include "game/rules/rule_book.h"
#include "game/rules/startup_rules.h"
#include "game/save/options.h"
#include "game/save/restaurant_rules.h"
#include "game/save/save_system.h"
#include "game/screen_table.h"
#include "game/screens_common/play_settings.h"
#include "game/service/sounds.h"
#include "game/standard_output.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogName = "tavolune.log";
constexpr const char* kResDir = "res";
constexpr const char* kTitle = "Tavolune";
constexpr const char* kLoadErrorTitle = "Tavolune: load error";
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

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
    GameSystem::set_fast_forward(cl.fast_forward);
    GameSystem::set_wall_paced(cl.test_wall_paced);
}

void install_save_folder(const CommandLine& cl, const fs::path& exe_dir) {
    SaveSystem::init(cl.save_dir, exe_dir);
}

// Where the save says the player has played, the newest run's restaurant first.
std::vector<std::string> restaurants_played_newest_first() {
    const std::vector<SaveSystem::HighScore> scores = SaveSystem::peek_high_scores();
    std::vector<std::string> played;
    for (const SaveSystem::HighScore& h : scores)
        if (h.newest) played.push_back(h.restaurant);
    for (const SaveSystem::HighScore& h : scores) played.push_back(h.restaurant);
    // Rules saved before restaurants existed were written for Tavolune: that save carries on
    // there, with its rules, rather than starting the campaign over.
    std::error_code ec;
    if (fs::exists(SaveSystem::rules_path(), ec)) played.push_back(kHomeRestaurantId);
    return played;
}

// The restaurant in force for the whole run: --restaurant; else, on the main menu, the one the
// player carries on in (a new save: the campaign's first); else the home restaurant. False after
// the usage error for an id that names no restaurant that can be played.
bool install_restaurant(const CommandLine& cl) {
    const RestaurantCatalogue installed = installed_restaurants();
    std::string id = cl.restaurant;
    if (id.empty() && !is_scripted(cl) && cl.replay.empty() && first_scene(cl) == FirstScene::Menu)
        id = restaurant_to_continue(installed, restaurants_played_newest_first());
    std::shared_ptr<const RestaurantDef> chosen;
    const std::string problem = choose_restaurant(installed, id, chosen);
    if (!problem.empty()) {
        Log::error(problem);
        return false;
    }
    PlaySettings::current().restaurant = chosen;
    PlaySettings::current().restaurant_named = !cl.restaurant.empty();
    return true;
}

// --replay: a recording whose restaurant is missing or changed would play another service than
// the one recorded, so it is refused before the window opens. A file that cannot be read at all
// is the menu's to explain, as before.
bool replay_restaurant_found(const CommandLine& cl) {
    if (cl.replay.empty()) return true;
    Replay replay;
    std::string problem;
    if (!read_replay(cl.replay, replay, problem)) return true;
    return replay_restaurant_problem(cl.replay, replay, cl.restaurant).empty();
}

// --restaurants: the list on standard output, the player's restaurants that cannot be played as
// warnings beside it.
int list_restaurants() {
    const RestaurantCatalogue installed = installed_restaurants();
    for (const std::string& warning : refused_restaurants(installed)) Log::warn(warning);
    std::cout << restaurants_listing(installed) << std::flush;
    return EXIT_SUCCESS;
}

// --rules-file: rules for this run alone, used only when the file is sound as it is.
bool install_rules_file(const fs::path& file) {
    RuleSets sets;
    if (!SaveSystem::read_rules_file(file, sets)) {
        Log::error("Rules: --rules-file " + file.u8string() +
                   " cannot be used as it is; the run does not start");
        return false;
    }
    RuleBook::current() = sets;
    RuleBook::override_active() = true;
    Log::info("Rules: --rules-file " + file.u8string() +
              " overrides the saved rules for this run (not saved)");
    return true;
}

// Rules in force for this run: a rules file from --rules-file, a preset from --rules, else the
// saved rules of the restaurant in force; then the deliberate invalid rule of --test-invalid-rule.
// False when the rules file cannot be used as it is.
bool install_rules(const CommandLine& cl) {
    if (!cl.rules_file.empty()) {
        if (!install_rules_file(cl.rules_file)) return false;
    } else if (!cl.rules_preset.empty()) {
        install_rule_preset(cl.rules_preset);
    } else {
        RuleBook::current() =
            restaurant_rules::load(PlaySettings::current().restaurant_id(), "").sets;
    }
    if (cl.test_invalid) add_test_invalid_rule();
    return true;
}

// Saved options, applied without the display: the window does not exist yet.
void install_options() {
    Options::current() = SaveSystem::load_options();
    Options::current().apply(false);
}

// The C library's generator drives nothing exact, but a fixed seed keeps replays identical.
void seed_c_random(const CommandLine& cl) {
    const unsigned seed = cl.has_seed ? cl.seed : static_cast<unsigned>(std::time(nullptr));
    std::srand(seed);
    PlaySettings::current().c_seed = seed;
}

// What the command line fixes for every service of this run.
void install_service_switches(const CommandLine& cl) {
    PlaySettings& play = PlaySettings::current();
    if (cl.has_seed) play.seed_offset = cl.seed;
    if (cl.has_win_score) {
        play.win_score = cl.win_score;
        play.win_score_fixed = true;
    } else if (play.restaurant) {
        // A scripted run plays to the restaurant's Expert target, 5,000 in the home restaurant,
        // so every target's wins can be told.
        play.win_score = play.restaurant->targets.back();
    }
    play.start_debug = cl.debug;
    play.scripted_guide = cl.test_guide;
    play.record_replays = true;
    play.coach_budget = cl.coach_budget;
    play.lab_services = cl.test_lab_services;
    play.worker_stop_at_seed = cl.test_worker_stop;
}

// A player's window plays to the chosen target; a run that starts straight into a service or
// from a key script keeps the service's own default, so scripted runs stay as they were.
void install_chosen_target(const CommandLine& cl) {
    if (cl.play || !cl.keys.empty()) return;
    PlaySettings::current().use_target(Options::current().target);
}

// --evaluate N: whole services without a window or sound; the results go to standard output and
// the services' own lines to the log file only.
int run_evaluate(const CommandLine& cl) {
    EvaluationSettings settings;
    settings.services = cl.evaluate;
    settings.first_seed = cl.has_seed ? cl.seed : 0;
    if (cl.fixed_step > 0.f) {
        settings.step = cl.fixed_step;
        settings.step_text = cl.fixed_step_text;
    }
    settings.win_score = PlaySettings::current().win_score;
    settings.json_out = cl.evaluate_out;
    settings.jobs = cl.jobs > 0 ? cl.jobs : static_cast<int>(std::thread::hardware_concurrency());
    settings.worker_exe = platform::executable_path();
    settings.abort_at_seed = cl.test_worker_abort;
    settings.stop_at_seed = cl.test_worker_stop;
    settings.silence_limit = cl.test_worker_silence;
    settings.restaurant = PlaySettings::current().restaurant;
    Log::info("Evaluating " + counted(settings.services, "service", "services") + " from seed " +
              std::to_string(settings.first_seed) + " on " + std::to_string(settings.jobs) +
              (settings.jobs == 1 ? " process" : " processes"));
    const std::string problem = run_evaluation(settings, std::cout, std::cerr);
    if (!problem.empty()) {
        Log::error(problem);
        return kExitFailure;
    }
    return EXIT_SUCCESS;
}

// A scripted run's results are its standard output: when they could not all be written, the run
// failed, whatever it found.
int run_scripted(const CommandLine& cl) {
    StandardOutputBuffer output;
    int code = EXIT_SUCCESS;
    if (cl.evaluate > 0) {
        code = run_evaluate(cl);
    } else if (cl.coach) {
        code = run_coach_mode(cl);
    } else if (cl.restaurants) {
        code = list_restaurants();
    } else {
        code = verify_replay(cl.verify_replay, std::cout, cl.restaurant);
    }
    const std::string problem = output.problem();
    if (problem.empty()) return code;
    Log::error(problem);
    return code == EXIT_SUCCESS ? kExitFailure : code;
}

// --help and --version answer before anything else starts: no log, no window.
int print_and_stop(const CommandLine& cl, bool stdout_open) {
    std::cout << (cl.help ? help_text() : version_text() + "\n");
    const std::string problem =
        stdout_open ? standard_output_problem() : "standard output is closed";
    if (problem.empty()) return EXIT_SUCCESS;
    std::cerr << "Error: " << problem << "\n";
    return kExitFailure;
}

// Usage errors stop the run before anything starts: no window, no service, nothing written.
std::vector<std::string> usage_errors(const CommandLine& cl) {
    std::vector<std::string> errors = cl.errors;
    if (cl.evaluate > 0 && !cl.evaluate_out.empty()) {
        const std::string problem = evaluation_out_problem(cl.evaluate_out);
        if (!problem.empty()) errors.push_back("--evaluate-out: " + problem);
    }
    if (cl.coach && !cl.coach_out.empty()) {
        const std::string problem = evaluation_out_problem(cl.coach_out);
        if (!problem.empty()) errors.push_back("--coach-out: " + problem);
    }
    return errors;
}

// --replay: the recording in the window, or the menu saying why it cannot be shown.
std::shared_ptr<Scene> make_replay_first_scene(const Screens& screens, const fs::path& file) {
    std::string problem;
    if (auto scene = screens.replay(file, nullptr, problem)) return scene;
    return screens.menu("Replay cannot be read: " + problem);
}

std::shared_ptr<Scene> make_first_scene(const Screens& screens, const CommandLine& cl) {
    if (!cl.replay.empty()) return make_replay_first_scene(screens, cl.replay);
    switch (first_scene(cl)) {
        case FirstScene::Service:
            return screens.service("");
        case FirstScene::Editor:
            return screens.rule_editor(std::nullopt);
        case FirstScene::Options:
            return screens.options();
        default:
            return screens.menu("");
    }
}

// Everything after the log is open: the usage checks, the set-up from the command line and the
// save folder, then an evaluation or the game loop. Whatever any step throws reaches main's guard.
int run(const CommandLine& cl, const std::vector<std::string>& warnings, const fs::path& exe_dir,
        bool stdout_open) {
    for (const std::string& w : warnings) Log::warn(w);
    if (const auto errors = usage_errors(cl); !errors.empty()) {
        for (const std::string& e : errors) Log::error(e);
        return kExitUsage;
    }
    if (is_scripted(cl) && !stdout_open) {
        Log::error("standard output is closed: the results would be lost");
        return kExitFailure;
    }
    if (is_scripted(cl)) Audio::set_headless(true);
    enter_game_folder(exe_dir);
    if (!required_files_present(exe_dir)) return kExitFailure;

    schedule_automation(cl);
    install_save_folder(cl, exe_dir);
    if (!install_restaurant(cl) || !replay_restaurant_found(cl)) return kExitUsage;
    if (!install_rules(cl)) return kExitUsage;
    install_options();
    install_service_switches(cl);
    if (is_scripted(cl)) return run_scripted(cl);
    Sounds::load_all();
    seed_c_random(cl);
    install_chosen_target(cl);

    GameSystem::require_display();
    // Every screen is handed this table and the settings it carries.
    const Screens screens = game_screens(PlaySettings::current());
    const auto first = make_first_scene(screens, cl);
    first->load();
    GameSystem::set_active_scene(first);
    GameSystem::start(Options::current().display(), kTitle, {kViewWidth, kViewHeight}, true);
    Audio::shutdown();
    Log::info("Tavolune closed normally");
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    // A worker of a parallel evaluation: its parent has the log and the command line. It has
    // nothing to save or close, so it ends without running the static destructors: without an
    // audio device the media library's teardown has been seen to abort a worker on its way out.
    if (is_evaluation_worker(argc, argv)) {
        Audio::set_headless(true);
        const int code = run_evaluation_worker(std::cin, std::cout);
        std::cout.flush();
        std::_Exit(code);
    }
    // Before any file is opened, so none can take a closed standard output's place.
    const bool stdout_open = standard_output_open();
    // Taken before the game moves into its own folder: relative paths typed on the command line
    // mean the folder the command was typed in.
    std::error_code start_ec;
    const fs::path start_dir = fs::current_path(start_ec);
    const fs::path exe_dir = Log::exe_dir(argc > 0 ? argv[0] : nullptr);
    // Read before the log opens so an evaluation's standard output carries its results alone.
    std::vector<std::string> warnings;
    const CommandLine cl = read_command_line(
        std::vector<std::string>(argv, argv + argc),
        [&](const std::string& w) { warnings.push_back(w); }, start_dir);
    if (cl.help || cl.version) return print_and_stop(cl, stdout_open);
    Log::init(Log::places(exe_dir / kLogName, kTitle));
    if (is_scripted(cl) || !cl.errors.empty()) Log::set_console_info(false);
    Log::info("Tavolune starting");
    const int code = run_guarded(kLoadErrorTitle, kExitFailure,
                                 [&] { return run(cl, warnings, exe_dir, stdout_open); });
    // Again after a failure: the sounds of a scene that failed to load may still be playing.
    Audio::shutdown();
    Log::shutdown();
    return code;
}
