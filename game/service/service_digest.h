#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A digest of a service's whole state, kept part by part so that two services that differ can
// say where: "clock", "random", "bodies", "tasks", "groups", "visits", "tables", "staff",
// "manager", "points", "director". Each part is fed by the module that owns that state.
struct StatePart {
    std::string name;
    std::uint64_t value = 0;
};

struct ServiceDigest {
    std::vector<StatePart> parts;

    // One value for all the parts, names included.
    std::uint64_t whole() const;
};

// The names of the parts whose values differ, in the order of `a` ("tasks, groups"); a part
// only one side has counts as differing. Empty when they agree.
std::string differing_parts(const std::vector<StatePart>& a, const std::vector<StatePart>& b);
