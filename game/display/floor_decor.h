#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <string>
#include <vector>

namespace sf {
class RenderTarget;
}

class Restaurant;

// A table's number and its seats, as the floor shows them: "3: 4 seats".
std::string table_label_text(int number, int seats);

// The pictures of the floor: the zones and tiles as one batch, the zones' names, a label on every
// table, and each table's state (closed, dirty, reserved) drawn over it. Built once from the level
// and the restaurant, which it then only reads.
class FloorDecor {
public:
    FloorDecor(const sf::Font& font, const Restaurant& restaurant);

    // The floor itself, drawn at once under everything queued this frame.
    void draw_floor(sf::RenderTarget& target) const;
    void queue_zone_names() const;
    // Closed, dirty and reserved tables, from their state this frame.
    void queue_table_states();
    void queue_table_labels() const;

private:
    void build_floor_batch();
    void build_zone_names(const sf::Font& font);
    void build_table_pictures(const sf::Font& font);

    const Restaurant& restaurant_;
    sf::VertexArray floor_batch_;
    bool floor_opaque_ = true;
    std::vector<sf::Text> zone_labels_;
    std::vector<sf::Text> table_labels_;
    // One stain rectangle and one "dirty" word per table, in table order.
    std::vector<sf::RectangleShape> table_dirt_;
    std::vector<sf::Text> dirty_labels_;
};
