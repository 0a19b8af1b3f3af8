#pragma once

#include "engine/ecm.h"
#include "game/ui/rule_editor_panel.h"

#include <SFML/Graphics/Font.hpp>

// The rule editor before service, as a scene of its own (the main menu and --editor open it).
class RuleEditorScene : public Scene {
public:
    void load() override;
    void update(const float& dt) override;
    void render() override;

    RuleEditorPanel& panel() { return panel_; }

private:
    void leave(int outcome);

    sf::Font font_;
    RuleEditorPanel panel_;
};
