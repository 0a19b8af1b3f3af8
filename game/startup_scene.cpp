/*
 * Shows a title and a key hint, centred on a plain background laid out for a 1920 by 1080 view.
 * Loading prepares the font and both texts once; each frame then only checks two keys and draws.
 */
#include "game/startup_scene.h"

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/renderer.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <stdexcept>

namespace {

constexpr const char* kFontPath = "res/fonts/RobotoMono-Regular.ttf";
constexpr unsigned kTitleSize = 96;
constexpr unsigned kHintSize = 28;
constexpr float kViewWidth = 1920.f;
constexpr float kViewHeight = 1080.f;
const sf::Color kBackground(24, 20, 28);
const sf::Color kTitleColour(240, 200, 120);
const sf::Color kHintColour(180, 180, 190);

void centre(sf::Text& text, float x, float y) {
    const sf::FloatRect b = text.getLocalBounds();
    // Glyphs rarely start at the text's own origin, so the offset of the bounds is added: left 4
    // and width 100 put the origin at 54.
    text.setOrigin(b.left + b.width / 2.f, b.top + b.height / 2.f);
    text.setPosition(x, y);
}

}  // namespace

void StartupScene::load() {
    if (!font_.loadFromFile(kFontPath))
        throw std::runtime_error(std::string("Missing font ") + kFontPath);
    // The text keeps a pointer to font_, so the font must stay alive and in place while the texts
    // are drawn.
    title_ = sf::Text("Tavolune", font_, kTitleSize);
    title_.setFillColor(kTitleColour);
    // Centred last, because the bounds depend on the string, font and size.
    centre(title_, kViewWidth / 2.f, kViewHeight * 0.42f);
    hint_ = sf::Text("Esc: quit", font_, kHintSize);
    hint_.setFillColor(kHintColour);
    centre(hint_, kViewWidth / 2.f, kViewHeight * 0.6f);
}

void StartupScene::update(const float& dt) {
    if (Input::was_pressed(Input::Screenshot)) GameSystem::take_screenshot();
    if (Input::was_pressed(Input::Cancel)) GameSystem::quit();
    Scene::update(dt);
}

void StartupScene::render() {
    sf::RenderWindow& window = Renderer::get_window();
    sf::RectangleShape background({kViewWidth, kViewHeight});
    background.setFillColor(kBackground);
    window.draw(background);
    window.draw(title_);
    window.draw(hint_);
    Scene::render();
}
