/*
 * Shows the options panel as a full scene over a plain background. Loading gathers the background
 * and the panel's still shapes into a static layer; rendering queues that layer and the changing
 * shapes while the renderer is composing, and every shape directly when it is not. The update
 * switches to the menu once the panel reports that it is done, passing on a notice if saving
 * failed.
 */
#include "game/ui/options_scene.h"

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "game/common/view_size.h"
#include "game/display/palette.h"
#include "game/screens_common/screens.h"
#include "game/ui/screen_font.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const sf::Color kBackground = palette::kSlate;

}  // namespace

void OptionsScene::load() {
    load_screen_font(font_);
    background_.setSize({kViewWidth, kViewHeight});
    background_.setFillColor(kBackground);
    panel_.load(font_, false);
    // The panel must be loaded before it is asked for its layers, and the background goes first so
    // that they lie over it.
    std::vector<const sf::Drawable*> layers{&background_};
    for (const sf::Drawable* layer : panel_.still_layers()) layers.push_back(layer);
    static_layer_.set(std::move(layers));
    Log::info("Options opened");
}

void OptionsScene::update(const float& dt) {
    // A key being captured may be the screenshot key itself: it is the capture's.
    if (Input::was_pressed(Input::Screenshot) && !panel_.is_capturing()) {
        GameSystem::take_screenshot();
    }
    if (panel_.update()) {
        const std::string notice = panel_.save_failed ? OptionsPanel::save_failed_text() : "";
        GameSystem::change_scene(screens_.menu(notice));
    }
    Scene::update(dt);
}

void OptionsScene::render() {
    if (Renderer::composing()) {
        static_layer_.queue();
        panel_.render_changing();
    } else {
        Renderer::queue(&background_);
        panel_.render();
    }
    Scene::render();
}
