#pragma once

#include <memory>
#include <string>
#include <vector>

struct RestaurantCatalogue;
struct RestaurantDef;

// The restaurant a run plays, chosen on the command line among those installed: "" with `out`
// set (the home restaurant when `id` is empty, null only when even that is not installed, and
// then the service loads it by itself), else the usage error, one line that names the id and
// the known ones: "--restaurant: no restaurant 'cafe' (known: tavolune, banquet)".
std::string choose_restaurant(const RestaurantCatalogue& installed, const std::string& id,
                              std::shared_ptr<const RestaurantDef>& out);

// --restaurants: one line per restaurant in the campaign's order, the player's after, in
// aligned columns: id, name, the three targets, and "(yours)" for the player's own.
std::string restaurants_listing(const RestaurantCatalogue& installed);

// A player's restaurant that cannot be played, one warning each, naming it and why.
std::vector<std::string> refused_restaurants(const RestaurantCatalogue& installed);

// The restaurant the main menu starts in when none is named: the one the newest high score was
// played in (an older entry without a restaurant is Tavolune's), so a player carries on where
// they stopped; on a new save, the campaign's first, where the campaign begins. Empty when
// nothing is installed.
std::string restaurant_to_continue(const RestaurantCatalogue& installed,
                                   const std::vector<std::string>& played_newest_first);
