// Renders the game's busiest screens with the draw queue merging and with every object drawn on
// its own, and compares the two frames byte for byte; then draws every screen with its
// unchanging layers composed (the frame that composes them and the next, which puts them back)
// against the same screen drawn layer by layer; and a paused service (under its menu, the rule
// editor and the options) drawn layer by layer against the same from its frozen floor's copy.
// Run it from the build folder with a display; it prints each screen's result and exits non-zero
// when any pixel differs.

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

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
#include "game/ui/options_panel.h"
#include "game/ui/options_scene.h"
#include "game/ui/rule_editor_panel.h"
#include "game/ui/rule_editor_scene.h"

namespace {

// A bench is an entry point of its own: its screens are handed the process's play settings,
// which it sets as the game's entry point does.
Screens bench_screens() { return game_screens(PlaySettings::current()); }

constexpr float kStep = 1.f / 60.f;
constexpr float kBusiestFrom = 300.f;  // rush 3 and 4
constexpr float kBusiestTo = 480.f;
constexpr int kStepsBetweenLooks = 600;
constexpr std::uint32_t kSeeds = 3;

sf::Image frame(sf::RenderWindow& window, Scene& scene, bool batching, bool composing = true) {
    Renderer::set_batching(batching);
    Renderer::set_composing(composing);
    window.clear();
    scene.render();
    Renderer::render();
    sf::Texture copy;
    copy.create(window.getSize().x, window.getSize().y);
    copy.update(window);
    window.display();
    return copy.copyToImage();
}

bool same_pixels(const sf::Image& a, const sf::Image& b) {
    const sf::Vector2u size = a.getSize();
    return size == b.getSize() &&
           std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), std::size_t(size.x) * size.y * 4) == 0;
}

class Checker {
public:
    explicit Checker(sf::RenderWindow& window) : window_(window) {}

    // The frame that copies the frozen floor and the one that draws the copy, against the floor
    // drawn layer by layer.
    void look_frozen(ServiceScene& scene, const std::string& name) {
        scene.keep_frozen_floor(false);
        const sf::Image direct = frame(window_, scene, true, false);
        scene.keep_frozen_floor(true);
        const sf::Image copied = frame(window_, scene, true);
        report(direct, copied, name + " copying the frozen floor");
        const sf::Image drawn = frame(window_, scene, true);
        report(direct, drawn,
               name + " frozen floor, " + std::to_string(Renderer::last_draws()) + " draws");
    }

    // Merged and unmerged, with the screens' layers drawn one by one in both.
    void look(Scene& scene, const std::string& name) {
        const sf::Image alone = frame(window_, scene, false, false);
        const std::size_t draws_alone = Renderer::last_draws();
        const sf::Image merged = frame(window_, scene, true, false);
        const std::size_t draws_merged = Renderer::last_draws();
        report(alone, merged,
               name + " " + std::to_string(draws_alone) + " draws alone, " +
                   std::to_string(draws_merged) + " merged");
    }

    // Composed, in the frame that composes and the one after, against layer by layer. The scene
    // must not have been drawn composed yet.
    void look_composed(Scene& scene, const std::string& name) {
        const sf::Image direct = frame(window_, scene, true, false);
        const std::size_t draws_direct = Renderer::last_draws();
        const sf::Image composing = frame(window_, scene, true);
        report(direct, composing, name + " composing");
        const sf::Image composed = frame(window_, scene, true);
        const std::size_t draws_composed = Renderer::last_draws();
        report(direct, composed,
               name + " " + std::to_string(draws_direct) + " draws direct, " +
                   std::to_string(draws_composed) + " composed");
    }
    int failures() const { return failures_; }

    void report(const sf::Image& a, const sf::Image& b, const std::string& what) {
        const sf::Vector2u size = a.getSize();
        const bool same = same_pixels(a, b);
        std::printf("%ux%u %-60s %s\n", size.x, size.y, what.c_str(),
                    same ? "identical" : "DIFFERENT");
        ++looks_;
        if (!same) ++failures_;
    }
    int looks() const { return looks_; }

private:
    sf::RenderWindow& window_;
    int failures_ = 0;
    int looks_ = 0;
};

// The service steps its own physics world.
void step(ServiceScene& scene) { scene.update(kStep); }

// The pause menu, the rule editor and the options over the same frozen floor.
void look_paused(Checker& checker, ServiceScene& scene, const std::string& name) {
    scene.set_paused(true);
    checker.look_frozen(scene, name + ", paused");
    scene.open_rule_editor();
    checker.look_frozen(scene, name + ", editor");
    scene.close_screens();
    scene.open_options();
    checker.look_frozen(scene, name + ", options");
    scene.close_screens();
    scene.set_paused(false);
}

void check_services(Checker& checker) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        PlaySettings::current().seed_offset = seed;
        PlaySettings::current().c_seed = seed;
        ServiceScene scene(bench_screens());
        scene.load();
        checker.look(scene, "service opening, seed " + std::to_string(seed));
        look_paused(checker, scene, "opening, seed " + std::to_string(seed));
        while (!scene.service().has_ended() && scene.service().floor().time < kBusiestTo) {
            for (int i = 0; i < kStepsBetweenLooks && !scene.service().has_ended(); ++i)
                step(scene);
            if (scene.service().floor().time < kBusiestFrom || scene.service().has_ended())
                continue;
            const std::string when = std::to_string(int(scene.service().floor().time)) +
                                     " s, seed " + std::to_string(seed);
            checker.look(scene, "service at " + when);
            if (int(scene.service().floor().time) % 100 < 10) look_paused(checker, scene, when);
        }
        scene.unload();
    }
}

// A lost run with every part of the report filled.
RunResult sample_result() {
    RunResult r;
    r.reason = "Reputation ran out";
    r.time = 355.f;
    r.rush = 3;
    r.spawned = 61;
    r.points.score = 3120;
    r.points.served = 38;
    for (Role role : staff_roles) {
        r.fired.push_back({role, {{"Greet a waiting group", 12}, {"Take an order", 9}}});
        r.decision.push_back({role, 0.4f});
    }
    return r;
}

// Each screen as it opens and in a second state: another button lit, another row in focus.
void check_screen(Checker& checker, Scene& scene, const std::string& name,
                  const std::function<void()>& change) {
    scene.load();
    checker.look(scene, name);
    checker.look_composed(scene, name);
    change();
    checker.look_composed(scene, name + ", changed");
    scene.unload();
}

void check_screens(Checker& checker) {
    MenuScene menu(bench_screens());
    check_screen(checker, menu, "menu", [&menu] { menu.buttons.select(3); });
    OptionsScene options(bench_screens());
    check_screen(checker, options, "options", [&options] {
        options.panel().focus = 6;
        options.panel().refresh();
    });
    RuleEditorScene editor(bench_screens());
    check_screen(checker, editor, "rule editor", [&editor] {
        editor.panel().row = 1;
        editor.panel().column = 2;
        editor.panel().build();
    });
    HighScoresScene scores(bench_screens());
    check_screen(checker, scores, "high scores", [&scores] { scores.buttons.select(0); });
    EndScene results(game_screens(PlaySettings::current()), sample_result());
    check_screen(checker, results, "results", [&results] { results.buttons.select(1); });
}

void check_window(unsigned width, unsigned height) {
    sf::RenderWindow window(sf::VideoMode(width, height), "batch identity");
    // Letterboxed as the game does it when the window is not 16:9.
    const float view_ratio = 1920.f / 1080.f;
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    sf::View view(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f));
    if (ratio > view_ratio) {
        view.setViewport({(1.f - view_ratio / ratio) / 2.f, 0.f, view_ratio / ratio, 1.f});
    } else if (ratio < view_ratio) {
        view.setViewport({0.f, (1.f - ratio / view_ratio) / 2.f, 1.f, ratio / view_ratio});
    }
    window.setView(view);
    Renderer::initialise(window);
    Checker checker(window);
    check_screens(checker);
    check_services(checker);
    Renderer::shutdown();
    std::printf("%d of %d frames differ\n", checker.failures(), checker.looks());
    if (checker.failures() > 0) std::exit(EXIT_FAILURE);
}

}  // namespace

int main() {
    if (!std::getenv("DISPLAY")) {
        std::printf("no display\n");
        return EXIT_FAILURE;
    }
    Log::set_console_info(false);
    const auto save_dir = std::filesystem::temp_directory_path() / "tavolune_batch_identity";
    std::filesystem::remove_all(save_dir);
    SaveSystem::init(save_dir, save_dir);
    install_rule_preset("good");
    // Keeps the service running through the busiest rushes.
    PlaySettings::current().win_score = 1000000;
    check_window(1600, 900);
    check_window(1920, 1080);
    check_window(1280, 1024);
    std::filesystem::remove_all(save_dir);
    return EXIT_SUCCESS;
}
