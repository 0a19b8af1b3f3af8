#include "game/service/reach_sensors.h"

#include "engine/physics_cmp.h"
#include "game/floor/restaurant.h"

#include <cstdlib>

namespace {

// The service's tile size, with the grid at the world origin (the level body sits there).
constexpr float kCell = 60.f;
// Sensors stop just short of the cells they cover, so a probe standing exactly on the border of
// the ring is not counted as in reach of two neighbouring areas at once.
constexpr float kInset = 2.f;
// A work tile is in reach from itself and its eight neighbours: three cells square.
constexpr int kTileSpan = 3;
constexpr std::uint64_t kSensorCategory = 8;
constexpr std::uint64_t kProbeCategory = 16;

// The sensors are made in the order of the tables, so the entry's own place is tried first.
const Table* table_numbered(const Restaurant& restaurant, int number, std::size_t hint) {
    if (hint < restaurant.tables.size() && restaurant.tables[hint].number == number)
        return &restaurant.tables[hint];
    for (const Table& t : restaurant.tables) {
        if (t.number == number) return &t;
    }
    return nullptr;
}

}  // namespace

void ReachSensors::build(const Restaurant& restaurant, PhysicsComponent& body) {
    clear();
    const CollisionFilter filter = Physics::make_filter(kSensorCategory, kProbeCategory);
    for (const Table& t : restaurant.tables) {
        entries.push_back(Entry{true, t.number, {0, 0}});
        // The table's cells plus a ring of one cell all round.
        const sf::Vector2f full{(t.max_x - t.min_x + 3) * kCell, (t.max_y - t.min_y + 3) * kCell};
        const sf::Vector2f centre{(t.min_x - 1) * kCell + full.x / 2.f,
                                  (t.min_y - 1) * kCell + full.y / 2.f};
        body.add_sensor_box(full - sf::Vector2f{kInset, kInset}, centre, filter, entries.size());
    }
    const float side = kTileSpan * kCell - kInset;
    for (const sf::Vector2<int> tile : {restaurant.plan.bar_work, restaurant.plan.bar_pickup,
                                        restaurant.plan.pass_pickup, restaurant.plan.reset_drop}) {
        entries.push_back(Entry{false, 0, tile});
        const sf::Vector2f centre{(tile.x + 0.5f) * kCell, (tile.y + 0.5f) * kCell};
        body.add_sensor_box({side, side}, centre, filter, entries.size());
    }
}

void ReachSensors::clear() {
    last_ = LastCheck{};
    entries.clear();
    touching.clear();
    probe = ShapeId{};
    checks = 0;
    mismatches = 0;
    events = 0;
}

void ReachSensors::on_step() {
    if (!Physics::is_initialised() || probe.is_null()) return;
    for (const SensorEvent& e : Physics::sensor_begin_events()) {
        if (e.visitor != probe) continue;
        ++events;
        const std::uintptr_t data = Physics::get_user_data(e.sensor);
        if (data != 0) touching.insert(data - 1);
    }
    for (const SensorEvent& e : Physics::sensor_end_events()) {
        if (e.visitor != probe) continue;
        ++events;
        const std::uintptr_t data = Physics::get_user_data(e.sensor);
        if (data != 0) touching.erase(data - 1);
    }
}

bool ReachSensors::table_in_reach(int number) const {
    for (const std::uint64_t i : touching) {
        if (i < entries.size() && entries[i].is_table && entries[i].table_number == number) {
            return true;
        }
    }
    return false;
}

bool ReachSensors::tile_in_reach(sf::Vector2<int> tile, bool& known) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].is_table || entries[i].tile != tile) continue;
        known = true;
        return touching.count(i) > 0;
    }
    known = false;
    return false;
}

// Asked every frame, mostly with the Manager on the same tile and the same sensors touched as
// the frame before: then the answer is the one already found. The tables do not move during a
// service, and the restaurant is rebuilt only with new sensors.
void ReachSensors::check_against_grid(sf::Vector2<int> probe_tile, const Restaurant& restaurant) {
    ++checks;
    if (!last_.valid || last_.probe_tile != probe_tile || last_.restaurant != &restaurant ||
        last_.entries != entries.size() || last_.touching != touching) {
        last_.mismatch = grid_disagrees(probe_tile, restaurant);
        last_.probe_tile = probe_tile;
        last_.restaurant = &restaurant;
        last_.entries = entries.size();
        last_.touching = touching;
        last_.valid = true;
    }
    if (last_.mismatch) ++mismatches;  // one per call, however many sensors disagree
}

bool ReachSensors::grid_disagrees(sf::Vector2<int> probe_tile, const Restaurant& restaurant) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool by_grid = grid_in_reach(entries[i], i, probe_tile, restaurant);
        if (by_grid != (touching.count(i) > 0)) return true;
    }
    return false;
}

bool ReachSensors::grid_in_reach(const Entry& entry, std::size_t index, sf::Vector2<int> probe_tile,
                                 const Restaurant& restaurant) const {
    if (!entry.is_table) {
        return std::abs(entry.tile.x - probe_tile.x) < 2 &&
               std::abs(entry.tile.y - probe_tile.y) < 2;
    }
    const Table* t = table_numbered(restaurant, entry.table_number, index);
    return t && probe_tile.x >= t->min_x - 1 && probe_tile.x <= t->max_x + 1 &&
           probe_tile.y >= t->min_y - 1 && probe_tile.y <= t->max_y + 1;
}
