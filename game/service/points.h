#pragma once

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>

#include "engine/state_digest.h"
#include "game/floor/visit.h"

class Service;

// The running account of one service. Every change to the score goes through `add`, so the
// score always equals the sum of the points by source.
class PointsTracker {
public:
    enum Source : int { GroupServed = 0, Tip, CheckedOn, Walkout, Complaint, NoDrinks };
    static constexpr int kSourceCount = 6;

    PointsTracker() = default;

    static const char* source_label(Source source);
    void add(Source source, int points);
    void rep(int delta);
    static float speed_factor(const StageTimes& stage_times);
    // Books one group that left, with two floating texts over it.
    void on_group_left(const VisitRecord& record, Service& service, sf::Vector2<float> position);
    // Every count and every source's part of the score.
    void digest(StateDigest& d) const;

    std::int32_t score = 0;
    std::int32_t reputation = 100;
    std::int32_t served = 0;
    std::int32_t walkouts = 0;
    std::int32_t door_walkouts = 0;
    std::int32_t table_walkouts = 0;
    std::int32_t complaints = 0;
    std::int32_t no_drinks = 0;
    std::int32_t walkout_streak = 0;
    std::array<std::int32_t, kSourceCount> by_source{};

private:
    void book_served(const VisitRecord& record, Service& service, sf::Vector2<float> position);
    void book_walkout(const VisitRecord& record, Service& service, sf::Vector2<float> position);
};
