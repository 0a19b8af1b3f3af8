// Renders the game's busiest screens with the draw queue merging and with every object drawn on
// its own, and compares the two frames byte for byte; a paused service (under its menu, the rule
// editor and the options) is also drawn layer by layer and from its frozen floor's copy, and the
// two compared. Run it from the build folder with a display; it prints each screen's result and
// exits non-zero when any pixel differs.

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/renderer.h"
#include "game/rules/startup_rules.h"
#include "game/service/service_scene.h"
#include "game/ui/menu_scene.h"
#include "game/ui/options_panel.h"
#include "game/ui/options_scene.h"
#include "game/ui/rule_editor_panel.h"

namespace {

constexpr float kStep = 1.f / 60.f;
constexpr float kBusiestFrom = 300.f;  // rush 3 and 4
constexpr float kBusiestTo = 480.f;
constexpr int kStepsBetweenLooks = 600;
constexpr std::uint32_t kSeeds = 3;

sf::Image frame(sf::RenderWindow& window, Scene& scene, bool batching) {
    Renderer::set_batching(batching);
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
        const sf::Image direct = frame(window_, scene, true);
        scene.keep_frozen_floor(true);
        const sf::Image copied = frame(window_, scene, true);
        const sf::Image drawn = frame(window_, scene, true);
        const std::size_t draws = Renderer::last_draws();
        const bool same = same_pixels(direct, copied) && same_pixels(direct, drawn);
        std::printf("%ux%u %-34s frozen floor, %3zu draws: %s\n", direct.getSize().x,
                    direct.getSize().y, name.c_str(), draws, same ? "identical" : "DIFFERENT");
        ++looks_;
        if (!same) ++failures_;
    }

    void look(Scene& scene, const std::string& name) {
        const sf::Image alone = frame(window_, scene, false);
        const std::size_t draws_alone = Renderer::last_draws();
        const sf::Image merged = frame(window_, scene, true);
        const std::size_t draws_merged = Renderer::last_draws();
        const sf::Vector2u size = alone.getSize();
        const bool same = same_pixels(alone, merged);
        std::printf("%ux%u %-34s %4zu draws alone, %3zu merged: %s\n", size.x, size.y, name.c_str(),
                    draws_alone, draws_merged, same ? "identical" : "DIFFERENT");
        ++looks_;
        if (!same) ++failures_;
    }
    int failures() const { return failures_; }
    int looks() const { return looks_; }

private:
    sf::RenderWindow& window_;
    int failures_ = 0;
    int looks_ = 0;
};

void step(ServiceScene& scene) {
    Physics::update(kStep);
    scene.update(kStep);
}

// The pause menu, the rule editor and the options over the same frozen floor.
void look_paused(Checker& checker, ServiceScene& scene, const std::string& name) {
    scene.set_paused(true);
    checker.look_frozen(scene, name + ", paused");
    scene.open_rule_editor();
    checker.look_frozen(scene, name + ", editor");
    scene.rule_editor.reset();
    scene.open_options();
    checker.look_frozen(scene, name + ", options");
    scene.options_panel.reset();
    scene.set_paused(false);
}

void check_services(Checker& checker) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        ServiceScene::seed_offset = seed;
        std::srand(seed);
        ServiceScene scene(true);
        scene.load();
        checker.look(scene, "service opening, seed " + std::to_string(seed));
        look_paused(checker, scene, "opening, seed " + std::to_string(seed));
        while (!scene.has_ended() && scene.time < kBusiestTo) {
            for (int i = 0; i < kStepsBetweenLooks && !scene.has_ended(); ++i) step(scene);
            if (scene.time < kBusiestFrom || scene.has_ended()) continue;
            const std::string when =
                std::to_string(int(scene.time)) + " s, seed " + std::to_string(seed);
            checker.look(scene, "service at " + when);
            if (int(scene.time) % 100 < 10) look_paused(checker, scene, when);
        }
        scene.unload();
    }
}

void check_window(unsigned width, unsigned height) {
    sf::RenderWindow window(sf::VideoMode(width, height), "batch identity");
    window.setView(sf::View(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f)));
    Renderer::initialise(window);
    Checker checker(window);
    {
        MenuScene menu;
        menu.load();
        checker.look(menu, "menu");
    }
    {
        OptionsScene options;
        options.load();
        checker.look(options, "options");
    }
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
    install_rule_preset("good");
    ServiceScene::win_score = 1000000;  // keep the service running through the busiest rushes
    check_window(1600, 900);
    check_window(1920, 1080);
    return EXIT_SUCCESS;
}
