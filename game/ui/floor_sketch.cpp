/*
 * Turns a level's rows of cell characters into one array of coloured squares for a box.
 * cell_colour decides which characters are drawn and in what colour, sketch_cell_size picks the
 * square's side from the longest row and the row count, and floor_sketch centres the grid and
 * appends four vertices a cell.
 */
#include "game/ui/floor_sketch.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The service's own tile colours, with a floor a shade lighter than the walls around it.
const sf::Color kWall(38, 32, 28);
const sf::Color kFloor(112, 94, 78);
const sf::Color kDoor(214, 178, 94);
const sf::Color kPass(170, 120, 60);
const sf::Color kBar(30, 60, 72);
const sf::Color kStation(205, 205, 205);
const sf::Color kReset(70, 130, 170);
const sf::Color kTable(150, 100, 58);

bool cell_colour(char c, sf::Color& out) {
    switch (c) {
        case '#':
            out = kWall;
            return true;
        case '.':
            out = kFloor;
            return true;
        case 'D':
            out = kDoor;
            return true;
        case 'P':
            out = kPass;
            return true;
        case 'B':
            out = kBar;
            return true;
        case 'S':
            out = kStation;
            return true;
        case 'R':
            out = kReset;
            return true;
        default:
            break;
    }
    // Tables are the letters a to h; any other unlisted character returns false with `out`
    // untouched and leaves a gap in the sketch.
    if (c >= 'a' && c <= 'h') {
        out = kTable;
        return true;
    }
    return false;
}

std::size_t widest(const std::vector<std::string>& rows) {
    std::size_t w = 0;
    for (const std::string& row : rows) w = std::max(w, row.size());
    return w;
}

}  // namespace

float sketch_cell_size(const std::vector<std::string>& rows, const sf::FloatRect& box) {
    const std::size_t columns = widest(rows);
    if (columns == 0 || rows.empty()) return 0.f;
    const float by_width = box.width / static_cast<float>(columns);
    const float by_height = box.height / static_cast<float>(rows.size());
    // Rounded down to whole pixels: 20 columns by 12 rows in a 300 by 150 box give 15 and 12.5, so
    // 12. The minimum of 1 keeps a very large plan visible, though it may then spill out of the
    // box.
    return std::max(1.f, std::floor(std::min(by_width, by_height)));
}

sf::VertexArray floor_sketch(const std::vector<std::string>& rows, const sf::FloatRect& box) {
    sf::VertexArray quads(sf::Quads);
    const float cell = sketch_cell_size(rows, box);
    if (cell <= 0.f) return quads;
    // Centred on the widest row, and shorter rows start at the same left edge. A grid 240 wide in
    // a box of 300 gets 30 on each side.
    const float left = std::round(box.left + (box.width - cell * widest(rows)) / 2.f);
    const float top = std::round(box.top + (box.height - cell * rows.size()) / 2.f);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            sf::Color colour;
            if (!cell_colour(rows[y][x], colour)) continue;
            const float px = left + cell * static_cast<float>(x);
            const float py = top + cell * static_cast<float>(y);
            quads.append({{px, py}, colour});
            quads.append({{px + cell, py}, colour});
            quads.append({{px + cell, py + cell}, colour});
            quads.append({{px, py + cell}, colour});
        }
    }
    return quads;
}
