// The level turned into physics walls and into the static pictures of the floor.

#include <string>
#include <vector>

#include "engine/level_system.h"
#include "engine/log.h"
#include "engine/physics_cmp.h"
#include "game/service/level_boxes.h"
#include "game/service/service_scene.h"

namespace {

// Turns the level grid into one physics body and into SFML shapes and texts for the floor.
// build_static_colliders reads the loaded level and restaurant, adds the wall boxes, then hands
// the same body to the reach sensors. build_decor rebuilds the floor batch first, then fills the
// zone lists in Layout::zones() order and the three table lists in restaurant.tables order, so one
// index means the same zone or table across its lists.
constexpr float kTile = 60.f;
constexpr unsigned kZoneLabelSize = 16;
const sf::Color kZoneLabelColour(255, 255, 255, 110);
constexpr float kZoneLabelInset = 8.f;
constexpr float kZoneLabelRise = 26.f;
constexpr unsigned kTableLabelSize = 18;
const sf::Color kTableLabelColour(255, 240, 220);
constexpr float kDirtInsetX = 6.f;
constexpr float kDirtInsetY = 10.f;
constexpr unsigned kDirtyLabelSize = 14;
const sf::Color kDirtyLabelColour(78, 52, 46);
constexpr float kDirtyLabelDrop = 12.f;

// Glyphs do not start exactly at a text's origin, so the bounds' left and top are subtracted as
// well. With centre x 300, width 40 and left 2 the position is 278, and the drawn text runs from
// 280 to 320.
void centre_text(sf::Text& text, sf::Vector2f centre) {
    const sf::FloatRect b = text.getLocalBounds();
    text.setPosition(centre.x - b.width / 2.f - b.left, centre.y - b.height / 2.f - b.top);
}

}  // namespace

void ServiceScene::build_static_colliders() {
    auto walls = make_entity();
    auto body = walls->add_component<PhysicsComponent>(false);
    const std::vector<LevelBox> boxes = level_boxes(
        LevelSystem::get_width(), LevelSystem::get_height(),
        [](sf::Vector2<int> tile) { return LevelSystem::is_walkable(tile); }, kTile);
    for (const LevelBox& box : boxes) body->add_box_shape(box.size, box.centre);
    static_boxes = static_cast<int>(boxes.size());
    // Comes before the log line, which reports the number of entries this call leaves behind.
    sensors.build(restaurant, *body);
    Log::info("[physics] level: " + std::to_string(static_boxes) + " static boxes on one body, " +
              std::to_string(sensors.entries.size()) + " reach sensors");
}

// The zones and the tiles never change during a service and cover the floor edge to edge, so
// each cell is drawn once in the colour that would end up on top: its tile's, or else the last
// zone's under it. One draw call, and every floor pixel is filled once instead of twice.
void ServiceScene::build_floor_batch() {
    floor_batch.clear();
    floor_batch.setPrimitiveType(sf::Triangles);
    // Holds only while each appended cell has alpha 255; one translucent cell turns it false for
    // the rest of the build.
    floor_opaque = true;
    for (int y = 0; y < LevelSystem::get_height(); ++y) {
        for (int x = 0; x < LevelSystem::get_width(); ++x) {
            sf::Color colour = LevelSystem::get_color(LevelSystem::get_tile({x, y}));
            if (colour.a == 0) {
                for (const Zone& zone : Layout::zones()) {
                    // There is no break on a match, so where zones overlap the later one in the
                    // list wins.
                    if (zone.rect.contains(x, y)) colour = zone.color;
                }
            }
            if (colour.a == 0) continue;
            floor_opaque = floor_opaque && colour.a == 255;
            const sf::Vector2f p = LevelSystem::get_tile_position({x, y});
            const sf::Vector2f corners[4] = {
                p, {p.x + kTile, p.y}, {p.x + kTile, p.y + kTile}, {p.x, p.y + kTile}};
            // sf::Triangles shares no vertices, so a cell takes six: two triangles that meet along
            // the diagonal from corner 0 to corner 2.
            for (int i : {0, 1, 2, 0, 2, 3}) floor_batch.append(sf::Vertex(corners[i], colour));
        }
    }
}

// Clearing the lists first lets this run again without doubling them. The font must be loaded by
// now and outlive the labels, since sf::Text keeps a pointer to it.
void ServiceScene::build_decor() {
    build_floor_batch();
    zone_shapes.clear();
    zone_labels.clear();
    table_labels.clear();
    table_dirt.clear();
    dirty_labels.clear();
    for (const Zone& zone : Layout::zones()) {
        const sf::IntRect& r = zone.rect;
        // Zone rectangles count in tiles: a left of 2 and a width of 3 become x 120 and a width of
        // 180 pixels.
        sf::RectangleShape shape({r.width * kTile, r.height * kTile});
        shape.setPosition(r.left * kTile, r.top * kTile);
        shape.setFillColor(zone.color);
        zone_shapes.push_back(shape);
        sf::Text label(zone.name, font, kZoneLabelSize);
        label.setFillColor(kZoneLabelColour);
        label.setPosition(r.left * kTile + kZoneLabelInset,
                          (r.top + r.height) * kTile - kZoneLabelRise);
        zone_labels.push_back(label);
    }
    for (const Table& table : restaurant.tables) {
        sf::Text label(std::to_string(table.number) + " (" + std::to_string(table.capacity) + ")",
                       font, kTableLabelSize);
        label.setFillColor(kTableLabelColour);
        centre_text(label, table.centre());
        table_labels.push_back(label);
        const sf::FloatRect b = table.bounds();
        // The inset is taken off both sides, so a table of 120 by 60 gets a patch of 108 by 40.
        sf::RectangleShape dirt({b.width - 2 * kDirtInsetX, b.height - 2 * kDirtInsetY});
        dirt.setPosition(b.left + kDirtInsetX, b.top + kDirtInsetY);
        table_dirt.push_back(dirt);
        sf::Text dirty("dirty", font, kDirtyLabelSize);
        dirty.setFillColor(kDirtyLabelColour);
        const sf::FloatRect d = dirty.getLocalBounds();
        dirty.setPosition(table.centre().x - d.width / 2.f - d.left,
                          table.centre().y + kDirtyLabelDrop);
        dirty_labels.push_back(dirty);
    }
}
