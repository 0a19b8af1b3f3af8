#include "engine/renderer.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <queue>
#include <stdexcept>

namespace {

sf::RenderWindow* s_rw = nullptr;
std::queue<const sf::Drawable*> s_sprites;

void require_window() {
    if (s_rw == nullptr) throw std::runtime_error("No render window set!");
}

}  // namespace

void Renderer::initialise(sf::RenderWindow& window) { s_rw = &window; }

sf::RenderWindow& Renderer::get_window() {
    require_window();
    return *s_rw;
}

bool Renderer::has_window() { return s_rw != nullptr; }

void Renderer::queue(const sf::Drawable* drawable) { s_sprites.push(drawable); }

void Renderer::render() {
    require_window();
    while (!s_sprites.empty()) {
        s_rw->draw(*s_sprites.front());
        s_sprites.pop();
    }
}

void Renderer::update(const float&) {}

void Renderer::shutdown() {
    s_sprites = {};
    s_rw = nullptr;
}

std::size_t Renderer::queued() { return s_sprites.size(); }
