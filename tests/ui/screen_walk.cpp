/*
 * Draws a screen in several window sizes, checks each captured frame for layout problems, and
 * splits them into new ones and ones the known list tolerates. The single shared walk opens its
 * windows and turns capture on when first asked for. Each look adds one row per window to totals
 * kept for the whole run. The table and the unused entries are read from those totals, so they are
 * complete only after the last look.
 */
#include "tests/ui/screen_walk.h"

#include "engine/frame_capture.h"
#include "engine/game_system.h"
#include "engine/renderer.h"

#include <SFML/Graphics/View.hpp>

#include <cstdio>

namespace {

// The first entry that fits takes the credit: a screen starting with "service/debug" also fits an
// entry for "service/". For an overlap, the part may stand in either text. Null means the problem
// is new.
const KnownProblem* known_match(const std::string& screen, const LayoutProblem& p) {
    for (const KnownProblem& k : known_layout_problems()) {
        if (screen.rfind(k.screen, 0) != 0 || p.kind != k.kind) continue;
        const std::string part = k.text;
        if (part.empty() || p.text.find(part) != std::string::npos ||
            p.other.find(part) != std::string::npos)
            return &k;
    }
    return nullptr;
}

std::string size_name(const WalkSize& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

}  // namespace

ScreenWalk& ScreenWalk::instance() {
    static ScreenWalk walk;
    return walk;
}

ScreenWalk::ScreenWalk() {
    // Every window shows this same view, so text sizes in window pixels vary with the window.
    const sf::Vector2f view_size(1920.f, 1080.f);
    for (const WalkSize& s : kWalkSizes) {
        auto window = std::make_unique<sf::RenderWindow>(sf::VideoMode(s.width, s.height),
                                                         "screen walk " + size_name(s));
        const Viewport port = letterbox_viewport(
            {static_cast<float>(s.width), static_cast<float>(s.height)}, view_size);
        sf::View view(sf::FloatRect(0.f, 0.f, view_size.x, view_size.y));
        view.setViewport({port.left, port.top, port.width, port.height});
        window->setView(view);
        windows_.push_back(std::move(window));
    }
    // Still layers come through the queue one by one instead of as one picture.
    Renderer::set_composing(false);
    Renderer::set_capture(true);
}

std::vector<std::string> ScreenWalk::look(const std::string& screen,
                                          const std::function<void()>& draw) {
    std::vector<std::string> fresh;
    // The windows were opened in the order of kWalkSizes, so one index serves both.
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        sf::RenderWindow& window = *windows_[i];
        const std::string name = screen + " " + size_name(kWalkSizes[i]);
        Renderer::initialise(window);
        Renderer::take_capture();  // whatever a scene's update drew
        window.clear();
        draw();
        Renderer::render();
        Looked looked{name};
        for (const LayoutProblem& p : frame_problems(Renderer::take_capture())) {
            // Matched on the name without the window size, so one entry covers the problem in
            // every size.
            if (const KnownProblem* k = known_match(screen, p)) {
                ++used_[k];
                ++looked.tolerated;
            } else {
                fresh.push_back(problem_line(name, p));
                ++looked.fresh;
            }
        }
        looked_.push_back(looked);
    }
    return fresh;
}

std::string ScreenWalk::table() const {
    std::string out;
    for (const Looked& l : looked_) {
        char line[160];
        if (l.fresh == 0 && l.tolerated == 0)
            std::snprintf(line, sizeof line, "  %-44s clean\n", l.name.c_str());
        else
            std::snprintf(line, sizeof line, "  %-44s %3d new  %3d known\n", l.name.c_str(),
                          l.fresh, l.tolerated);
        out += line;
    }
    return out;
}

std::vector<std::string> ScreenWalk::unused_known() const {
    std::vector<std::string> out;
    // By reference, since uses are counted by the entry's address in the static list.
    for (const KnownProblem& k : known_layout_problems())
        if (used_.count(&k) == 0)
            out.push_back(std::string(k.screen) + ": " + k.kind + ": '" + k.text + "'");
    return out;
}
