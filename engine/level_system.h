#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Vector2.hpp>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sf {
class RenderWindow;
}

struct ParsedLevel;

// The floor as a rectangular grid of tiles read from a text file, one character a cell and one
// line a row. There is one level at a time, so this is a set of static operations.
class LevelSystem {
public:
    // Unscoped so callers may write either LevelSystem::Wall or LevelSystem::Tile::Wall.
    enum Tile : std::uint32_t {
        Floor = 0,
        Wall = 1,
        Door = 2,
        Pass = 3,
        Bar = 4,
        Station = 5,
        Reset = 6,
        TableCell = 7,
    };

    // Throws a std::string on failure and then keeps the previous grid.
    static void load_level(const std::string& path, float tile_size);
    // The grammar alone: reads the bytes of a level file into a grid, or says why it cannot,
    // touching no state, so a level can be checked without being loaded.
    static ParsedLevel parse(const std::string& bytes);
    static Tile tile_of(char c);
    static bool is_known_char(char c);

    static int get_width() { return _width; }
    static int get_height() { return _height; }
    static float get_tile_size() { return _tile_size; }
    static sf::Vector2<float> get_offset() { return _offset; }
    // Goes up by one on every successful load, so caches built over a grid can tell it changed.
    static std::uint32_t get_revision() { return _revision; }

    static void set_offset(const sf::Vector2<float>& offset);
    static void set_color(Tile tile, sf::Color color);
    static sf::Color get_color(Tile tile);

    static Tile get_tile(sf::Vector2<int> cell);
    static Tile get_tile_at(sf::Vector2<float> position);
    static char get_char(sf::Vector2<int> cell);
    // Inline: path searches ask these for every neighbour of every cell they visit.
    static bool is_walkable(sf::Vector2<int> cell) {
        if (!is_inside(cell)) return false;
        const Tile t = _tiles[cell.x + cell.y * _width];
        return t == Floor || t == Door;
    }
    static bool is_inside(sf::Vector2<int> cell) {
        return cell.x >= 0 && cell.x < _width && cell.y >= 0 && cell.y < _height;
    }
    static bool is_inside(sf::Vector2<float> position);

    static sf::Vector2<float> get_tile_position(sf::Vector2<int> cell);
    static sf::Vector2<float> get_tile_centre(sf::Vector2<int> cell);
    // Inline: every worker and group asks for its cell several times a frame.
    static sf::Vector2<int> get_grid_position(sf::Vector2<float> position) {
        return {floor_to_int((position.x - _offset.x) / _tile_size),
                floor_to_int((position.y - _offset.y) / _tile_size)};
    }

    static std::vector<sf::Vector2<int>> find_tiles(Tile tile);
    static std::vector<sf::Vector2<int>> find_chars(char c);

    static void build_sprites();
    static void render(sf::RenderWindow& window);
    static std::size_t sprite_count() { return _sprites.size(); }

private:
    static void batch_sprites();
    // floor() of a float as an int, saturated, so NaN or huge positions land outside any grid
    // instead of overflowing the conversion.
    static int floor_to_int(float v) {
        constexpr float kLimit = 1.0e9f;
        if (!(v > -kLimit)) return -static_cast<int>(kLimit);
        if (v > kLimit) return static_cast<int>(kLimit);
        return static_cast<int>(std::floor(v));
    }

    static std::unique_ptr<Tile[]> _tiles;
    static std::vector<char> _chars;
    static int _width;
    static int _height;
    static float _tile_size;
    static sf::Vector2<float> _offset;
    static std::map<Tile, sf::Color> _colors;
    static std::vector<std::unique_ptr<sf::RectangleShape>> _sprites;
    static sf::VertexArray _batch;
    static std::uint32_t _revision;
};

// A level file read by the grammar: the cells row-major, or the first fault found.
struct ParsedLevel {
    enum class Fault { None, NoCells, RaggedRow };

    std::vector<LevelSystem::Tile> tiles;
    std::vector<char> chars;
    int width = 0;
    int height = 0;
    // The file's line (1-based) of each row: blank lines are no rows but still count as lines.
    std::vector<int> row_lines;
    Fault fault = Fault::None;
    // For a ragged row: its number among the rows (1-based), its file line and its length.
    int fault_row = 0;
    int fault_line = 0;
    int fault_cells = 0;
    // The ragged row was the last and no line feed ended it.
    bool fault_unterminated = false;

    bool ok() const { return fault == Fault::None; }
    char char_at(sf::Vector2<int> cell) const {
        return inside(cell) ? chars[static_cast<std::size_t>(cell.x + cell.y * width)] : '#';
    }
    LevelSystem::Tile tile_at(sf::Vector2<int> cell) const {
        return inside(cell) ? tiles[static_cast<std::size_t>(cell.x + cell.y * width)]
                            : LevelSystem::Wall;
    }
    // As LevelSystem::is_walkable: floor (unknown characters included) and the door.
    bool walkable(sf::Vector2<int> cell) const {
        const LevelSystem::Tile t = tile_at(cell);
        return inside(cell) && (t == LevelSystem::Floor || t == LevelSystem::Door);
    }
    bool inside(sf::Vector2<int> cell) const {
        return cell.x >= 0 && cell.x < width && cell.y >= 0 && cell.y < height;
    }
};
