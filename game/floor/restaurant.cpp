/*
 * Turns the letters of the loaded level into tables and answers which of them a group can have.
 * build() gathers one box per letter while scanning the grid, then numbers the boxes into the list
 * that the queries and the digest read. The board's SEAT claim reserves the table
 * find_free_table_for() returns, which takes it out of later answers.
 */
#include "game/floor/restaurant.h"

#include <algorithm>
#include <map>

#include "engine/level_system.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/task_board.h"

sf::Vector2<float> Table::centre() const {
    const float tile = LevelSystem::get_tile_size();
    // The max cell is inclusive, so its far edge lies at max + 1: cells 2 to 3 with 32 pixel tiles
    // give 32 * 6 / 2 = 96.
    return {tile * (min_x + max_x + 1) / 2.f, tile * (min_y + max_y + 1) / 2.f};
}

sf::FloatRect Table::bounds() const {
    const float tile = LevelSystem::get_tile_size();
    return {min_x * tile, min_y * tile, (max_x - min_x + 1) * tile, (max_y - min_y + 1) * tile};
}

bool Table::is_free_for(int guests) const {
    // A reserved table is still empty while its group is led there, so occupant alone would let a
    // second group have it.
    return open && !dirty && occupant == nullptr && reserved_for == nullptr && capacity >= guests;
}

namespace {

// Grows a table's box to cover one more of its cells.
void widen(Table& table, int x, int y) {
    table.min_x = std::min(table.min_x, x);
    table.min_y = std::min(table.min_y, y);
    table.max_x = std::max(table.max_x, x);
    table.max_y = std::max(table.max_y, y);
}

}  // namespace

void Restaurant::build() {
    tables.clear();
    // One box per letter, however its cells are scattered: a letter is always one table.
    std::map<char, Table> boxes;
    for (int y = 0; y < LevelSystem::get_height(); ++y) {
        for (int x = 0; x < LevelSystem::get_width(); ++x) {
            const char c = LevelSystem::get_char({x, y});
            if (c < 'a' || c > 'h') continue;
            auto found = boxes.find(c);
            if (found == boxes.end()) {
                Table table;
                table.letter = c;
                // Both corners start on the first cell; a minimum left at its default 0 would
                // stretch the box to the level's top left.
                table.min_x = table.max_x = x;
                table.min_y = table.max_y = y;
                boxes.emplace(c, table);
            } else {
                widen(found->second, x, y);
            }
        }
    }
    // The map walks its letters in ascending order, so a level with only 'b' and 'd' numbers them
    // 1 and 2.
    for (auto& [letter, table] : boxes) {
        table.number = static_cast<int>(tables.size()) + 1;
        table.capacity = plan.table_capacity(letter);
        // Integer division rounds down: columns 3 to 6 put the spot in column 4.
        table.spot = {(table.min_x + table.max_x) / 2, table.max_y + 1};
        tables.push_back(table);
    }
}

bool Restaurant::has_free_table_for(int guests) const {
    for (const Table& table : tables) {
        if (table.is_free_for(guests)) return true;
    }
    return false;
}

Table* Restaurant::find_free_table_for(int guests) {
    Table* best = nullptr;
    // Strictly smaller only, so among equal capacities the lowest number (first listed) stays.
    for (Table& table : tables) {
        if (table.is_free_for(guests) && (best == nullptr || table.capacity < best->capacity)) {
            best = &table;
        }
    }
    return best;
}

void Restaurant::digest(StateDigest& d) const {
    d.count(tables.size());
    for (const Table& t : tables) {
        d.i32(t.number);
        d.flag(t.open);
        d.flag(t.dirty);
        // Pointers go in as ids, -1 for none, because addresses can differ between runs of the
        // same service.
        d.i32(digest_id(t.occupant));
        d.i32(digest_id(t.reserved_for));
    }
}
