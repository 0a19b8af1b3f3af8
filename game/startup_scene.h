#pragma once

#include "engine/ecm.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

// A plain title screen the game opens on; Esc closes the game.
class StartupScene : public Scene {
public:
    void load() override;
    void update(const float& dt) override;
    void render() override;

private:
    sf::Font font_;
    sf::Text title_;
    sf::Text hint_;
};
