#pragma once

#include <string>

// The restaurant of every command that names none, and of every save made before there were
// others: today's.
constexpr const char* kHomeRestaurantId = "tavolune";

// Whether `id` may name a restaurant: 1 to 32 of a-z, 0-9 and '-', starting with a letter. Ids
// become parts of file names ("rules-" + id + ".json"), so nothing that could climb out of the
// save folder, hide a file or clash in a case-blind file system passes.
bool is_restaurant_id(const std::string& id);
