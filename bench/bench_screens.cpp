// What a frame of each screen costs to draw next to the service: an empty frame, the main menu,
// the rule editor, the options, the high scores, the results, a rush-1 and a peak-rush service
// frame, each with its draw calls, the paused peak-rush service under its menu, the rule editor
// and the options, and the first frame after opening each screen. A timed driver
// that prints its figures; run it from the build folder under xvfb-run.
//
// The machine may be busy with other work: every figure is the median of several rounds that
// take turns, so a slow moment spreads over all screens instead of landing on one.

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/draw_counter.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/renderer.h"
#include "game/play/end_scene.h"
#include "game/play/service_scene.h"
#include "game/rules/startup_rules.h"
#include "game/save/save_system.h"
#include "game/screen_table.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/high_scores_scene.h"
#include "game/ui/menu_scene.h"
#include "game/ui/options_scene.h"
#include "game/ui/rule_editor_scene.h"

namespace {

// A bench is an entry point of its own: its screens are handed the process's play settings,
// which it sets as the game's entry point does.
Screens bench_screens() { return game_screens(PlaySettings::current()); }

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.f / 60.f;
constexpr float kRushOneAt = 60.f;
constexpr float kPeakAt = 360.f;  // rush 4
constexpr int kFramesPerRound = 100;
constexpr int kRounds = 5;
constexpr int kOpenings = 15;
constexpr unsigned kWindowWidth = 1600;
constexpr unsigned kWindowHeight = 900;
constexpr int kScoresOnTable = 10;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double cpu_ms_now() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class EmptyScene : public Scene {
public:
    void load() override {}
};

void draw_frame(sf::RenderWindow& window, Scene& scene) {
    window.clear();
    scene.render();
    Renderer::render();
    window.display();
}

struct Screen {
    using Opener = std::function<std::shared_ptr<Scene>()>;
    // The memory the screen's composed layers hold.
    using Bytes = std::function<std::size_t(const Scene&)>;
    Screen(std::string n, Opener o, std::shared_ptr<Scene> s, Bytes b = nullptr)
        : name(std::move(n)), open(std::move(o)), scene(std::move(s)), bytes(std::move(b)) {}
    std::string name;
    Opener open;
    std::shared_ptr<Scene> scene;
    Bytes bytes;
    // For a screen opened over the paused service: closes it and opens it again.
    std::function<void(sf::RenderWindow&)> reopen;
    std::vector<double> wall, cpu;
    double draws = 0.0;
};

// The service steps its own physics world.
void step(ServiceScene& scene) { scene.update(kStep); }

// A drawing service still running at `at` seconds; the seed is changed until one is.
std::shared_ptr<Scene> service_at(float at) {
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        PlaySettings::current().seed_offset = seed;
        PlaySettings::current().c_seed = seed;
        auto scene = std::make_shared<ServiceScene>(bench_screens());
        scene->load();
        while (!scene->service().has_ended() && scene->service().floor().time < at) step(*scene);
        if (!scene->service().has_ended()) return scene;
        scene->unload();
    }
    std::printf("no seed kept a service running to %.0f s\n", at);
    std::exit(EXIT_FAILURE);
}

// A lost run late in rush 3, with every column of the report filled.
RunResult sample_result() {
    RunResult r;
    r.won = false;
    r.reason = "Reputation ran out";
    r.time = 355.f;
    r.rush = 3;
    r.spawned = 61;
    r.points.score = 3120;
    r.points.served = 38;
    r.points.walkouts = 9;
    r.tasks_done = 14;
    r.calms = 6;
    r.thinking_total = 41.f;
    const Role roles[] = {Role::Host, Role::Waiter, Role::Runner, Role::Bartender};
    for (Role role : roles) {
        StaffFired f;
        f.role = role;
        f.counts = {{"Greet a waiting group", 12}, {"Take an order", 9}, {"Clear a table", 7}};
        r.fired.push_back(f);
        r.decision.push_back({role, 0.4f});
    }
    r.reset_drops[Role::Runner] = 2;
    return r;
}

void fill_score_table() {
    for (int i = 0; i < kScoresOnTable; ++i) {
        SaveSystem::HighScore h;
        h.score = 1000 + 250 * i;
        h.date = "14/12/2026";
        h.rush = 1 + i % 4;
        h.served = 20 + i;
        h.won = i % 3 == 0;
        h.time = 200.f + 10.f * static_cast<float>(i);
        SaveSystem::record_high_score(h, nullptr);
    }
}

void measure_round(sf::RenderWindow& window, Screen& s) {
    draw_frame(window, *s.scene);  // settle after the previous screen
    const std::uint64_t draws_before = draw_calls();
    const auto start = Clock::now();
    const double cpu_start = cpu_ms_now();
    for (int i = 0; i < kFramesPerRound; ++i) draw_frame(window, *s.scene);
    s.wall.push_back(ms_since(start) / kFramesPerRound);
    s.cpu.push_back((cpu_ms_now() - cpu_start) / kFramesPerRound);
    s.draws = static_cast<double>(draw_calls() - draws_before) / kFramesPerRound;
}

struct Opening {
    double load_ms, first_ms, second_ms;
};

// The frame that shows a screen first pays for building what it keeps between frames; the
// second is an ordinary frame, for comparison.
Opening measure_opening(sf::RenderWindow& window, Screen& s) {
    std::vector<double> load, first, second;
    for (int i = 0; i < kOpenings; ++i) {
        auto scene = s.open();
        auto start = Clock::now();
        scene->load();
        load.push_back(ms_since(start));
        start = Clock::now();
        draw_frame(window, *scene);
        first.push_back(ms_since(start));
        start = Clock::now();
        draw_frame(window, *scene);
        second.push_back(ms_since(start));
        scene->unload();
    }
    return {median(load), median(first), median(second)};
}

// The same, for a screen opened over the paused service: its first frame keeps the frozen floor.
Opening measure_reopening(sf::RenderWindow& window, Screen& s) {
    std::vector<double> first, second;
    for (int i = 0; i < kOpenings; ++i) {
        s.reopen(window);
        auto start = Clock::now();
        draw_frame(window, *s.scene);
        first.push_back(ms_since(start));
        start = Clock::now();
        draw_frame(window, *s.scene);
        second.push_back(ms_since(start));
    }
    return {0.0, median(first), median(second)};
}

// A peak-rush service paused under its menu, the rule editor or the options.
enum class Over { PauseMenu, RuleEditor, Options };

// The service goes on for a frame first, as it does between two pauses in a game.
void open_over(sf::RenderWindow& window, ServiceScene& scene, Over over) {
    scene.close_screens();
    scene.close_screens();
    scene.set_paused(false);
    draw_frame(window, scene);
    scene.set_paused(true);
    if (over == Over::RuleEditor) scene.open_rule_editor();
    if (over == Over::Options) scene.open_options();
}

Screen paused_service(sf::RenderWindow& window, const std::string& name, Over over) {
    auto scene = std::static_pointer_cast<ServiceScene>(service_at(kPeakAt));
    open_over(window, *scene, over);
    Screen s(name, nullptr, scene, [](const Scene& paused) {
        return static_cast<const ServiceScene&>(paused).frozen_floor_bytes();
    });
    s.reopen = [scene, over](sf::RenderWindow& w) { open_over(w, *scene, over); };
    return s;
}

template <typename S>
std::size_t layer_bytes(const Scene& scene) {
    return static_cast<const S&>(scene).static_layer.bytes();
}

template <typename S>
std::size_t private_layer_bytes(const Scene& scene) {
    return static_cast<const S&>(scene).static_layer().bytes();
}

std::vector<Screen> make_screens(const RunResult& result) {
    std::vector<Screen> screens;
    screens.push_back({"empty scene", [] { return std::make_shared<EmptyScene>(); }, nullptr});
    screens.push_back({"main menu", [] { return std::make_shared<MenuScene>(bench_screens()); },
                       nullptr, layer_bytes<MenuScene>});
    screens.push_back({"rule editor",
                       [] { return std::make_shared<RuleEditorScene>(bench_screens()); }, nullptr,
                       private_layer_bytes<RuleEditorScene>});
    screens.push_back({"options", [] { return std::make_shared<OptionsScene>(bench_screens()); },
                       nullptr, private_layer_bytes<OptionsScene>});
    screens.push_back({"high scores",
                       [] { return std::make_shared<HighScoresScene>(bench_screens()); }, nullptr,
                       layer_bytes<HighScoresScene>});
    screens.push_back({"results",
                       [result] {
                           return std::make_shared<EndScene>(game_screens(PlaySettings::current()),
                                                             result);
                       },
                       nullptr, layer_bytes<EndScene>});
    return screens;
}

// Each screen's composed texture. The game holds one screen at a time, and two for the moment
// one replaces the other, so the most it holds is twice the largest.
void report_memory(const std::vector<Screen>& screens) {
    std::size_t largest = 0;
    for (const Screen& s : screens) {
        if (!s.bytes) continue;
        const std::size_t bytes = s.bytes(*s.scene);
        std::printf("%-20s composed texture  %6.2f MB\n", s.name.c_str(), bytes / 1e6);
        largest = std::max(largest, bytes);
    }
    std::printf("%-20s composed textures %6.2f MB\n", "most held at once", 2 * largest / 1e6);
}

void report(sf::RenderWindow& window) {
    std::vector<Screen> screens = make_screens(sample_result());
    for (Screen& s : screens) {
        s.scene = s.open();
        s.scene->load();
    }
    screens.push_back(paused_service(window, "paused, pause menu", Over::PauseMenu));
    screens.push_back(paused_service(window, "paused, rule editor", Over::RuleEditor));
    screens.push_back(paused_service(window, "paused, options", Over::Options));
    screens.push_back({"service, rush 1", nullptr, service_at(kRushOneAt)});
    screens.push_back({"service, peak rush", nullptr, service_at(kPeakAt)});
    for (int round = 0; round < kRounds; ++round) {
        for (Screen& s : screens) measure_round(window, s);
    }
    const Screen& rush_one = screens[screens.size() - 2];
    const Screen& empty = screens.front();
    const double peak = median(screens.back().wall);
    std::printf("%ux%u window, median of %d rounds of %d frames\n", window.getSize().x,
                window.getSize().y, kRounds, kFramesPerRound);
    // Processor time (the renderer's threads included) swings less than wall time on a busy
    // machine, so the ratios are given both ways.
    std::printf("%-20s %8s %8s %6s %9s %9s %9s %9s\n", "frame", "wall ms", "cpu ms", "draws",
                "x rush 1", "cpu x r1", "x empty", "cpu x e");
    for (const Screen& s : screens) {
        const double wall = median(s.wall), cpu = median(s.cpu);
        std::printf("%-20s %8.2f %8.2f %6.0f %9.2f %9.2f %9.2f %9.2f\n", s.name.c_str(), wall, cpu,
                    s.draws, wall / median(rush_one.wall), cpu / median(rush_one.cpu),
                    wall / median(empty.wall), cpu / median(empty.cpu));
    }
    report_memory(screens);
    std::printf("%-20s %9s %9s %9s %12s\n", "opening", "load ms", "first ms", "next ms",
                "first/peak");
    for (Screen& s : screens) {
        if (!s.open && !s.reopen) continue;
        const Opening o = s.open ? measure_opening(window, s) : measure_reopening(window, s);
        std::printf("%-20s %9.2f %9.2f %9.2f %12.2f\n", s.name.c_str(), o.load_ms, o.first_ms,
                    o.second_ms, o.first_ms / peak);
    }
    for (Screen& s : screens) s.scene->unload();
}

}  // namespace

// Optional arguments: the window's width and height (1600 x 900 when not given).
int main(int argc, char** argv) {
    unsigned width = kWindowWidth, height = kWindowHeight;
    if (argc == 3) {
        width = static_cast<unsigned>(std::atoi(argv[1]));
        height = static_cast<unsigned>(std::atoi(argv[2]));
    }
    if ((argc != 1 && argc != 3) || width == 0 || height == 0) {
        std::fprintf(stderr, "usage: bench_screens [WIDTH HEIGHT]\n");
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::printf("no display\n");
        return EXIT_FAILURE;
    }
    Log::set_console_info(false);
    const auto save_dir = std::filesystem::temp_directory_path() / "tavolune_bench_screens";
    std::filesystem::remove_all(save_dir);
    SaveSystem::init(save_dir, save_dir);
    fill_score_table();
    install_rule_preset("good");
    PlaySettings::current().win_score = 1000000;  // keep the service running through the peak
    sf::RenderWindow window(sf::VideoMode(width, height), "bench");
    window.setView(sf::View(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f)));
    Renderer::initialise(window);
    report(window);
    Renderer::shutdown();
    std::filesystem::remove_all(save_dir);
    return EXIT_SUCCESS;
}
