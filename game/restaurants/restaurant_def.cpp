/*
 * Reduces a restaurant's definition to a 64-bit digest and keeps the home restaurant that callers
 * share. The digest feeds one StateDigest in a fixed order: texts and targets, then the level's
 * cells, the plan and the arrivals. FNV-1a depends on order, so moving a line here changes the
 * digest of restaurants that did not change themselves. The home restaurant goes through
 * load_restaurant like the others and is handed out as one shared, const object.
 */
#include "game/restaurants/restaurant_def.h"

#include "engine/state_digest.h"

namespace {

void digest_plan(const RestaurantPlan& plan, StateDigest& d) {
    for (const sf::Vector2<int>& place : {plan.door, plan.podium, plan.bar_work, plan.bar_pickup,
                                          plan.pass_pickup, plan.reset_drop, plan.manager_start})
        d.tile(place);
    for (const sf::Vector2<int>& home : plan.homes) d.tile(home);
    // The lists of free length put their count in first, so a value passing from the end of one
    // list into what follows cannot leave the same sequence behind. The homes and seats have a
    // fixed length and need none.
    d.count(plan.queue_spots.size());
    for (const sf::Vector2<int>& spot : plan.queue_spots) d.tile(spot);
    d.count(plan.zones.size());
    for (const Zone& zone : plan.zones) {
        d.text(zone.name);
        for (int v : {zone.rect.left, zone.rect.top, zone.rect.width, zone.rect.height}) d.i32(v);
        d.u32(zone.color.toInteger());
    }
    for (int seats : plan.seats) d.i32(seats);
}

void digest_arrivals(const ArrivalProfile& a, StateDigest& d) {
    d.i32(a.peak_rush);
    for (float v : {a.start_interval, a.interval_step, a.shortest_interval, a.patience_drain,
                    a.drain_step, a.most_drain, a.impatient_share, a.impatient_step})
        d.f32(v);
    d.i32(a.complainers_from_rush);
    for (float v : {a.complainer_share, a.complainer_step, a.most_share, a.burst_share,
                    a.burst_step, a.most_burst})
        d.f32(v);
    d.count(a.open_tables.size());
    for (int n : a.open_tables) d.i32(n);
    for (float share : a.group_sizes) d.f32(share);
}

}  // namespace

std::string RestaurantDef::level_path() const { return folder + "/level.txt"; }

std::uint64_t RestaurantDef::digest() const {
    StateDigest d;
    d.text(id);
    d.text(name);
    d.text(line);
    for (int target : targets) d.i32(target);
    // Width and height go in before the cells, so the same characters laid out as another shape
    // give a different sequence.
    d.i32(level.width);
    d.i32(level.height);
    for (char c : level.chars) d.byte(static_cast<std::uint8_t>(c));
    digest_plan(plan, d);
    digest_arrivals(arrivals, d);
    return d.value();
}

namespace {

std::shared_ptr<const RestaurantDef> load_home() {
    RestaurantLoad load = load_restaurant(
        std::string(kShippedRestaurantsRoot) + "/" + kHomeRestaurantId, kHomeRestaurantId, false);
    if (!load) throw load.message;
    return load.def;
}

}  // namespace

// Read once, whichever thread asks first: every service of a run without a named restaurant
// plays the same one. A failed read throws out of the initialisation, so a later call tries
// the folder again.
std::shared_ptr<const RestaurantDef> home_restaurant() {
    static const std::shared_ptr<const RestaurantDef> home = load_home();
    return home;
}
