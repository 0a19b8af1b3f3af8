// How smooth the rule editor stays while the rule lab plays its trial: frames per second of the
// editor drawn in a window at the game's own frame limit, first idle, then during a trial whose
// workers are the game's executable. A timed driver that prints its figures; run it from the
// build folder under a display (xvfb-run is enough).

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <chrono>
#include <cstdio>

#include "engine/renderer.h"
#include "engine/static_layer.h"
#include "game/rules/rule_book.h"
#include "game/rules/test_rule_sets.h"
#include "game/ui/rule_editor_panel.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned kWidth = 1600, kHeight = 900, kFrameLimit = 60;
constexpr double kIdleSeconds = 5.0;
constexpr const char* kExe = "./tavolune";
constexpr const char* kFont = "res/fonts/RobotoMono-Regular.ttf";

// Draws one frame of the editor as its scene does (still parts composed, the lab over them);
// false once the window has gone.
bool frame(sf::RenderWindow& window, RuleEditorPanel& panel, StaticLayer& still, int& version) {
    for (sf::Event e; window.pollEvent(e);) {
        if (e.type == sf::Event::Closed) return false;
    }
    panel.update();
    window.clear();
    if (panel.looks_version() != version) {
        still.set(panel.layers());
        version = panel.looks_version();
    } else {
        still.relocate(panel.layers());
    }
    still.queue();
    panel.lab.render();
    Renderer::render();
    window.display();
    return true;
}

}  // namespace

int main() {
    sf::Font font;
    if (!font.loadFromFile(kFont)) {
        std::fprintf(stderr, "Run from the build folder: %s is missing\n", kFont);
        return 1;
    }
    sf::RenderWindow window(sf::VideoMode(kWidth, kHeight), "bench_rule_lab");
    window.setView(sf::View(sf::FloatRect(0, 0, 1920, 1080)));
    window.setFramerateLimit(kFrameLimit);
    Renderer::initialise(window);
    for (std::size_t i = 0; i < RuleBook::current().size(); ++i)
        test_rule_set("good", staff_roles[i], RuleBook::current()[i]);
    RuleEditorPanel panel;
    panel.load(font, RuleEditorPanel::BeforeService, PlaySettings());
    panel.lab.worker_exe = kExe;

    StaticLayer still;
    int version = -1;
    int frames = 0;
    auto start = Clock::now();
    auto seconds = [&start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    while (seconds() < kIdleSeconds && frame(window, panel, still, version)) ++frames;
    std::printf("editor idle:        %6.1f frames per second\n", frames / seconds());

    RuleLabPanel::Note note;
    panel.lab.try_rules(RuleBook::current(), note);
    if (panel.lab.state() != RuleLabPanel::State::Running) {
        std::fprintf(stderr, "The trial did not start: %s\n", note.text.c_str());
        return 1;
    }
    frames = 0;
    start = Clock::now();
    while (panel.lab.state() == RuleLabPanel::State::Running &&
           frame(window, panel, still, version))
        ++frames;
    std::printf("editor during trial: %6.1f frames per second (%d workers, trial %.1f s)\n",
                frames / seconds(), panel.lab.jobs, seconds());
    Renderer::shutdown();
    return 0;
}
