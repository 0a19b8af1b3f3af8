#pragma once

#include "game/common/win_targets.h"

#include <array>
#include <string>
#include <vector>

// What the restaurant screen shows of one restaurant: everything a card needs, taken from the
// restaurant, the player's progress there and the campaign's order, so the screen itself never
// reads a file.
struct RestaurantCard {
    enum class State { Open, Locked, Refused };

    std::string id;
    std::string name;
    std::string line;
    State state = State::Open;
    bool players_own = false;
    win_targets::Scores targets = win_targets::house_scores();
    // A star for each target won here.
    std::array<bool, win_targets::kCount> stars{};
    // The best score played here; negative before the first service.
    int best = -1;
    // Locked: what opens it ("Win Tavolune at Relaxed"). Refused: why the game turned it down.
    std::string note;
    // The level file's rows, one character a cell, for the small drawing of the floor.
    std::vector<std::string> rows;

    bool playable() const { return state == State::Open; }
};

// "Win Tavolune at Relaxed": what opens the restaurant after `previous_name`.
std::string opened_by_text(const std::string& previous_name);
