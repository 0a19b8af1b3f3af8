#pragma once

#include "game/rules/rules.h"

#include <filesystem>
#include <string>

// Each restaurant keeps the player's rule set for it. The home restaurant's stays "rules.json",
// read and written as it always was; another's is "rules-" + id + ".json" beside it.
namespace restaurant_rules {

// The file of `restaurant`'s rules; empty for a string that is no restaurant id.
std::filesystem::path path(const std::string& restaurant);

struct Loaded {
    RuleSets sets;
    // The restaurant whose rules these were copied from, when `restaurant` had none of its own
    // yet; empty when they are its own (or the house defaults).
    std::string copied_from;
};

// The rules to play `restaurant` with. The first time it is opened it has no file yet and starts
// from the rules of `left`, the restaurant the player just left (none: the house defaults),
// which are then written as its own, so the copy is made once.
Loaded load(const std::string& restaurant, const std::string& left);
bool save(const std::string& restaurant, const RuleSets& sets);

}  // namespace restaurant_rules
