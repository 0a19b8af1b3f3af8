// Drawing the service: the floor, its overlays, the entities and the floating texts.

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <utility>

#include "engine/game_system.h"
#include "engine/level_system.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/renderer.h"
#include "game/floor/cmp_staff.h"
#include "game/rules/rule_book.h"
#include "game/rules/rules.h"
#include "game/service/cmp_manager.h"
#include "game/service/end_scene.h"
#include "game/service/run_result.h"
#include "game/service/scoring.h"
#include "game/service/service_scene.h"
#include "game/service/sounds.h"

namespace {

const sf::Color kFlashOutline(0, 0, 0, 200);
constexpr float kFlashOutlineThickness = 2.f;
constexpr float kFlashRise = 20.f;

const sf::Color kClosedFill(93, 81, 72, 235);
const sf::Color kTableEdge(62, 39, 35);
const sf::Color kClosedText(189, 189, 189);
const sf::Color kDirtyFill(161, 136, 127, 200);
const sf::Color kDirtyText(78, 52, 46);
const sf::Color kReservedEdge(255, 235, 59);
constexpr float kThinEdge = 2.f;
constexpr float kReservedThickness = 4.f;

}  // namespace

void ServiceScene::flash(sf::Vector2f position, const std::string& text, sf::Color colour,
                         float seconds, unsigned size) {
    // A headless service has no display to measure text with, and nobody to read it.
    if (!drawing) return;
    sf::Text t(sf::String::fromUtf8(text.begin(), text.end()), font, size);
    t.setFillColor(colour);
    t.setOutlineColor(kFlashOutline);
    t.setOutlineThickness(kFlashOutlineThickness);
    const sf::FloatRect b = t.getLocalBounds();
    t.setPosition(position.x - b.width / 2.f - b.left, position.y - b.height / 2.f - b.top);
    flashes.push_back({t, seconds, seconds});
}

// Solid for the first half of its life, fading over the second half.
void ServiceScene::age_flashes(float dt) {
    for (Flash& f : flashes) {
        f.life -= dt;
        f.text.move(0.f, -kFlashRise * dt);
        sf::Color c = f.text.getFillColor();
        c.a = static_cast<sf::Uint8>(255.f * std::clamp(2.f * f.life / f.total, 0.f, 1.f));
        f.text.setFillColor(c);
    }
    flashes.erase(std::remove_if(flashes.begin(), flashes.end(),
                                 [](const Flash& f) { return f.life <= 0.f; }),
                  flashes.end());
}

// Freezes what the report needs, since the switch drops this scene. A headless service (the
// evaluation) only logs: it has no results screen to show.
void ServiceScene::end_service() {
    ended = true;
    RunResult result;
    result.won = director->won;
    result.reason = director->reason;
    result.time = time;
    result.rush = director->rush;
    result.spawned = director->spawned;
    result.points = points;
    result.summary = Scoring::compute(visits);
    for (const StaffBrainComponent* brain : staff) {
        result.fired.push_back({brain->role(), brain->fired_counts});
        result.decision.push_back({brain->role(), decision_time(brain->rules.enabled_count())});
    }
    result.tasks_done = manager != nullptr ? manager->tasks_done : 0;
    result.calms = manager != nullptr ? manager->calms : 0;
    result.thinking_total = thinking_total;
    result.reset_drops = reset_drops;
    result.default_rules = is_default_rules(RuleBook::current());
    Log::info(std::string("[end] ") + (result.won ? "won: " : "lost: ") + result.reason);
    Sounds::play(result.won ? "win" : "lose");
    if (drawing) GameSystem::change_scene(std::make_shared<EndScene>(std::move(result)));
}

void ServiceScene::render() {
    if (!drawing) return;
    sf::RenderWindow& window = Renderer::get_window();
    // Zones and tiles as one batch; no zone name reaches into a tile on this map, so drawing the
    // names after the tiles changes no pixel.
    // Blending an opaque colour gives that colour, so an opaque floor skips the blend: without a
    // graphics card, reading back every floor pixel costs as much as the rest of the frame.
    window.draw(floor_batch, floor_opaque ? sf::BlendNone : sf::BlendAlpha);
    // The names, overlays and table labels are queued rather than drawn, so that they share
    // draws with the entities' shapes and labels.
    for (const auto& label : zone_labels) Renderer::queue(&label);
    queue_world_overlays(window);
    for (const auto& label : table_labels) Renderer::queue(&label);
    if (debug) {
        // The physics outlines go over the floor's labels and under the entities.
        Renderer::render();
        Physics::debug_draw(window);
    }
    Scene::render();
    queue_hud();
    queue_pause_layer();
}

// Everything here goes through the draw queue; the window stays in the signature for callers.
void ServiceScene::queue_world_overlays(sf::RenderWindow&) {
    for (std::size_t i = 0; i < restaurant.tables.size() && i < table_dirt.size(); ++i) {
        const Table& table = restaurant.tables[i];
        sf::RectangleShape& dirt = table_dirt[i];
        sf::Text& label = dirty_labels[i];
        if (!table.open) {
            dirt.setFillColor(kClosedFill);
            dirt.setOutlineColor(kTableEdge);
            dirt.setOutlineThickness(kThinEdge);
            label.setString("closed");
            label.setFillColor(kClosedText);
            Renderer::queue(&dirt);
            Renderer::queue(&label);
            continue;
        }
        if (!table.dirty && !table.reserved_for) continue;
        label.setString("dirty");
        label.setFillColor(kDirtyText);
        dirt.setFillColor(table.dirty ? kDirtyFill : sf::Color::Transparent);
        const bool reserved = table.reserved_for != nullptr;
        dirt.setOutlineColor(reserved ? kReservedEdge : kTableEdge);
        dirt.setOutlineThickness(reserved ? kReservedThickness : kThinEdge);
        Renderer::queue(&dirt);
        if (table.dirty) Renderer::queue(&label);
    }
    queue_pass_and_bar();
}
