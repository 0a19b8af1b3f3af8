// Renders the game's busiest screens with the draw queue merging and with every object drawn on
// its own, and compares the two frames byte for byte. Run it from the build folder with a
// display; it prints each screen's result and exits non-zero when any pixel differs.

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
#include "game/ui/options_scene.h"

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

class Checker {
public:
    explicit Checker(sf::RenderWindow& window) : window_(window) {}

    void look(Scene& scene, const std::string& name) {
        const sf::Image alone = frame(window_, scene, false);
        const std::size_t draws_alone = Renderer::last_draws();
        const sf::Image merged = frame(window_, scene, true);
        const std::size_t draws_merged = Renderer::last_draws();
        const sf::Vector2u size = alone.getSize();
        const bool same = std::memcmp(alone.getPixelsPtr(), merged.getPixelsPtr(),
                                      std::size_t(size.x) * size.y * 4) == 0;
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

void check_services(Checker& checker) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        ServiceScene::seed_offset = seed;
        std::srand(seed);
        ServiceScene scene(true);
        scene.load();
        checker.look(scene, "service opening, seed " + std::to_string(seed));
        while (!scene.has_ended() && scene.time < kBusiestTo) {
            for (int i = 0; i < kStepsBetweenLooks && !scene.has_ended(); ++i) step(scene);
            if (scene.time < kBusiestFrom || scene.has_ended()) continue;
            checker.look(scene, "service at " + std::to_string(int(scene.time)) + " s, seed " +
                                    std::to_string(seed));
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
