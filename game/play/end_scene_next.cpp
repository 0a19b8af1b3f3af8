// The results screen's next step after a loss: the role and the rule the run points at, from the
// evidence the coach's search starts from, and the two buttons that set the lab or the coach
// going on that role.

#include "engine/log.h"
#include "game/coach/coach_evidence.h"
#include "game/common/text_format.h"
#include "game/display/palette.h"
#include "game/play/end_scene.h"
#include "game/play/uncovered_tasks.h"

#include <cmath>

namespace {

constexpr float kLeft = 160.f;
constexpr std::size_t kWrapWidth = 140;
constexpr float kGapAbove = 6.f;
constexpr float kLineStep = 24.f;
constexpr unsigned kSize = 18;
const sf::Color kNext = palette::kMint;

std::vector<UncoveredTask> run_tasks(const RunResult& result) {
    return uncovered_tasks(result.uncovered_counts, result.uncovered_seconds);
}

// What the run showed of the task: how long it waited uncovered, else the costliest loss, which
// weighs most in pointing at it.
std::string evidence_for(const RunResult& result, TaskType action) {
    for (const UncoveredTask& t : run_tasks(result))
        if (t.action == action) return uncovered_text(t);
    const std::vector<LossCause> shown = shown_losses(result.lost_points);
    if (shown.empty()) return "";
    const Loss& loss = result.lost_points.causes[static_cast<std::size_t>(shown.front())];
    return std::string(loss_label(shown.front())) + " x" + std::to_string(loss.count) + ", -" +
           std::to_string(std::lround(loss.points)) + " points";
}

}  // namespace

std::optional<NextStep> next_step_of(const RunResult& result) {
    // A win, a service left or one watched again asks for nothing.
    if (result.won || result.left_unfinished || result.watched) return std::nullopt;
    TaskType action = TaskType::GREET;
    if (!most_needed_action({result.uncovered_counts, result.lost_points}, action))
        return std::nullopt;
    NextStep step;
    step.role = action_info(action).role;
    step.rule = covering_rule(action);
    step.evidence = evidence_for(result, action);
    return step;
}

std::string next_step_text(const NextStep& step) {
    std::string text = std::string("Next step: the ") + role_name(step.role) +
                       "'s rules. Most likely to help: " + step.rule.shown_label();
    if (!step.evidence.empty()) text += " (" + step.evidence + ")";
    return text + ".";
}

float EndScene::add_next_step(float y) {
    const std::vector<UncoveredTask> tasks = run_tasks(result);
    if (!tasks.empty()) {
        edit_role_ = tasks.front().role;
        Log::info("End scene: " + uncovered_text(tasks.front()) +
                  "; add: " + covering_rule(tasks.front().action).shown_label());
    }
    if (!next_step_) return y;
    // With no task left uncovered, Edit rules too opens where the next step points.
    if (!edit_role_) edit_role_ = next_step_->role;
    y += kGapAbove;
    for (const std::string& line : word_wrap(next_step_text(*next_step_), kWrapWidth)) {
        add_text(line, kSize, kNext, kLeft, y, false);
        y += kLineStep;
    }
    return y;
}
