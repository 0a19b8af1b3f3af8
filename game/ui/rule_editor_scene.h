#pragma once

#include <optional>
#include <utility>

#include "engine/ecm.h"
#include "engine/static_layer.h"
#include "game/screens_common/screens.h"
#include "game/ui/rule_editor_panel.h"

#include <SFML/Graphics/Font.hpp>

// The rule editor before service, as a scene of its own (the main menu and --editor open it).
class RuleEditorScene : public Scene {
public:
    explicit RuleEditorScene(Screens screens) : screens_(std::move(screens)) {}

    void load() override;
    void update(const float& dt) override;
    void render() override;

    // Opens on this role's list instead of the first; called before the scene is loaded.
    void open_on(Role role) { first_role_ = role; }
    // What the editor sets going once it is open, as if its button had been pressed.
    enum class Start { Nothing, Lab, Coach };
    void start_on_opening(Start start) { start_ = start; }

    RuleEditorPanel& panel() { return panel_; }
    const StaticLayer& static_layer() const { return static_layer_; }

private:
    void leave(int outcome);

    void start_what_was_asked();

    Screens screens_;
    std::optional<Role> first_role_;
    Start start_ = Start::Nothing;
    sf::Font font_;
    RuleEditorPanel panel_;
    // The whole editor: it changes only when the player does something.
    StaticLayer static_layer_;
    // The panel's looks the layer was composed from.
    int composed_version_ = -1;
};
