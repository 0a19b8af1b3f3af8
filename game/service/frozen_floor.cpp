/*
 * Keeps a copy of the window's pixels together with the key it was taken under. The order is
 * key_for, then holds: on a match draw puts the pixels back, otherwise the scene has to be drawn
 * before capture stores it.
 */
#include "game/service/frozen_floor.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>

#include "engine/input.h"

bool FrozenFloor::Key::operator==(const Key& other) const {
    return window_size == other.window_size && dimmed == other.dimmed && flashes == other.flashes &&
           keys == other.keys;
}

FrozenFloor::Key FrozenFloor::key_for(const sf::RenderWindow& window, bool dimmed,
                                      std::size_t flashes) {
    Key key;
    key.window_size = window.getSize();
    key.dimmed = dimmed;
    key.flashes = flashes;
    key.keys.reserve(Input::kActions);
    // Filled in action order, so two keys compare binding by binding.
    for (std::size_t a = 0; a < Input::kActions; ++a)
        key.keys.push_back(Input::primary_key(static_cast<Input::Action>(a)));
    return key;
}

void FrozenFloor::capture(sf::RenderWindow& window, const Key& key) {
    const sf::Vector2u size = window.getSize();
    // Cleared first, so a failed create leaves no picture marked as held. The texture is remade
    // only when the window size differs.
    held_ = false;
    if (picture_.getSize() != size && !picture_.create(size.x, size.y)) return;
    picture_.update(window);
    key_ = key;
    held_ = true;
}

// The copy already holds the letterboxed view, so it goes on in window pixels; replacing every
// pixel needs no blending.
void FrozenFloor::draw(sf::RenderWindow& window) const {
    // Taken by value, because getView returns a reference to the view that setView replaces.
    const sf::View letterboxed = window.getView();
    const sf::Vector2u size = picture_.getSize();
    window.setView(
        sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
    window.draw(sf::Sprite(picture_), sf::BlendNone);
    window.setView(letterboxed);
}
