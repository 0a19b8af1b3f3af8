#pragma once

#include <SFML/System/Vector2.hpp>

#include "engine/static_layer.h"

#include <vector>

namespace sf {
class RenderWindow;
}

// The picture of a paused service: while the clock stands still nothing on the floor moves, so
// the floor, the entities, the display, the pause menu's dimming and the still parts of a screen
// opened over it are drawn once and kept, and every later paused frame puts that picture back
// under what still changes. It goes back as a static layer does, in tiles, plain ones filled:
// copying the whole window from a texture costs the software renderer more than a busy frame.
// Only what the picture was made from can change it; `Key` holds all of that.
class FrozenFloor {
public:
    enum Over { PauseMenu, RuleEditor, Options };

    struct Key {
        sf::Vector2u window_size;
        bool dimmed = false;
        std::size_t flashes = 0;
        // The Manager's labels name the keys bound, which the options can change mid-pause.
        std::vector<int> keys;
        // The screen over the service and how it looked; the service forgets the picture
        // whenever one opens.
        Over over = PauseMenu;
        int looks = 0;
        // The worker the inspect panel is about (-1 for none), which lies under the dimming.
        int inspected = -1;

        bool operator==(const Key& other) const;
    };

    // The key of the picture the window would show now.
    static Key key_for(const sf::RenderWindow& window, bool dimmed, std::size_t flashes);

    bool holds(const Key& key) const { return held_ && key == key_; }
    // Draws the still layers over what the window shows, everything queued already drawn, and
    // keeps the picture.
    void capture(sf::RenderWindow& window, const Key& key,
                 std::vector<const sf::Drawable*> still_layers);
    // The copy, pixel for pixel over the whole window, letterbox bars included.
    void draw(sf::RenderWindow& window) const;
    void forget() { held_ = false; }
    std::size_t bytes() const { return held_ ? picture_.bytes() : 0; }

private:
    StaticLayer picture_;
    Key key_;
    bool held_ = false;
};
