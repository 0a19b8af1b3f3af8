/*
 * Cuts rule texts to a character limit, shortening the condition and leaving the action whole.
 */
#include "game/ui/rule_line.h"

#include "game/rules/actions.h"

namespace {

constexpr const char* kEllipsis = "...";
constexpr std::size_t kLeastCondition = 4;

}  // namespace

std::string clipped(const std::string& s, std::size_t n) {
    const std::size_t cut = std::string(kEllipsis).size();
    // With n at 10, a 12-character text keeps its first 7 characters and gains the three dots.
    return s.size() <= n || n <= cut ? s : s.substr(0, n - cut) + kEllipsis;
}

std::string rule_line(const Rule& rule, std::size_t n) {
    const std::string action = std::string(" -> ") + action_info(rule.action).label;
    const std::size_t room =
        n > action.size() + kLeastCondition ? n - action.size() : kLeastCondition;
    return clipped(rule.condition_text(), room) + action;
}
