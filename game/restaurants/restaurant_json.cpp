// restaurant.json: a restaurant's name, targets, places, seats and arrivals.

#include <cmath>
#include <string>

#include "game/restaurants/json_fields.h"
#include "game/restaurants/restaurant_read.h"

namespace {

using json::Json;

constexpr std::size_t kLongestName = 40;
constexpr std::size_t kLongestLine = 200;
constexpr int kLowestTarget = 1;
constexpr int kHighestTarget = 1000000000;
constexpr std::size_t kMostQueueSpots = 10;
constexpr std::size_t kMostZones = 16;
constexpr int kWidestRect = 99;
constexpr int kMostSeats = 12;
constexpr int kLatestRush = 100;
constexpr double kLongestInterval = 600;
constexpr double kFastestDrain = 10;
// An open_tables entry counts tables, and a plan has only the letters 'a' to 'h' for them, so it
// stops at 8.
constexpr int kMostTables = RestaurantPlan::kTableLetters;
constexpr std::size_t kMostOpenEntries = 100;
// The shares of group sizes are typed in decimals; this much off 1 is a slip of rounding.
constexpr double kShareSumSlack = 1e-4;

// In the order of RestaurantDef::targets: the position here is the index written there, and the
// rising check compares neighbours.
const char* const kTargetKeys[] = {"relaxed", "standard", "expert"};
// In the order of staff_role_index, which RestaurantPlan::home uses to look a role up. Swapping
// two keys would send those roles to each other's tile.
const char* const kHomeKeys[] = {"host", "waiter", "runner", "bartender"};

// Walks the parsed document section by section and writes straight into the definition. Each
// reader is handed the path of its value, such as "places.homes", so that a refusal can name the
// exact key. A refusal leaves the definition partly filled, so the caller must drop it, as
// load_restaurant does.
class RestaurantJson {
public:
    explicit RestaurantJson(const std::string& file) : fields_(file) {}

    void read(const Json& doc, RestaurantDef& def) const {
        fields_.only(doc, "", {"name", "line", "targets", "places", "seats", "arrivals"});
        def.name = fields_.text(fields_.need(doc, "", "name"), "name", kLongestName);
        def.line = fields_.text(fields_.need(doc, "", "line"), "line", kLongestLine);
        read_targets(fields_.need(doc, "", "targets"), def);
        read_places(fields_.need(doc, "", "places"), def.plan);
        // Seats and arrivals may be missing, and then the values already in `def` stay. That gives
        // Tavolune's only when `def` comes in freshly made, not when it is reused from another
        // restaurant.
        if (const Json* seats = doc.member("seats")) read_seats(*seats, def.plan);
        if (const Json* arrivals = doc.member("arrivals")) read_arrivals(*arrivals, def.arrivals);
    }

private:
    void read_targets(const Json& v, RestaurantDef& def) const {
        const Json& targets = fields_.object(v, "targets");
        fields_.only(targets, "targets", {"relaxed", "standard", "expert"});
        for (std::size_t i = 0; i < def.targets.size(); ++i) {
            const std::string path = std::string("targets.") + kTargetKeys[i];
            def.targets[i] = fields_.whole(fields_.need(targets, "targets", kTargetKeys[i]), path,
                                           kLowestTarget, kHighestTarget);
            // Each target must be strictly above the one before, which is already stored by now.
            // With relaxed at 3000, a standard of 3000 is refused as "got 3000, not above 3000",
            // while 3001 passes.
            if (i > 0 && def.targets[i] <= def.targets[i - 1]) {
                fields_.refuse(path, "must be above \"targets." + std::string(kTargetKeys[i - 1]) +
                                         "\" (got " + std::to_string(def.targets[i]) +
                                         ", not above " + std::to_string(def.targets[i - 1]) + ")");
            }
        }
    }

    sf::Vector2<int> place(const Json& places, const char* key) const {
        return fields_.tile(fields_.need(places, "places", key), std::string("places.") + key);
    }

    void read_places(const Json& v, RestaurantPlan& plan) const {
        const Json& places = fields_.object(v, "places");
        fields_.only(places, "places",
                     {"door", "podium", "bar_work", "bar_pickup", "pass_pickup", "reset_drop",
                      "manager_start", "homes", "queue_spots", "zones"});
        plan.door = place(places, "door");
        // Without a podium the door's tile takes its place, not the default {2, 3}, which belongs
        // to Tavolune's floor. The door must therefore be read first.
        plan.podium = places.member("podium") ? place(places, "podium") : plan.door;
        plan.bar_work = place(places, "bar_work");
        plan.bar_pickup = place(places, "bar_pickup");
        plan.pass_pickup = place(places, "pass_pickup");
        plan.reset_drop = place(places, "reset_drop");
        plan.manager_start = place(places, "manager_start");
        read_homes(fields_.need(places, "places", "homes"), plan);
        read_queue(fields_.need(places, "places", "queue_spots"), plan);
        // The plan starts with Tavolune's five zones. They are cleared even when the key is
        // missing, so a restaurant that names no zones has none, and read_zones can simply append.
        plan.zones.clear();
        if (const Json* zones = places.member("zones")) read_zones(*zones, plan);
    }

    void read_homes(const Json& v, RestaurantPlan& plan) const {
        const Json& homes = fields_.object(v, "places.homes");
        fields_.only(homes, "places.homes", {"host", "waiter", "runner", "bartender"});
        // All four homes are required, since a default home would be a tile on Tavolune's floor
        // and not on this one.
        for (std::size_t i = 0; i < plan.homes.size(); ++i) {
            plan.homes[i] = fields_.tile(fields_.need(homes, "places.homes", kHomeKeys[i]),
                                         std::string("places.homes.") + kHomeKeys[i]);
        }
    }

    void read_queue(const Json& v, RestaurantPlan& plan) const {
        const Json& spots = fields_.list(v, "places.queue_spots", 1, kMostQueueSpots);
        // Drops the ten default spots. Left in, they would stay ahead of the new ones in the
        // offering order and also count as duplicates below.
        plan.queue_spots.clear();
        for (std::size_t i = 0; i < spots.items.size(); ++i) {
            const std::string path = JsonFields::item_path("places.queue_spots", i);
            const sf::Vector2<int> spot = fields_.tile(spots.items[i], path);
            // Accepted spots are pushed one for one, so index j here is also the entry's index in
            // the file and the message can name it. With at most ten spots the plain search stays
            // short.
            for (std::size_t j = 0; j < plan.queue_spots.size(); ++j) {
                if (plan.queue_spots[j] == spot) {
                    fields_.refuse(path, "is the same tile as \"" +
                                             JsonFields::item_path("places.queue_spots", j) + "\"");
                }
            }
            plan.queue_spots.push_back(spot);
        }
    }

    void read_zones(const Json& v, RestaurantPlan& plan) const {
        const Json& zones = fields_.list(v, "places.zones", 0, kMostZones);
        for (std::size_t i = 0; i < zones.items.size(); ++i) {
            const std::string path = JsonFields::item_path("places.zones", i);
            const Json& zone = fields_.object(zones.items[i], path);
            fields_.only(zone, path, {"name", "rect", "colour"});
            Zone z;
            z.name = fields_.text(fields_.need(zone, path, "name"), path + ".name", kLongestName);
            z.rect = read_rect(fields_.need(zone, path, "rect"), path + ".rect");
            z.color = fields_.colour(fields_.need(zone, path, "colour"), path + ".colour");
            plan.zones.push_back(z);
        }
    }

    // [left, top, width, height] in tiles; the floor's own size is checked with the level.
    sf::IntRect read_rect(const Json& v, const std::string& path) const {
        // Exactly four items are asked for, which is what lets the loop below index the list and
        // fill `n` without checking lengths.
        const Json& rect = fields_.list(v, path, 4, 4);
        int n[4];
        for (std::size_t i = 0; i < 4; ++i) {
            const int least = i < 2 ? 0 : 1;  // a corner may sit at 0, a side is at least 1
            n[i] = fields_.whole(rect.items[i], JsonFields::item_path(path, i), least, kWidestRect);
        }
        return {n[0], n[1], n[2], n[3]};
    }

    void read_seats(const Json& v, RestaurantPlan& plan) const {
        const Json& seats = fields_.object(v, "seats");
        // This check must come before the loop, which turns the key's first character into an
        // index. Only the single letters 'a' to 'h' keep that index within 0 to 7.
        fields_.only(seats, "seats", {"a", "b", "c", "d", "e", "f", "g", "h"});
        // Only the letters given are overwritten. {"e": 8} writes 8 at index 4 in place of 6, and
        // the other seven tables keep their defaults.
        for (const auto& [letter, count] : seats.members) {
            plan.seats[static_cast<std::size_t>(letter[0] - 'a')] =
                fields_.whole(count, "seats." + letter, 1, kMostSeats);
        }
    }

    void read_arrivals(const Json& v, ArrivalProfile& a) const;
    void read_open_tables(const Json& v, ArrivalProfile& a) const;
    void read_group_sizes(const Json& v, ArrivalProfile& a) const;

    JsonFields fields_;
};

// Every key may be left out, and then keeps Tavolune's value.
void RestaurantJson::read_arrivals(const Json& v, ArrivalProfile& a) const {
    const Json& arrivals = fields_.object(v, "arrivals");
    fields_.only(arrivals, "arrivals",
                 {"peak_rush", "start_interval", "interval_step", "shortest_interval",
                  "patience_drain", "drain_step", "most_drain", "impatient_share", "impatient_step",
                  "complainers_from_rush", "complainer_share", "complainer_step", "most_share",
                  "burst_share", "burst_step", "most_burst", "open_tables", "group_sizes"});
    // The three helpers below leave `out` untouched when the key is missing, which is how a
    // default survives. They differ in the check: whole rush numbers from 1 to 100, a range with
    // both ends given, or a positive number with only an upper limit.
    const auto rush = [&](const char* key, int& out) {
        if (const Json* m = arrivals.member(key))
            out = fields_.whole(*m, std::string("arrivals.") + key, 1, kLatestRush);
    };
    const auto ranged = [&](const char* key, float& out, double lowest, double highest) {
        if (const Json* m = arrivals.member(key))
            out = static_cast<float>(
                fields_.number(*m, std::string("arrivals.") + key, lowest, highest));
    };
    const auto positive = [&](const char* key, float& out, double highest) {
        if (const Json* m = arrivals.member(key))
            out = static_cast<float>(fields_.positive(*m, std::string("arrivals.") + key, highest));
    };
    rush("peak_rush", a.peak_rush);
    positive("start_interval", a.start_interval, kLongestInterval);
    ranged("interval_step", a.interval_step, 0, kLongestInterval);
    positive("shortest_interval", a.shortest_interval, kLongestInterval);
    positive("patience_drain", a.patience_drain, kFastestDrain);
    ranged("drain_step", a.drain_step, 0, kFastestDrain);
    positive("most_drain", a.most_drain, kFastestDrain);
    // Each entry pairs a key with the address of its field in `a`, so writing through `out` fills
    // the profile. The first entry spells out the pair type because the list's element type is
    // deduced from it.
    for (const auto& [key, out] :
         {std::pair<const char*, float*>{"impatient_share", &a.impatient_share},
          {"impatient_step", &a.impatient_step},
          {"complainer_share", &a.complainer_share},
          {"complainer_step", &a.complainer_step},
          {"most_share", &a.most_share},
          {"burst_share", &a.burst_share},
          {"burst_step", &a.burst_step},
          {"most_burst", &a.most_burst}})
        ranged(key, *out, 0, 1);
    rush("complainers_from_rush", a.complainers_from_rush);
    if (const Json* m = arrivals.member("open_tables")) read_open_tables(*m, a);
    if (const Json* m = arrivals.member("group_sizes")) read_group_sizes(*m, a);
}

void RestaurantJson::read_open_tables(const Json& v, ArrivalProfile& a) const {
    const Json& list = fields_.list(v, "arrivals.open_tables", 1, kMostOpenEntries);
    // Cleared before reading, so the file's list replaces the default whole and the first entry
    // has nothing before it to be compared with.
    a.open_tables.clear();
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const std::string path = JsonFields::item_path("arrivals.open_tables", i);
        const int tables = fields_.whole(list.items[i], path, 1, kMostTables);
        // Equal neighbours pass and only a drop is refused: 4, 5, 5 is accepted, while 4, 5, 3
        // stops at the third entry with "got 3 after 5".
        if (!a.open_tables.empty() && tables < a.open_tables.back()) {
            fields_.refuse(path,
                           "must not be below the entry before it, as an open table is "
                           "never closed again (got " +
                               std::to_string(tables) + " after " +
                               std::to_string(a.open_tables.back()) + ")");
        }
        a.open_tables.push_back(tables);
    }
}

// Given, the shares replace Tavolune's whole: a size left out is never sent.
void RestaurantJson::read_group_sizes(const Json& v, ArrivalProfile& a) const {
    const Json& sizes = fields_.object(v, "arrivals.group_sizes");
    fields_.only(sizes, "arrivals.group_sizes", {"2", "3", "4", "5", "6"});
    // Summed as doubles, before the shares are narrowed to float, so the check below sees the
    // values as typed.
    double sum = 0;
    for (int size = ArrivalProfile::kSmallestGroup; size <= ArrivalProfile::kLargestGroup; ++size) {
        const std::string key = std::to_string(size);
        const Json* m = sizes.member(key);
        // A missing size is written as 0 and does not keep its default, otherwise the stored
        // shares could add up to more than the sum checked here.
        const double share = m ? fields_.number(*m, "arrivals.group_sizes." + key, 0, 1) : 0.0;
        a.group_sizes[static_cast<std::size_t>(size - ArrivalProfile::kSmallestGroup)] =
            static_cast<float>(share);
        sum += share;
    }
    // Three shares of 0.33333 add up to 0.99999 and pass; three of 0.333 give 0.999, which is off
    // by 0.001 and refused. An empty object sums to 0 and is refused too.
    if (std::fabs(sum - 1.0) > kShareSumSlack) {
        fields_.refuse("arrivals.group_sizes",
                       "must add up to 1 (got " + JsonFields::number_text(sum) + ")");
    }
}

}  // namespace

void read_restaurant_json(const std::string& text, const std::string& file, RestaurantDef& def) {
    Json doc;
    try {
        doc = json::parse_document(text);
    } catch (const json::ParseError& e) {
        // The parser's own error is turned into a Refusal, the only type load_restaurant catches
        // for its message.
        throw Refusal{JsonFields::parse_failure(text, file, e.message)};
    }
    // Valid JSON may also be a list or a bare value, so this is settled before the reader looks up
    // members by key.
    if (!doc.is(Json::Object)) throw Refusal{file + ": must hold one object {...}"};
    RestaurantJson(file).read(doc, def);
}
