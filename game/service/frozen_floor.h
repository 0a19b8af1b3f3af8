#pragma once

#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

namespace sf {
class RenderWindow;
}

// The picture of a paused service: while the clock stands still nothing on the floor moves, so
// the floor, the entities, the display and the pause menu's dimming are drawn once and copied,
// and every later paused frame draws that copy as one quad under the menu or the screen opened
// over it. Only what the picture was made from can change it; `Key` holds all of that.
class FrozenFloor {
public:
    struct Key {
        sf::Vector2u window_size;
        bool dimmed = false;
        std::size_t flashes = 0;
        // The Manager's labels name the keys bound, which the options can change mid-pause.
        std::vector<int> keys;

        bool operator==(const Key& other) const;
    };

    // The key of the picture the window would show now.
    static Key key_for(const sf::RenderWindow& window, bool dimmed, std::size_t flashes);

    bool holds(const Key& key) const { return held_ && key == key_; }
    // Copies what the window shows, everything queued already drawn.
    void capture(sf::RenderWindow& window, const Key& key);
    // The copy, pixel for pixel over the whole window, letterbox bars included.
    void draw(sf::RenderWindow& window) const;
    void forget() { held_ = false; }

private:
    sf::Texture picture_;
    Key key_;
    bool held_ = false;
};
