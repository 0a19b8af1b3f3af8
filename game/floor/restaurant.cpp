#include "game/floor/restaurant.h"

#include <algorithm>
#include <map>

#include "engine/level_system.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/task_board.h"

const sf::Vector2<int> Layout::door{1, 8};
const sf::Vector2<int> Layout::podium{2, 3};
const sf::Vector2<int> Layout::bar_work{26, 4};
const sf::Vector2<int> Layout::bar_pickup{26, 6};
const sf::Vector2<int> Layout::pass_pickup{24, 15};
const sf::Vector2<int> Layout::reset_drop{28, 15};
const sf::Vector2<int> Layout::manager_start{15, 11};

sf::Vector2<int> Layout::home(Role role) {
    switch (role) {
        case Role::Host:
            return {4, 3};
        case Role::Waiter:
            return {15, 6};
        case Role::Runner:
            return {24, 12};
        case Role::Bartender:
            return {26, 3};
        default:
            return manager_start;
    }
}

const std::vector<sf::Vector2<int>>& Layout::queue_spots() {
    static const std::vector<sf::Vector2<int>> spots{{3, 5},  {3, 7}, {3, 9},  {3, 11}, {3, 13},
                                                     {3, 15}, {5, 6}, {5, 10}, {5, 14}, {1, 12}};
    return spots;
}

const std::vector<Zone>& Layout::zones() {
    static const std::vector<Zone> list{
        {"ENTRANCE", {1, 1, 5, 16}, sf::Color(90, 70, 54, 255)},
        {"DINING ROOM", {6, 1, 16, 16}, sf::Color(122, 95, 69, 255)},
        {"BAR", {22, 1, 9, 8}, sf::Color(74, 101, 114, 255)},
        {"PASS", {22, 9, 5, 8}, sf::Color(141, 144, 147, 255)},
        {"RESET", {27, 9, 4, 8}, sf::Color(134, 169, 194, 255)},
    };
    return list;
}

int Layout::table_capacity(char letter) {
    switch (letter) {
        case 'b':
        case 'c':
        case 'f':
            return 4;
        case 'e':
            return 6;
        default:
            return 2;  // 'a', 'd', 'g', 'h' and anything unexpected
    }
}

sf::Vector2<float> Table::centre() const {
    const float tile = LevelSystem::get_tile_size();
    return {tile * (min_x + max_x + 1) / 2.f, tile * (min_y + max_y + 1) / 2.f};
}

sf::FloatRect Table::bounds() const {
    const float tile = LevelSystem::get_tile_size();
    return {min_x * tile, min_y * tile, (max_x - min_x + 1) * tile, (max_y - min_y + 1) * tile};
}

bool Table::is_free_for(int guests) const {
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
                table.min_x = table.max_x = x;
                table.min_y = table.max_y = y;
                boxes.emplace(c, table);
            } else {
                widen(found->second, x, y);
            }
        }
    }
    for (auto& [letter, table] : boxes) {
        table.number = static_cast<int>(tables.size()) + 1;
        table.capacity = Layout::table_capacity(letter);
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
        d.i32(digest_id(t.occupant));
        d.i32(digest_id(t.reserved_for));
    }
}
