#pragma once

#include <string>

#include "game/replay/replay_file.h"

struct RestaurantCatalogue;

// The restaurants a recording may name: the shipped ones under the resources and the player's
// under the save folder, as they are now.
RestaurantCatalogue installed_restaurants();

// Finds the restaurant a recording was played in among `installed` and keeps it in
// `replay.played_in`; "" when it is there as it was recorded. A recording that names none is the
// home restaurant's and is played as it always was. Otherwise why it cannot be played, naming
// `file`: "won.replay.json was recorded in restaurant 'cafe', which is not installed", or
// "won.replay.json: restaurant 'cafe' has changed since it was recorded". With `expected` (the
// run's --restaurant) the recording must name that restaurant too.
std::string place_replay(Replay& replay, const RestaurantCatalogue& installed,
                         const std::string& file, const std::string& expected = "");
