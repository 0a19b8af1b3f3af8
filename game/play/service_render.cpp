// Drawing the service, in the order its layers lie on screen: the floor, what lies on it, the
// entities, the display and whatever stands over the paused_ service. The scene only conducts;
// the floor decor, the display, the pause menu and the frozen floor's picture draw.

#include <SFML/Graphics/RenderWindow.hpp>

#include "engine/physics.h"
#include "engine/renderer.h"
#include "game/display/floor_decor.h"
#include "game/display/frozen_floor.h"
#include "game/display/inspect_panel.h"
#include "game/display/service_display.h"
#include "game/play/pause_menu.h"
#include "game/play/service_scene.h"
#include "game/service/cmp_manager.h"
#include "game/ui/first_service_overlay.h"
#include "game/ui/options_panel.h"
#include "game/ui/rule_editor_panel.h"

void ServiceScene::flash(sf::Vector2f position, const std::string& text, sf::Color colour,
                         float seconds, unsigned size) {
    if (display_) display_->flash(position, text, colour, seconds, size);
}

void ServiceScene::update_hud() {
    if (display_) display_->refresh();
}

std::size_t ServiceScene::frozen_floor_bytes() const { return frozen_ ? frozen_->bytes() : 0; }

// A paused_ floor does not move, so it is drawn once and kept, with the still parts of the
// screen opened over it; the debug_ panel's figures still change while paused_, so with it shown
// every frame is drawn afresh.
void ServiceScene::render() {
    if (!display_) return;
    sf::RenderWindow& window = Renderer::get_window();
    const bool dimmed = paused_ && !options_panel_ && !rule_editor_;
    if (!paused_ || debug_ || !keep_frozen_floor_) {
        frozen_->forget();
        draw_floor_and_display(window, dimmed);
        if (guide_) {
            guide_->queue();
            // The start's line with the target stays readable over the guide's veil.
            display_->queue_flashes();
        }
        queue_pause_layer();
        return;
    }
    FrozenFloor::Key key = FrozenFloor::key_for(window, dimmed, display_->flashes().size());
    key.over = options_panel_ ? FrozenFloor::Options
               : rule_editor_ ? FrozenFloor::RuleEditor
                              : FrozenFloor::PauseMenu;
    key.looks = rule_editor_ ? rule_editor_->looks_version() : 0;
    // The panel follows the Inspect key while paused, so the picture is made again when it does.
    key.inspected = inspect_->target_index(*service_);
    if (frozen_->holds(key)) {
        frozen_->draw(window);
    } else {
        draw_floor_and_display(window, dimmed);
        Renderer::render();
        frozen_->capture(window, key, still_pause_layers());
    }
    queue_changing_pause_layer();
}

void ServiceScene::draw_floor_and_display(sf::RenderWindow& window, bool dimmed) {
    // Zones and tiles as one batch; no zone name reaches into a tile on this map, so drawing the
    // names after the tiles changes no pixel.
    decor_->draw_floor(window);
    // The names, overlays and table labels are queued rather than drawn, so that they share
    // draws with the entities' shapes and labels.
    decor_->queue_zone_names();
    decor_->queue_table_states();
    display_->queue_pass_and_bar();
    decor_->queue_table_labels();
    if (debug_) {
        // The physics outlines go over the floor's labels and under the entities.
        Renderer::render();
        Physics::debug_draw(window);
    }
    service_->queue_drawing();
    display_->queue();
    queue_replay_banner();
    // Over the floor and under whatever is opened over it, the pause menu's dimming included.
    inspect_->queue(*service_);
    if (dimmed) pause_menu_->queue_dim();
}

void ServiceScene::queue_pause_layer() {
    if (options_panel_) {
        options_panel_->render();
        return;
    }
    if (rule_editor_) {
        rule_editor_->render();
        return;
    }
    if (paused_) pause_menu_->queue();
}

// What a screen over the paused_ service keeps from frame to frame: all of the rule editor (its
// looks have a version), the options' backdrop, frames and fixed labels.
std::vector<const sf::Drawable*> ServiceScene::still_pause_layers() const {
    if (options_panel_) return options_panel_->still_layers();
    if (rule_editor_) return rule_editor_->layers();
    return {};
}

// The options' changing rows never overlap their still layers, so they may go on last.
void ServiceScene::queue_changing_pause_layer() {
    if (options_panel_) {
        options_panel_->render_changing();
    } else if (rule_editor_) {
        // The lab's and the coach's boxes change on their own, over the still editor.
        rule_editor_->render_changing();
    } else if (paused_) {
        pause_menu_->queue();
    }
}
