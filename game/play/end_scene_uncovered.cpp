// The results screen's list of the tasks the rules left uncovered, each with the rule that would
// take it: the change the run asks for, under what it cost.

#include "engine/log.h"
#include "game/display/palette.h"
#include "game/play/end_scene.h"
#include "game/play/uncovered_tasks.h"

namespace {

constexpr float kLeft = 160.f;
constexpr float kGapAbove = 12.f;
constexpr float kFirstRow = 32.f;
constexpr float kRuleDrop = 20.f;
constexpr float kEntryStep = 44.f;
constexpr float kEntryHeight = 42.f;
constexpr float kBottom = 1030.f;
constexpr float kHintGap = 16.f;
constexpr unsigned kHeadingSize = 22;
constexpr unsigned kRowSize = 16;
constexpr unsigned kRuleSize = 15;
constexpr std::size_t kShown = 2;
const sf::Color kHeading = palette::kMist;
const sf::Color kTask = palette::kAmber;
const sf::Color kRule = palette::kMint;
const sf::Color kHint = palette::kGrey;

std::vector<UncoveredTask> run_tasks(const RunResult& result) {
    return uncovered_tasks(result.uncovered_counts, result.uncovered_seconds);
}

}  // namespace

// The height of the gap, the heading and one entry, 12 + 32 + 44 = 88, or nothing when no task was
// left uncovered. It equals what add_uncovered_list adds to `top` when it draws a single entry.
float EndScene::uncovered_room() const {
    return run_tasks(result).empty() ? 0.f : kGapAbove + kFirstRow + kEntryStep;
}

// Draws up to two entries and returns the y below them, or `top` unchanged when there are no
// tasks. It also points Edit rules at the first task's role, the one the hint names.
float EndScene::add_uncovered_list(float top) {
    const std::vector<UncoveredTask> tasks = run_tasks(result);
    if (tasks.empty()) return top;
    edit_role_ = tasks.front().role;
    float y = top + kGapAbove;
    add_text("What to change", kHeadingSize, kHeading, kLeft, y, true);
    // Measures the heading just added, so no other text may be added between the two calls.
    const float hint_x = kLeft + texts.back().getLocalBounds().width + kHintGap;
    add_text(std::string("Edit rules opens the ") + role_name(tasks.front().role) + "'s list",
             kRuleSize, kHint, hint_x, y + (kHeadingSize - kRuleSize), false);
    y += kFirstRow;
    for (std::size_t i = 0; i < tasks.size() && i < kShown; ++i) {
        // A whole entry must end by 1030: from a top of 920 the first ends at 1006, but the second
        // would reach 1050 and is dropped.
        if (y + kEntryHeight > kBottom) break;
        add_text(uncovered_text(tasks[i]), kRowSize, kTask, kLeft, y, false);
        const std::string rule = covering_rule(tasks[i].action).label();
        add_text("  add: " + rule, kRuleSize, kRule, kLeft, y + kRuleDrop, false);
        Log::info("End scene: " + uncovered_text(tasks[i]) + "; add: " + rule);
        y += kEntryStep;
    }
    return y;
}
