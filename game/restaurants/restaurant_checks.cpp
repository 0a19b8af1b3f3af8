// Whether a restaurant's level has what its plan and its arrivals need, before any service
// loads it: every place on the floor it must be on, reachable, and a table for every group.

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/restaurants/restaurant_read.h"

namespace {

constexpr int kWidestFloor = 32;
constexpr int kTallestFloor = 18;
// The smallest size serves the message only; the check compares the largest, since a table with
// seats for 4 also takes 2.
constexpr int kSmallestComplainers = 2;
constexpr int kLargestComplainers = 4;

// Both lists are indexed in step with the plan's homes, so the three must keep the same order and
// neither list may be shorter than the homes.
const char* const kHomeNames[] = {"the Host's home", "the Waiter's home", "the Runner's home",
                                  "the Bartender's home"};
const char* const kHomeKeys[] = {"host", "waiter", "runner", "bartender"};

std::string tile_text(sf::Vector2<int> cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// A table as the floor will build it: one per letter, numbered in letter order, served from the
// tile below the middle of its bottom edge.
struct TableBox {
    char letter = 'a';
    int number = 0;
    int seats = 0;
    sf::Vector2<int> low;
    sf::Vector2<int> high;
    // The halves are whole numbers, so an even width takes the tile left of the middle: a table
    // from (3, 2) to (6, 4) is served from (4, 5). The result can lie below the floor when the
    // table stands on the last row.
    sf::Vector2<int> spot() const { return {(low.x + high.x) / 2, high.y + 1}; }
};

// Grows one box per letter while scanning the grid. The map keeps its keys sorted, which gives the
// letter order that the numbering relies on.
std::vector<TableBox> tables_of(const ParsedLevel& grid, const RestaurantPlan& plan) {
    std::map<char, TableBox> boxes;
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const char c = grid.char_at({x, y});
            if (grid.tile_at({x, y}) != LevelSystem::TableCell) continue;
            auto [it, fresh] = boxes.try_emplace(c);
            TableBox& box = it->second;
            // The first cell of a letter sets both corners. Left at their default (0, 0), the
            // minimum below would stretch the box to the floor's top left corner.
            if (fresh) {
                box.letter = c;
                box.low = box.high = {x, y};
            }
            box.low = {std::min(box.low.x, x), std::min(box.low.y, y)};
            box.high = {std::max(box.high.x, x), std::max(box.high.y, y)};
        }
    }
    std::vector<TableBox> tables;
    for (auto& [letter, box] : boxes) {
        // Numbers follow the position among the letters in use, not the alphabet: with 'a', 'c'
        // and 'd' on the floor, 'd' is table 3.
        box.number = static_cast<int>(tables.size()) + 1;
        box.seats = plan.table_capacity(letter);
        tables.push_back(box);
    }
    return tables;
}

// Runs the checks in a fixed order and throws a Refusal at the first failure, so a layout that
// returns from run() has passed them all. It refers to the definition instead of copying it, so
// the definition must outlive the check.
class LayoutCheck {
public:
    LayoutCheck(const RestaurantDef& def, const std::string& json_file,
                const std::string& level_file)
        : def_(def), plan_(def.plan), grid_(def.level), json_(json_file), level_(level_file) {}

    // The order matters: the grammar check comes first because the later ones index the grid by
    // its width and rows, and check_places fills reached_, which check_table reads.
    void run() {
        check_grammar();
        const std::vector<TableBox> tables = tables_of(grid_, plan_);
        if (tables.empty()) refuse(level_ + ": holds no table (a letter from 'a' to 'h')");
        check_places();
        check_zones();
        for (const TableBox& table : tables) check_table(table);
        check_fits(tables);
    }

private:
    [[noreturn]] static void refuse(const std::string& message) { throw Refusal{message}; }
    // The cell's row must exist, as it is used as an index without a test; callers settle that
    // first. row_lines turns a grid row into its line in the file, and columns count from 1, so x
    // = 0 is shown as column 1.
    [[noreturn]] void refuse_at(sf::Vector2<int> cell, const std::string& what) const {
        const int line = grid_.row_lines[static_cast<std::size_t>(cell.y)];
        refuse(level_ + ": line " + std::to_string(line) + ", column " +
               std::to_string(cell.x + 1) + ": " + what);
    }

    void check_grammar() const {
        if (grid_.fault == ParsedLevel::Fault::NoCells) refuse(level_ + ": holds no cells");
        // A ragged row is refused before the size is compared, as the grid has one width only when
        // its rows are equally long.
        if (grid_.fault == ParsedLevel::Fault::RaggedRow) {
            refuse(level_ + ": line " + std::to_string(grid_.fault_line) + ": row " +
                   std::to_string(grid_.fault_row) + " has " + std::to_string(grid_.fault_cells) +
                   " cells where the rows above have " + std::to_string(grid_.width));
        }
        if (grid_.width > kWidestFloor || grid_.height > kTallestFloor) {
            refuse(level_ + ": the floor is " + size_text() + " cells, more than " +
                   std::to_string(kWidestFloor) + " x " + std::to_string(kTallestFloor));
        }
    }

    std::string size_text() const {
        return std::to_string(grid_.width) + " x " + std::to_string(grid_.height);
    }

    void inside(sf::Vector2<int> cell, const std::string& key) const {
        if (!grid_.inside(cell)) {
            refuse(json_ + ": \"" + key + "\" " + tile_text(cell) + " lies outside the floor (" +
                   size_text() + " cells)");
        }
    }

    // Walkable and joined to the door by a walk over floor, 4 neighbours a step.
    void reachable(sf::Vector2<int> cell, const std::string& key, const std::string& name) {
        // Comes first so that the refusals below, which look up the cell's line in the level file,
        // get a row that exists.
        inside(cell, key);
        if (!grid_.walkable(cell))
            refuse_at(cell, name + " " + tile_text(cell) + " is not walkable floor");
        if (!reached(cell))
            refuse_at(cell, name + " " + tile_text(cell) + " cannot be reached from the door");
    }

    void beside(sf::Vector2<int> cell, const std::string& key, const std::string& name,
                LevelSystem::Tile tile, const std::string& what) {
        reachable(cell, key, name);
        // One matching neighbour is enough, and diagonals do not count. For a spot at the floor's
        // edge a neighbour lies outside, so tile_at has to accept such cells.
        for (const sf::Vector2<int> step : {sf::Vector2<int>{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            if (grid_.tile_at(cell + step) == tile) return;
        }
        refuse_at(cell, name + " " + tile_text(cell) + " is not beside " + what);
    }

    void check_places() {
        inside(plan_.door, "places.door");
        if (grid_.tile_at(plan_.door) != LevelSystem::Door) {
            refuse_at(plan_.door, "the door " + tile_text(plan_.door) + " is not a 'D' cell");
        }
        // From here on reached() has an answer; the checks below and check_table depend on it.
        flood_from(plan_.door);
        const sf::Vector2<int> arrival = plan_.arrival_tile();
        // Tested apart from the podium and the other places because the plan derives this tile
        // from the door. The refusal therefore points at the door, the cell that the player can
        // move.
        if (!grid_.walkable(arrival) || !reached(arrival)) {
            refuse_at(plan_.door, "groups coming in at the door " + tile_text(plan_.door) +
                                      " appear on " + tile_text(arrival) +
                                      ", which is not floor joined to the door");
        }
        reachable(plan_.podium, "places.podium", "the podium");
        beside(plan_.bar_work, "places.bar_work", "the bar's work spot", LevelSystem::Bar,
               "the bar ('B')");
        beside(plan_.bar_pickup, "places.bar_pickup", "the bar's pick-up spot", LevelSystem::Bar,
               "the bar ('B')");
        beside(plan_.pass_pickup, "places.pass_pickup", "the pass's pick-up spot",
               LevelSystem::Pass, "the pass ('P')");
        beside(plan_.reset_drop, "places.reset_drop", "the reset drop", LevelSystem::Reset,
               "the reset station ('R')");
        reachable(plan_.manager_start, "places.manager_start", "the Manager's start");
        for (std::size_t i = 0; i < plan_.homes.size(); ++i) {
            reachable(plan_.homes[i], std::string("places.homes.") + kHomeKeys[i], kHomeNames[i]);
        }
        for (std::size_t i = 0; i < plan_.queue_spots.size(); ++i) {
            reachable(plan_.queue_spots[i], "places.queue_spots[" + std::to_string(i) + "]",
                      "the queue spot");
        }
    }

    void check_zones() const {
        for (std::size_t i = 0; i < plan_.zones.size(); ++i) {
            const sf::IntRect& r = plan_.zones[i].rect;
            // left + width is the first column past the zone, so reaching the floor's width
            // exactly is allowed: on a floor 32 wide, left 30 with width 2 fits and width 3 gives
            // 33 and is refused.
            if (r.left + r.width > grid_.width || r.top + r.height > grid_.height) {
                refuse(json_ + ": \"places.zones[" + std::to_string(i) + "].rect\" [" +
                       std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
                       std::to_string(r.width) + ", " + std::to_string(r.height) +
                       "] reaches outside the floor (" + size_text() + " cells)");
            }
        }
    }

    void check_table(const TableBox& table) {
        const std::string name =
            std::string("table '") + table.letter + "' (" + std::to_string(table.seats) + " seats)";
        const sf::Vector2<int> spot = table.spot();
        if (!grid_.walkable(spot)) {
            // When the table stands on the last row the spot has no line in the file, so the
            // message points at the table's bottom right corner instead.
            const sf::Vector2<int> shown = grid_.inside(spot) ? spot : table.high;
            refuse_at(shown, "the service spot " + tile_text(spot) + " below " + name +
                                 " is not walkable floor");
        }
        if (!reached(spot)) refuse(level_ + ": " + name + " cannot be reached from the door");
    }

    // A group the arrivals can send must find a table among those that ever open.
    void check_fits(const std::vector<TableBox>& tables) const {
        const ArrivalProfile& a = def_.arrivals;
        // The last entry holds for the later rushes, so it says which tables open in the long run;
        // the list must not be empty. With {6, 8} a table numbered 9 does not count, however many
        // seats it has.
        const int opened = a.open_tables.back();
        int most = 0;
        for (const TableBox& t : tables)
            if (t.number <= opened) most = std::max(most, t.seats);
        const std::string tail =
            ", but no table that opens seats more than " + std::to_string(most);
        // Goes from large to small, so the message names the largest group without a table. Sizes
        // start at 2, so a group of 6 has its share at index 4. A size with share 0 is never sent
        // as an ordinary group and needs no table.
        for (int size = ArrivalProfile::kLargestGroup; size >= ArrivalProfile::kSmallestGroup;
             --size) {
            const float share =
                a.group_sizes[static_cast<std::size_t>(size - ArrivalProfile::kSmallestGroup)];
            if (share > 0.f && size > most) {
                refuse(json_ + ": \"arrivals.group_sizes\" sends groups of " +
                       std::to_string(size) + tail);
            }
        }
        // Complainers are tested apart from the ordinary shares, since they can come in fours even
        // where the share for groups of 4 is 0.
        if (complainers_come(a) && kLargestComplainers > most) {
            refuse(json_ + ": \"arrivals\" sends complainers in groups of " +
                   std::to_string(kSmallestComplainers) + " to " +
                   std::to_string(kLargestComplainers) + tail);
        }
    }

    // The share rises with the rushes up to the peak, so it is largest from the later of the
    // peak and the first rush with complainers.
    static bool complainers_come(const ArrivalProfile& a) {
        const int rush = std::max(a.peak_rush, a.complainers_from_rush);
        // Capped at the peak, the steps come to peak_rush - 1 even when complainers start later.
        // The default profile gives 3 steps and 0.06 * 3 = 0.18, below the cap of 0.25, so
        // complainers come. A cap of 0 rules them out whatever the step.
        const float steps = static_cast<float>(std::min(rush, a.peak_rush) - 1);
        return std::min(a.most_share, a.complainer_share + a.complainer_step * steps) > 0.f;
    }

    // Breadth-first walk that marks the floor joined to `start`. The start is marked without
    // asking whether it is walkable, so the door counts as reached whatever kind of cell it is.
    void flood_from(sf::Vector2<int> start) {
        reached_.assign(grid_.chars.size(), false);
        std::deque<sf::Vector2<int>> open{start};
        reached_[index(start)] = true;
        while (!open.empty()) {
            const sf::Vector2<int> cell = open.front();
            open.pop_front();
            for (const sf::Vector2<int> step : {sf::Vector2<int>{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const sf::Vector2<int> next = cell + step;
                // walkable() is asked first and has to be false outside the floor, as nothing else
                // keeps index() from leaving the grid here.
                if (!grid_.walkable(next) || reached_[index(next)]) continue;
                // Marked when queued, not when taken out, so a cell with several reached
                // neighbours enters the queue once.
                reached_[index(next)] = true;
                open.push_back(next);
            }
        }
    }

    bool reached(sf::Vector2<int> cell) const {
        // The inside test has to come first: on a floor 32 wide, x = 32 in row 0 would otherwise
        // share index 32 with the first cell of row 1.
        return grid_.inside(cell) && reached_[index(cell)];
    }
    std::size_t index(sf::Vector2<int> cell) const {
        // Row by row, as in (3, 2) on a floor 32 wide: 3 + 2 * 32 = 67.
        return static_cast<std::size_t>(cell.x + cell.y * grid_.width);
    }

    const RestaurantDef& def_;
    const RestaurantPlan& plan_;
    const ParsedLevel& grid_;
    std::string json_;
    std::string level_;
    // One flag per grid cell, empty until flood_from sizes it, so reached() must not be asked
    // about a floor cell before then.
    std::vector<bool> reached_;
};

}  // namespace

void check_restaurant_layout(const RestaurantDef& def, const std::string& json_file,
                             const std::string& level_file) {
    LayoutCheck(def, json_file, level_file).run();
}
