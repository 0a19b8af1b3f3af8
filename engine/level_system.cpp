/*
 * Turns a text level into a grid of tile kinds, answers cell and position queries on it, and draws
 * its coloured squares. The state is static, so one level at a time is shared by every caller.
 * load_level has parse build a separate grid and puts it in force only when that grid has no
 * fault. Tiles and characters are kept as two parallel row-by-row arrays. Once a level is loaded,
 * a changed offset or colour rebuilds the squares and then their triangle batch, which is what
 * render draws.
 */
#include "engine/level_system.h"

#include "engine/log.h"

#include <SFML/Graphics/VertexArray.hpp>

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>

// Null until the first successful load; set_offset and set_color test it to tell whether there are
// squares to rebuild.
std::unique_ptr<LevelSystem::Tile[]> LevelSystem::_tiles;
std::vector<char> LevelSystem::_chars;
int LevelSystem::_width = 0;
int LevelSystem::_height = 0;
float LevelSystem::_tile_size = 60.f;
sf::Vector2<float> LevelSystem::_offset{0.f, 0.f};
std::map<LevelSystem::Tile, sf::Color> LevelSystem::_colors;
std::vector<std::unique_ptr<sf::RectangleShape>> LevelSystem::_sprites;
sf::VertexArray LevelSystem::_batch(sf::Triangles);
// Goes up by one per successful load, and stays put when only the offset or a colour changes.
std::uint32_t LevelSystem::_revision = 0;

namespace {

std::string cell_text(sf::Vector2<int> cell) {
    return "(" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")";
}

}  // namespace

LevelSystem::Tile LevelSystem::tile_of(char c) {
    switch (c) {
        case '#':
            return Wall;
        case 'D':
            return Door;
        case 'P':
            return Pass;
        case 'B':
            return Bar;
        case 'S':
            return Station;
        case 'R':
            return Reset;
        default:
            break;
    }
    // The eight letters share one kind, so which letter a cell held survives only in _chars.
    if (c >= 'a' && c <= 'h') return TableCell;
    return Floor;  // '.' and every character the grammar does not know
}

// Floor is also the fallback kind, so '.' has to be tested by itself: a space maps to Floor too,
// yet is not known.
bool LevelSystem::is_known_char(char c) { return c == '.' || tile_of(c) != Floor; }

// Stops at the first ragged row. For "##", "#" the first row sets the width to 2 and the second
// ends with one cell, giving fault_row 2 and fault_cells 1. The short row's cells are already in
// tiles and chars by then, while height counts complete rows only.
ParsedLevel LevelSystem::parse(const std::string& bytes) {
    ParsedLevel grid;
    int column = 0;
    int line = 1;
    const auto end_row = [&grid, &column, &line](bool terminated) {
        if (grid.width != 0 && column != grid.width) {
            grid.fault = ParsedLevel::Fault::RaggedRow;
            grid.fault_unterminated = !terminated;
            grid.fault_row = grid.height + 1;
            grid.fault_line = line;
            grid.fault_cells = column;
            return false;
        }
        grid.width = column;
        grid.row_lines.push_back(line);
        ++grid.height;
        column = 0;
        return true;
    };
    for (const char c : bytes) {
        // Dropped before it can count as a cell, so files with CRLF line ends give the same grid.
        if (c == '\r') continue;
        if (c == '\n') {
            // Blank lines are not rows.
            if (column > 0 && !end_row(true)) return grid;
            ++line;
            continue;
        }
        grid.tiles.push_back(tile_of(c));
        grid.chars.push_back(c);
        ++column;
    }
    // A last row without a line feed is a row too.
    if (column > 0 && !end_row(false)) return grid;
    if (grid.tiles.empty()) grid.fault = ParsedLevel::Fault::NoCells;
    return grid;
}

void LevelSystem::load_level(const std::string& path, float tile_size) {
    _tile_size = tile_size;
    // Binary mode hands parse the line-end bytes unchanged.
    std::ifstream file(path, std::ios::binary);
    // The failures here are thrown as std::string, so a handler for std::exception does not catch
    // them.
    if (!file) throw "Couldn't open level file: " + path;
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ParsedLevel grid = parse(bytes);
    // Said for every cell read up to a fault, as the file is read.
    for (const char c : grid.chars) {
        if (!is_known_char(c)) Log::warn(std::string("Unknown tile '") + c + "' treated as floor");
    }
    // An unterminated last row of the wrong length reads as a file cut short.
    if (grid.fault == ParsedLevel::Fault::RaggedRow && !grid.fault_unterminated) {
        throw "Ragged row " + std::to_string(grid.fault_row) + " in " + path;
    }
    if (!grid.ok()) throw "Can't parse level file: " + path;

    // The old tiles, characters and dimensions are untouched up to here, so a rejected file leaves
    // them matching each other.
    _tiles = std::make_unique<Tile[]>(grid.tiles.size());
    std::copy(grid.tiles.begin(), grid.tiles.end(), _tiles.get());
    _chars = std::move(grid.chars);
    _width = grid.width;
    _height = grid.height;
    ++_revision;
    Log::info("Level " + path + " Loaded. " + std::to_string(_width) + "x" +
              std::to_string(_height));
    build_sprites();
}

void LevelSystem::set_offset(const sf::Vector2<float>& offset) {
    _offset = offset;
    // Each square stores its final position with the offset added in, so moving the level means
    // building them again.
    if (_tiles) build_sprites();
}

// The squares always show the tiles and colours in force, so a colour set again unchanged (each
// service sets every colour before loading its level) leaves nothing to rebuild.
void LevelSystem::set_color(Tile tile, sf::Color color) {
    const auto it = _colors.find(tile);
    if (it != _colors.end() && it->second == color) return;
    _colors[tile] = color;
    if (_tiles) build_sprites();
}

sf::Color LevelSystem::get_color(Tile tile) {
    // A kind nobody coloured is stored as transparent (sf::Color() would be opaque black), so
    // the floor under it shows through.
    return _colors.emplace(tile, sf::Color::Transparent).first->second;
}

LevelSystem::Tile LevelSystem::get_tile(sf::Vector2<int> cell) {
    if (!is_inside(cell)) throw "Tile out of range: " + cell_text(cell);
    // Row by row: in a level 10 cells wide, cell (3,2) is at index 23.
    return _tiles[cell.x + cell.y * _width];
}

LevelSystem::Tile LevelSystem::get_tile_at(sf::Vector2<float> position) {
    const sf::Vector2<float> local = position - _offset;
    // Refuses positions left of or above the level before they become a cell; the far edges are
    // left to get_tile's range check.
    if (local.x < 0.f || local.y < 0.f) throw std::string("Tile out of range ");
    return get_tile(get_grid_position(position));
}

char LevelSystem::get_char(sf::Vector2<int> cell) {
    // Outside the level reads as a wall character, where get_tile throws instead.
    if (!is_inside(cell)) return '#';
    return _chars[cell.x + cell.y * _width];
}

bool LevelSystem::is_inside(sf::Vector2<float> position) {
    return is_inside(get_grid_position(position));
}

sf::Vector2<float> LevelSystem::get_tile_position(sf::Vector2<int> cell) {
    return sf::Vector2<float>(cell.x * _tile_size, cell.y * _tile_size) + _offset;
}

sf::Vector2<float> LevelSystem::get_tile_centre(sf::Vector2<int> cell) {
    return get_tile_position(cell) + sf::Vector2<float>(_tile_size / 2.f, _tile_size / 2.f);
}

// Cells come back top row first, left to right. Before a load both dimensions are 0, so the null
// _tiles is never read.
std::vector<sf::Vector2<int>> LevelSystem::find_tiles(Tile tile) {
    std::vector<sf::Vector2<int>> found;
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            if (_tiles[x + y * _width] == tile) found.emplace_back(x, y);
        }
    }
    return found;
}

std::vector<sf::Vector2<int>> LevelSystem::find_chars(char c) {
    std::vector<sf::Vector2<int>> found;
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            if (_chars[x + y * _width] == c) found.emplace_back(x, y);
        }
    }
    return found;
}

void LevelSystem::build_sprites() {
    _sprites.clear();
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const sf::Color color = get_color(_tiles[x + y * _width]);
            // Only full transparency is skipped; a partly transparent colour still gets its
            // square.
            if (color.a == 0) continue;
            auto shape = std::make_unique<sf::RectangleShape>(sf::Vector2f(_tile_size, _tile_size));
            shape->setPosition(get_tile_position({x, y}));
            shape->setFillColor(color);
            _sprites.push_back(std::move(shape));
        }
    }
    batch_sprites();
}

// Every tile is a plain filled square, so the whole floor goes out in one draw call with the
// same two triangles per square that a rectangle shape would draw.
void LevelSystem::batch_sprites() {
    _batch.clear();
    for (const auto& sprite : _sprites) {
        const sf::Vector2f p = sprite->getPosition();
        const sf::Vector2f s = sprite->getSize();
        const sf::Color c = sprite->getFillColor();
        const sf::Vector2f corners[4] = {p, {p.x + s.x, p.y}, p + s, {p.x, p.y + s.y}};
        // Corners run clockwise from the top left, and both triangles share the diagonal from
        // corner 0 to corner 2. Each square adds six vertices.
        for (int i : {0, 1, 2, 0, 2, 3}) _batch.append(sf::Vertex(corners[i], c));
    }
}

void LevelSystem::render(sf::RenderWindow& window) {
    if (_batch.getVertexCount() > 0) window.draw(_batch);
}
