#include "game/display/floor_decor.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include <string>

#include "engine/level_system.h"
#include "engine/renderer.h"
#include "game/common/text_size.h"
#include "game/display/palette.h"
#include "game/display/screen_text.h"
#include "game/floor/restaurant.h"

namespace {

constexpr float kTile = 60.f;
constexpr unsigned kZoneLabelSize = kLeastTextSize;
const sf::Color kZoneLabelColour(255, 255, 255, 110);
constexpr float kZoneLabelInset = 8.f;
constexpr float kZoneLabelRise = 28.f;
constexpr unsigned kTableLabelSize = kLeastTextSize;
// The number and seats stand over the table's middle and the "dirty" or "closed" word under it:
// two lines that both lie inside the stain of a one-tile-deep table, whose "7: 2 seats" is
// nearly as wide as the table. The word's ink starts a little under the middle.
constexpr float kTableLabelLift = 9.f;
const sf::Color kTableLabelColour(255, 240, 220);
constexpr float kDirtInsetX = 3.f;
constexpr float kDirtInsetY = 7.f;
constexpr unsigned kDirtyLabelSize = kLeastTextSize;
const sf::Color kDirtyLabelColour(78, 52, 46);
constexpr float kDirtyLabelDrop = 3.f;

const sf::Color kClosedFill(93, 81, 72, 235);
const sf::Color kTableEdge(62, 39, 35);
const sf::Color kClosedText = palette::kAsh;
const sf::Color kDirtyFill(161, 136, 127, 200);
const sf::Color kDirtyText(78, 52, 46);
const sf::Color kReservedEdge = palette::kYellow;
constexpr float kThinEdge = 2.f;
constexpr float kReservedThickness = 4.f;

void centre_text(sf::Text& text, sf::Vector2f centre) {
    // SFML's text bounds seldom start at 0, so their offset is taken off as well: with left 2,
    // width 40 and a centre at 100, the position is 78 and the glyphs span 80 to 120.
    const sf::FloatRect b = text.getLocalBounds();
    text.setPosition(centre.x - b.width / 2.f - b.left, centre.y - b.height / 2.f - b.top);
}

// Centred again on each change: "closed" is a letter wider than "dirty".
void set_state_word(sf::Text& label, const char* word, const Table& table) {
    if (label.getString() == word) return;
    label.setString(word);
    centre_ink_below(label, table.centre().x, table.centre().y + kDirtyLabelDrop);
}

}  // namespace

std::string table_label_text(int number, int seats) {
    return std::to_string(number) + ": " + std::to_string(seats) +
           (seats == 1 ? " seat" : " seats");
}

FloorDecor::FloorDecor(const sf::Font& font, const Restaurant& restaurant)
    : restaurant_(restaurant) {
    build_floor_batch();
    build_zone_names(font);
    build_table_pictures(font);
}

// The zones and the tiles never change during a service and cover the floor edge to edge, so
// each cell is drawn once in the colour that would end up on top: its tile's, or else the last
// zone's under it. One draw call, and every floor pixel is filled once instead of twice.
void FloorDecor::build_floor_batch() {
    floor_batch_.clear();
    floor_batch_.setPrimitiveType(sf::Triangles);
    floor_opaque_ = true;
    for (int y = 0; y < LevelSystem::get_height(); ++y) {
        for (int x = 0; x < LevelSystem::get_width(); ++x) {
            sf::Color colour = LevelSystem::get_color(LevelSystem::get_tile({x, y}));
            if (colour.a == 0) {
                for (const Zone& zone : restaurant_.plan.zones) {
                    if (zone.rect.contains(x, y)) colour = zone.color;
                }
            }
            if (colour.a == 0) continue;
            floor_opaque_ = floor_opaque_ && colour.a == 255;
            const sf::Vector2f p = LevelSystem::get_tile_position({x, y});
            const sf::Vector2f corners[4] = {
                p, {p.x + kTile, p.y}, {p.x + kTile, p.y + kTile}, {p.x, p.y + kTile}};
            for (int i : {0, 1, 2, 0, 2, 3}) floor_batch_.append(sf::Vertex(corners[i], colour));
        }
    }
}

void FloorDecor::build_zone_names(const sf::Font& font) {
    for (const Zone& zone : restaurant_.plan.zones) {
        const sf::IntRect& r = zone.rect;
        sf::Text label = screen_text(font, zone.name, kZoneLabelSize, kZoneLabelColour);
        label.setPosition(r.left * kTile + kZoneLabelInset,
                          (r.top + r.height) * kTile - kZoneLabelRise);
        zone_labels_.push_back(label);
    }
}

void FloorDecor::build_table_pictures(const sf::Font& font) {
    for (const Table& table : restaurant_.tables) {
        sf::Text label = screen_text(font, table_label_text(table.number, table.capacity),
                                     kTableLabelSize, kTableLabelColour);
        centre_text(label, table.centre() - sf::Vector2f(0.f, kTableLabelLift));
        table_labels_.push_back(label);
        const sf::FloatRect b = table.bounds();
        sf::RectangleShape dirt({b.width - 2 * kDirtInsetX, b.height - 2 * kDirtInsetY});
        dirt.setPosition(b.left + kDirtInsetX, b.top + kDirtInsetY);
        table_dirt_.push_back(dirt);
        sf::Text dirty = screen_text(font, "dirty", kDirtyLabelSize, kDirtyLabelColour);
        centre_ink_below(dirty, table.centre().x, table.centre().y + kDirtyLabelDrop);
        dirty_labels_.push_back(dirty);
    }
}

// Blending an opaque colour gives that colour, so an opaque floor skips the blend: without a
// graphics card, reading back every floor pixel costs as much as the rest of the frame.
void FloorDecor::draw_floor(sf::RenderTarget& target) const {
    target.draw(floor_batch_, floor_opaque_ ? sf::BlendNone : sf::BlendAlpha);
}

void FloorDecor::queue_zone_names() const {
    for (const sf::Text& label : zone_labels_) Renderer::queue(&label);
}

void FloorDecor::queue_table_states() {
    const std::vector<Table>& tables = restaurant_.tables;
    for (std::size_t i = 0; i < tables.size() && i < table_dirt_.size(); ++i) {
        const Table& table = tables[i];
        sf::RectangleShape& dirt = table_dirt_[i];
        sf::Text& label = dirty_labels_[i];
        if (!table.open) {
            dirt.setFillColor(kClosedFill);
            dirt.setOutlineColor(kTableEdge);
            dirt.setOutlineThickness(kThinEdge);
            set_state_word(label, "closed", table);
            label.setFillColor(kClosedText);
            Renderer::queue(&dirt);
            Renderer::queue(&label);
            continue;
        }
        if (!table.dirty && !table.reserved_for) continue;
        set_state_word(label, "dirty", table);
        label.setFillColor(kDirtyText);
        dirt.setFillColor(table.dirty ? kDirtyFill : sf::Color::Transparent);
        const bool reserved = table.reserved_for != nullptr;
        dirt.setOutlineColor(reserved ? kReservedEdge : kTableEdge);
        dirt.setOutlineThickness(reserved ? kReservedThickness : kThinEdge);
        Renderer::queue(&dirt);
        if (table.dirty) Renderer::queue(&label);
    }
}

void FloorDecor::queue_table_labels() const {
    for (const sf::Text& label : table_labels_) Renderer::queue(&label);
}
