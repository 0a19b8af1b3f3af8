#include "game/service/endless_director.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <cmath>

#include "game/service/service.h"

namespace {

// A burst arrival follows within 2 to 4 seconds; otherwise the gap is 75% to 125% of the mean.
constexpr float kBurstGap = 2.f;
constexpr float kBurstSpread = 2.f;
constexpr float kGapLow = 0.75f;
constexpr float kGapSpread = 0.5f;

constexpr int kComplainerBase = 2;
constexpr float kComplainerSizes = 3.f;

const sf::Vector2f kRushPosition(960.f, 150.f);
const sf::Color kRushColour(255, 204, 128);
constexpr float kRushFlashSeconds = 3.f;
constexpr unsigned kRushFlashSize = 30;

constexpr int kLoseBelowScore = 0;

// The patience drain of a rush goes to new groups rounded to two decimals.
constexpr float kDrainHundredths = 100.f;
constexpr float kHalf = 0.5f;

}  // namespace

EndlessDirector::EndlessDirector(Service& service)
    : service(service), floor(service), profile_(service.restaurant_def().arrivals) {
    // Each threshold adds one share to the sum before it, in floats, so Tavolune's shares give
    // exactly the 0.4, 0.6, 0.85 and 0.93 its arrivals have always been drawn against.
    float below = 0.f;
    for (std::size_t i = 0; i < size_below_.size(); ++i) {
        below += profile_.group_sizes[i];
        size_below_[i] = below;
    }
    // A draw above a sum that rounding left short of 1 goes to the largest size the restaurant
    // sends, never to one it has no table for.
    for (int size = ArrivalProfile::kSmallestGroup; size <= ArrivalProfile::kLargestGroup; ++size)
        if (profile_.group_sizes[static_cast<std::size_t>(size - ArrivalProfile::kSmallestGroup)] >
            0.f)
            largest_size_ = size;
    for (Table& table : floor.restaurant.tables) table.open = false;
    set_rush(1);
}

void EndlessDirector::set_rush(int r) {
    const ArrivalProfile& p = profile_;
    rush = r;
    const float a = static_cast<float>(std::min(r, p.peak_rush) - 1);
    base_interval = std::max(p.shortest_interval, p.start_interval - p.interval_step * a);
    patience_drain = std::min(
        p.most_drain, std::floor((p.patience_drain + p.drain_step * a) * kDrainHundredths + kHalf) /
                          kDrainHundredths);
    impatient_chance = std::min(p.most_share, p.impatient_share + p.impatient_step * a);
    complainer_chance = r >= p.complainers_from_rush
                            ? std::min(p.most_share, p.complainer_share + p.complainer_step * a)
                            : 0.f;
    burst_chance = std::min(p.most_burst, p.burst_share + p.burst_step * a);
    const std::size_t entry = std::min(static_cast<std::size_t>(r - 1), p.open_tables.size() - 1);
    open_table_limit = p.open_tables[entry];
    // Tables opened by an earlier rush stay open.
    for (Table& table : floor.restaurant.tables) {
        if (table.number <= open_table_limit) table.open = true;
    }
}

int EndlessDirector::ordinary_size(float u) const {
    for (std::size_t i = 0; i < size_below_.size(); ++i) {
        if (u < size_below_[i]) return ArrivalProfile::kSmallestGroup + static_cast<int>(i);
    }
    return largest_size_;
}

// An impatient guest needs one draw; every other group two.
EndlessDirector::GroupPick EndlessDirector::pick_group() {
    const float u1 = service.random();
    if (impatient_chance > u1) return {1, GuestType::Impatient};
    const float u2 = service.random();
    if (u1 < impatient_chance + complainer_chance) {
        return {kComplainerBase + static_cast<int>(std::floor(kComplainerSizes * u2)),
                GuestType::Complainer};
    }
    return {ordinary_size(u2), GuestType::Normal};
}

void EndlessDirector::update(float dt) {
    if (finished) return;
    advance_rush(dt);
    spawn_step(dt);
    check_end();
}

void EndlessDirector::advance_rush(float dt) {
    rush_time += dt;
    if (rush_time < kRushSeconds) return;
    rush_time = 0.f;
    set_rush(rush + 1);
    service.flash(kRushPosition, "Rush " + std::to_string(rush) + "! Guests arrive faster",
                  kRushColour, kRushFlashSeconds, kRushFlashSize);
}

// At most one group per step, however long the step: a leftover negative timer is replaced by
// the next gap rather than paid back with extra arrivals.
void EndlessDirector::spawn_step(float dt) {
    spawn_timer -= dt;
    if (spawn_timer > 0.f) return;
    const GroupPick pick = pick_group();
    service.spawn_group(next_group_id, pick.size, pick.type, patience_drain);
    next_group_id += 1;
    spawned += 1;
    const float u1 = service.random();
    const float u2 = service.random();
    if (burst_chance > u1)
        spawn_timer = kBurstGap + kBurstSpread * u2;
    else
        spawn_timer = (kGapLow + kGapSpread * u2) * base_interval;
}

void EndlessDirector::finish(bool w, const std::string& r) {
    finished = true;
    won = w;
    reason = r;
}

// Winning is checked first, so a score that reaches the target in the same step as the last
// reputation point is lost still wins.
float EndlessDirector::time_reaching(int score) const {
    for (const PeakRise& rise : peak_rises)
        if (rise.score >= score) return rise.time;
    return -1.f;
}

void EndlessDirector::check_end() {
    const PointsTracker& points = service.points();
    if (points.score > peak_score) {
        peak_score = points.score;
        peak_rises.push_back({points.score, floor.time});
    }
    if (points.score >= service.config().win_score) {
        finish(true, "Reached " + std::to_string(service.config().win_score) + " points");
    } else if (points.reputation <= 0) {
        finish(false, "Reputation hit zero: too many walkouts and complaints");
    } else if (floor.time > kWarmUpSeconds && points.score < kLoseBelowScore) {
        finish(false, "Score fell below " + std::to_string(kLoseBelowScore) + " after the first " +
                          std::to_string(static_cast<int>(kWarmUpSeconds)) + " s");
    }
}

void EndlessDirector::digest(StateDigest& d) const {
    d.i32(rush);
    d.f32(rush_time);
    d.f32(spawn_timer);
    d.i32(next_group_id);
    d.i32(spawned);
    d.flag(finished);
    d.flag(won);
    d.text(reason);
    for (float v :
         {base_interval, patience_drain, impatient_chance, complainer_chance, burst_chance})
        d.f32(v);
    d.i32(open_table_limit);
    d.i32(peak_score);
    d.count(peak_rises.size());
    for (const PeakRise& rise : peak_rises) {
        d.i32(rise.score);
        d.f32(rise.time);
    }
}
