// How much a busy service costs: one frame's update at the peak of rush 4, the simulated seconds
// per processor second at rush 1 and at the peak of rush 4, the speed of a headless evaluation,
// and (with a display) the drawing of a peak-rush frame against an empty one. A timed driver that
// prints its figures; run it from the build folder.

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/draw_counter.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/renderer.h"
#include "game/evaluation/headless_service.h"
#include "game/floor/cmp_staff.h"
#include "game/play/service_scene.h"
#include "game/rules/rule_book.h"
#include "game/rules/startup_rules.h"
#include "game/screen_table.h"
#include "game/screens_common/play_settings.h"
#include "game/service/service.h"

namespace {

// A bench is an entry point of its own: its screens are handed the process's play settings,
// which it sets as the game's entry point does.
Screens bench_screens() { return game_screens(PlaySettings::current()); }

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.f / 60.f;
constexpr float kPeakStarts = 360.f;  // rush 4
constexpr int kPeakFrames = 1800;
constexpr int kDrawFrames = 300;
constexpr int kHeadlessServices = 5;
// Rush 1 is the service's first two minutes; several seeds make the figure steadier.
constexpr float kRushOneEnds = 120.f;
constexpr std::uint32_t kRushOneSeeds = 10;
constexpr float kWarmUpSeconds = 30.f;
// The peak rush speed is taken over the whole of rush 4.
constexpr float kPeakStretch = 120.f;
constexpr std::uint32_t kMaxSeedsTried = 20;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int kUnreachableScore = 1000000;  // keeps the service running through the peak

ServiceConfig config_for(std::uint32_t seed) {
    return headless_config(seed, kUnreachableScore, RuleBook::current(), kStep);
}

std::unique_ptr<Service> started(std::uint32_t seed) {
    auto service = std::make_unique<Service>(config_for(seed));
    service->start();
    return service;
}

void step(Service& service) { service.advance(kStep, ManagerInput{}); }

// A headless service that is still running at the peak, or null when no seed tried gets there.
std::unique_ptr<Service> service_at_peak() {
    for (std::uint32_t seed = 0; seed < kMaxSeedsTried; ++seed) {
        auto service = started(seed);
        while (!service->has_ended() && service->floor().time < kPeakStarts) step(*service);
        if (!service->has_ended()) return service;
    }
    return nullptr;
}

// The same in the window: a scene whose service is at the peak.
std::shared_ptr<ServiceScene> scene_at_peak() {
    for (std::uint32_t seed = 0; seed < kMaxSeedsTried; ++seed) {
        PlaySettings& play = PlaySettings::current();
        play.seed_offset = seed;
        play.c_seed = seed;
        play.win_score = kUnreachableScore;
        auto scene = std::make_shared<ServiceScene>(bench_screens());
        scene->load();
        while (!scene->service().has_ended() && scene->service().floor().time < kPeakStarts)
            scene->run_frame(kStep, ManagerInput{});
        if (!scene->service().has_ended()) return scene;
        scene->unload();
    }
    return nullptr;
}

// The staff's accounts of their choices are kept in the game; the same frames without them show
// what keeping them costs.
void report_peak_update(bool keep_accounts) {
    auto service = service_at_peak();
    if (!service) {
        std::printf("peak update: no seed reached rush 4\n");
        return;
    }
    service->keep_accounts(keep_accounts);
    std::vector<double> times;
    for (int i = 0; i < kPeakFrames && !service->has_ended(); ++i) {
        const auto start = Clock::now();
        step(*service);
        times.push_back(ms_since(start));
    }
    std::sort(times.begin(), times.end());
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / times.size();
    const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    std::printf(
        "peak update, accounts %s (rush %d, %zu groups on the floor): mean %.3f ms, p99 %.3f ms "
        "over %zu frames\n",
        keep_accounts ? "kept" : "not kept", service->director()->rush,
        service->floor().groups.size(), mean, p99, times.size());
}

double cpu_ms_now() { return 1000.0 * std::clock() / CLOCKS_PER_SEC; }
double cpu_seconds_now() { return cpu_ms_now() / 1000.0; }

// Plays a little of a service untimed, so that what the process does once (opening the sound
// device at the first sound, loading the font) is not counted as simulation.
void warm_up() {
    auto service = started(0);
    while (!service->has_ended() && service->floor().time < kWarmUpSeconds) step(*service);
}

// Simulated seconds per second of processor time, the figure that does not depend on what else
// the machine is doing: the first rush of several services.
void report_rush_one() {
    warm_up();
    double simulated = 0.0;
    double cpu = 0.0;
    for (std::uint32_t seed = 0; seed < kRushOneSeeds; ++seed) {
        auto service = started(seed);
        const double start = cpu_seconds_now();
        while (!service->has_ended() && service->floor().time < kRushOneEnds) step(*service);
        cpu += cpu_seconds_now() - start;
        simulated += service->floor().time;
    }
    std::printf("rush 1: %.0f simulated seconds per processor second (%u services, %.0f s)\n",
                simulated / cpu, kRushOneSeeds, simulated);
}

// The same figure over the whole of rush 4, where the pace stops rising.
void report_peak_speed() {
    auto service = service_at_peak();
    if (!service) {
        std::printf("peak of rush 4: no seed reached it\n");
        return;
    }
    const float from = service->floor().time;
    const int rush = service->director()->rush;
    const double start = cpu_seconds_now();
    while (!service->has_ended() && service->floor().time < from + kPeakStretch) step(*service);
    const double spent = cpu_seconds_now() - start;
    std::printf(
        "peak of rush %d: %.0f simulated seconds per processor second (%zu groups on the floor "
        "at its end, %.0f s)\n",
        rush, (service->floor().time - from) / spent, service->floor().groups.size(),
        service->floor().time - from);
}

void report_headless_speed() {
    const auto start = Clock::now();
    double simulated = 0.0;
    for (int i = 0; i < kHeadlessServices; ++i) {
        simulated += play_headless_service(static_cast<std::uint32_t>(i), kStep, 3600.f,
                                           kUnreachableScore, RuleBook::current())
                         .time;
    }
    const double seconds = ms_since(start) / 1000.0;
    std::printf(
        "headless: %.0f simulated seconds per real second (%d services, %.0f s simulated)\n",
        simulated / seconds, kHeadlessServices, simulated);
}

struct FrameCost {
    double mean_ms;
    double cpu_ms;  // processor time of the whole process, the renderer's threads included
    double draws;
};

FrameCost measure_frames(sf::RenderWindow& window, Scene& scene) {
    const std::uint64_t draws_before = draw_calls();
    const auto start = Clock::now();
    const double cpu_start = cpu_ms_now();
    for (int i = 0; i < kDrawFrames; ++i) {
        window.clear();
        scene.render();
        Renderer::render();
        window.display();
    }
    return {ms_since(start) / kDrawFrames, (cpu_ms_now() - cpu_start) / kDrawFrames,
            static_cast<double>(draw_calls() - draws_before) / kDrawFrames};
}

class EmptyScene : public Scene {
public:
    void load() override {}
};

void report_drawing() {
    if (!std::getenv("DISPLAY")) {
        std::printf("drawing: skipped (no display)\n");
        return;
    }
    sf::RenderWindow window(sf::VideoMode(1600, 900), "bench");
    window.setView(sf::View(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f)));
    Renderer::initialise(window);
    EmptyScene empty;
    const FrameCost base = measure_frames(window, empty);
    {
        PlaySettings::current().win_score = kUnreachableScore;
        ServiceScene opening(bench_screens());
        opening.load();
        const FrameCost floor = measure_frames(window, opening);
        std::printf(
            "drawing, processor time: the floor before the first guest %.2f ms (%.0f draws)\n",
            floor.cpu_ms, floor.draws);
        opening.unload();
    }
    auto scene = scene_at_peak();
    if (!scene) return;
    const FrameCost peak = measure_frames(window, *scene);
    std::printf(
        "drawing: empty frame %.2f ms (%.0f draws), peak-rush frame %.2f ms (%.0f draws, "
        "%zu groups): %.2f times the empty frame\n",
        base.mean_ms, base.draws, peak.mean_ms, peak.draws, scene->service().floor().groups.size(),
        peak.mean_ms / base.mean_ms);
    // Wall time swings on a busy machine; processor time (the renderer's threads included) is
    // steadier.
    std::printf(
        "drawing, processor time: empty frame %.2f ms, peak-rush frame %.2f ms: %.2f times\n",
        base.cpu_ms, peak.cpu_ms, peak.cpu_ms / base.cpu_ms);
    scene->unload();
    Renderer::shutdown();
}

}  // namespace

// With a part's name (rush1, peak, headless), only that part runs: a whole-process timer can
// then compare one part between two builds.
int main(int argc, char** argv) {
    Log::set_console_info(false);
    install_rule_preset("good");
    const std::string only = argc > 1 ? argv[1] : "";
    if (only == "rush1") {
        report_rush_one();
    } else if (only == "peak") {
        report_peak_speed();
    } else if (only == "headless") {
        report_headless_speed();
    } else if (!only.empty()) {
        std::fprintf(stderr, "usage: bench_service [rush1|peak|headless]\n");
        return 2;
    } else {
        report_peak_update(false);
        report_peak_update(true);
        report_rush_one();
        report_peak_speed();
        report_headless_speed();
        report_drawing();
    }
    return 0;
}
