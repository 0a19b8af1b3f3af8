/*
 * Fits rule texts into a given number of characters, shortening or wrapping the condition and
 * leaving the action whole.
 */
#include "game/ui/rule_line.h"

#include "game/common/text_format.h"
#include "game/rules/actions.h"

namespace {

constexpr const char* kEllipsis = "...";
// The least room in which clipped still cuts: one character and the three dots.
constexpr std::size_t kLeastCondition = 4;

}  // namespace

std::string clipped(const std::string& s, std::size_t n) {
    const std::size_t cut = std::string(kEllipsis).size();
    return s.size() <= n || n <= cut ? s : s.substr(0, n - cut) + kEllipsis;
}

std::string rule_line(const Rule& rule, std::size_t n) {
    const std::string action = std::string(" -> ") + action_info(rule.action).label;
    const std::size_t room =
        n > action.size() + kLeastCondition ? n - action.size() : kLeastCondition;
    return clipped(rule.shown_condition(), room) + action;
}

std::vector<std::string> rule_lines(const Rule& rule, std::size_t n) {
    const std::string arrow = "-> ";
    const std::string action = arrow + action_info(rule.action).label;
    const std::string whole = rule.shown_condition() + " " + action;
    if (whole.size() <= n) return {whole};
    std::vector<std::string> lines = word_wrap(rule.shown_condition(), n);
    // The 1 is the joining space: with n at 20 and an action of 7 characters, a last line of 12
    // takes it and one of 13 does not.
    if (lines.empty() || lines.back().size() + 1 + action.size() > n)
        lines.push_back(action);
    else
        lines.back() += " " + action;
    return lines;
}
