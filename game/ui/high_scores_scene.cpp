#include "game/ui/high_scores_scene.h"

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/renderer.h"
#include "game/service/fmt_time.h"
#include "game/ui/menu_scene.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr const char* kFontPath = "res/fonts/RobotoMono-Regular.ttf";
const sf::Color kBackground(38, 50, 56);
const sf::Color kPanel(55, 71, 79);
const sf::Color kEmpty(176, 190, 197);
const sf::Color kBest(255, 213, 79);
const sf::Color kRow(236, 239, 241);
constexpr float kTextX = 460.f;
constexpr float kFirstRowY = 280.f;
constexpr float kRowStep = 40.f;
constexpr unsigned kRowSize = 24;

}  // namespace

std::string high_score_line(int index, const SaveSystem::HighScore& entry) {
    char text[128];
    std::snprintf(text, sizeof text, "%2d. %6d  %-4s %s  rush %d  %3d served  %s", index + 1,
                  entry.score, entry.won ? "won" : "lost", fmt_time(entry.time).c_str(), entry.rush,
                  entry.served, entry.date.c_str());
    return text;
}

void HighScoresScene::add_text(const std::string& text, unsigned size, sf::Color colour, float x,
                               float y, bool bold) {
    sf::Text t(text, font, size);
    t.setFillColor(colour);
    if (bold) t.setStyle(sf::Text::Bold);
    t.setPosition(x, y);
    texts.push_back(t);
}

void HighScoresScene::load() {
    if (!font.loadFromFile(kFontPath))
        throw std::runtime_error(std::string("Missing font ") + kFontPath);
    background.setSize({1920.f, 1080.f});
    background.setFillColor(kBackground);
    panel.setSize({1100.f, 760.f});
    panel.setPosition(410.f, 160.f);
    panel.setFillColor(kPanel);
    add_text("High scores", 48, sf::Color::White, kTextX, 190.f, true);
    const std::vector<SaveSystem::HighScore> scores = SaveSystem::load_high_scores();
    if (scores.empty()) add_text("No runs yet.", 26, kEmpty, kTextX, kFirstRowY, false);
    for (std::size_t i = 0; i < scores.size(); ++i) {
        add_text(high_score_line(static_cast<int>(i), scores[i]), kRowSize, i == 0 ? kBest : kRow,
                 kTextX, kFirstRowY + kRowStep * static_cast<float>(i), false);
    }
    buttons.setup(font, {{"Back", true}}, 960.f, 820.f);
    std::vector<const sf::Drawable*> layers{&background, &panel};
    for (const auto& t : texts) layers.push_back(&t);
    static_layer.set(std::move(layers));
}

void HighScoresScene::update(const float& dt) {
    if (Input::was_pressed(Input::Screenshot)) GameSystem::take_screenshot();
    const bool back = Input::was_pressed(Input::Cancel) || Input::was_pressed(Input::Back);
    if (buttons.update() == 0 || back) GameSystem::change_scene(std::make_shared<MenuScene>());
    Scene::update(dt);
}

void HighScoresScene::render() {
    static_layer.queue();
    buttons.render();
    Scene::render();
}
