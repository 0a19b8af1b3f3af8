#pragma once

#include "engine/ecm.h"
#include "engine/static_layer.h"
#include "game/screens_common/screens.h"
#include "game/ui/options_panel.h"

#include <utility>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>

// The options panel as a screen of its own, reached from the main menu (or --options); leaving
// it returns to the menu.
class OptionsScene : public Scene {
public:
    explicit OptionsScene(Screens screens) : screens_(std::move(screens)) {}

    void load() override;
    void update(const float& dt) override;
    void render() override;

    OptionsPanel& panel() { return panel_; }
    const StaticLayer& static_layer() const { return static_layer_; }

private:
    Screens screens_;
    sf::Font font_;
    sf::RectangleShape background_;
    OptionsPanel panel_;
    // The background and the panel's still layers.
    StaticLayer static_layer_;
};
