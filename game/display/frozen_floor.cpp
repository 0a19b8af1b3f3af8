/*
 * Keeps one picture of a paused service beside the key it was made under, so that a caller can
 * compare a fresh key with the kept one and either put the picture back or capture again.
 */
#include "game/display/frozen_floor.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include "engine/input.h"

#include <utility>

bool FrozenFloor::Key::operator==(const Key& other) const {
    return window_size == other.window_size && dimmed == other.dimmed && flashes == other.flashes &&
           keys == other.keys && over == other.over && looks == other.looks &&
           inspected == other.inspected;
}

FrozenFloor::Key FrozenFloor::key_for(const sf::RenderWindow& window, bool dimmed,
                                      std::size_t flashes) {
    // The fields over, looks and inspected keep their defaults here; a caller with another screen
    // or worker showing sets them itself.
    Key key;
    key.window_size = window.getSize();
    key.dimmed = dimmed;
    key.flashes = flashes;
    key.keys.reserve(Input::kActions);
    for (std::size_t a = 0; a < Input::kActions; ++a)
        key.keys.push_back(Input::primary_key(static_cast<Input::Action>(a)));
    return key;
}

void FrozenFloor::capture(sf::RenderWindow& window, const Key& key,
                          std::vector<const sf::Drawable*> still_layers) {
    // The result of keep_over decides held_: when it is false, holds() refuses every key and
    // bytes() gives 0, though key_ is replaced all the same.
    held_ = picture_.keep_over(window, std::move(still_layers));
    key_ = key;
}

void FrozenFloor::draw(sf::RenderWindow& window) const { picture_.put_back(window); }
