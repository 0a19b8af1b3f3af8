#pragma once

#include <filesystem>
#include <memory>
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

// Why a recording read from `file` cannot be played in the restaurants installed now (logged as
// an error), or "" with its restaurant found. Recordings that name no restaurant need no look at
// the catalogue, unless the run names one to check them against.
std::string replay_restaurant_problem(const std::filesystem::path& file, Replay& replay,
                                      const std::string& expected_restaurant);

// What a recording keeps of the restaurant it records: its id and digest, unless it is null
// (the home restaurant as the service loads it by itself), which names none, as the recordings
// made before there were others.
void name_restaurant(Replay& replay, std::shared_ptr<const RestaurantDef> restaurant);
