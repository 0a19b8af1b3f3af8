// The end of a service in the window: the result frozen for the results screen.

#include <memory>
#include <string>
#include <utility>

#include "engine/game_system.h"
#include "game/common/fmt_time.h"
#include "game/display/played_restaurant.h"
#include "game/floor/cmp_staff.h"
#include "game/play/end_scene.h"
#include "game/play/run_result.h"
#include "game/play/service_scene.h"
#include "game/rules/rules.h"
#include "game/screens_common/screens.h"
#include "game/service/cmp_manager.h"
#include "game/service/service_outcome.h"
#include "game/ui/campaign_order.h"

// Gathers what the service itself can tell; ended() and show_unfinished_results() then add the
// recording or the reason, and show_results() marks a watched run.
RunResult run_result_of(const Service& service) {
    const ServiceOutcome outcome = outcome_of(service);
    RunResult result;
    // With no restaurant in the config, the result keeps its default, the home restaurant.
    if (const auto& restaurant = service.config().restaurant)
        result.restaurant = campaign_entry_of(*restaurant);
    result.win_score = service.config().win_score;
    result.won = outcome.won;
    result.peak_score = outcome.peak_score;
    const win_targets::Scores targets = played_targets(service.config());
    // The index is the target's place in the list, and target_note reads reached_at by the same
    // index.
    for (std::size_t i = 0; i < win_targets::kCount; ++i)
        result.reached_at[i] = service.director()->time_reaching(targets[i]);
    result.reason = outcome.reason;
    result.time = outcome.time;
    result.summary = outcome.summary;
    result.lost_points = outcome.lost_points;
    result.uncovered_counts = service.alerts().counts();
    result.uncovered_seconds = service.alerts().uncovered_seconds();
    result.rush = service.director()->rush;
    result.spawned = service.director()->spawned;
    result.points = service.points();
    // Both lists get one entry per staff member, in the same order. The pause is worked out from
    // the enabled rules only, as they stand at the end.
    for (const StaffBrainComponent* brain : service.staff()) {
        result.fired.push_back({brain->role(), brain->fired_counts});
        result.decision.push_back({brain->role(), decision_time(brain->rules.enabled_count())});
    }
    // A service may have no manager; its tasks and calms then count as 0.
    result.tasks_done = service.manager() != nullptr ? service.manager()->tasks_done : 0;
    result.calms = service.manager() != nullptr ? service.manager()->calms : 0;
    result.thinking_total = service.thinking_total();
    result.reset_drops = service.reset_drops();
    result.history = service.history();
    for (const VisitRecord& v : service.visits())
        if (v.result == VisitResult::WalkedOut) result.walkout_times.push_back(v.left_at);
    result.default_rules = is_default_rules(service.rules());
    return result;
}

// Freezes what the report needs, since the switch drops this scene.
void ServiceScene::ended() {
    RunResult result = run_result_of(*service_);
    // The recording is finished before recording_problem_ is read, so a problem met while
    // finishing it reaches the results.
    result.replay_file = finish_recording();
    result.replay_problem = recording_problem_;
    show_results(std::move(result));
}

// No recording is finished here, so replay_file and replay_problem stay empty. left_unfinished
// also keeps next_step_of from suggesting a next step.
void ServiceScene::show_unfinished_results() {
    RunResult result = run_result_of(*service_);
    result.left_unfinished = true;
    result.reason = "The player left this service at " + fmt_time(service_->floor().time);
    show_results(std::move(result));
}

// The results of a watched recording lead back to where the watching started.
void ServiceScene::show_results(RunResult result) {
    auto end = std::make_shared<EndScene>(screens_, std::move(result));
    if (replay_) {
        end->result.watched = true;
        end->result.watched_file = watched_file_;
        // The closure copies leave_to_ and the high-score maker instead of capturing this scene,
        // which the switch drops before the closure is needed. Without a leave_to_ it opens the
        // high scores.
        end->back_to = [leave = leave_to_,
                        scores = screens_.high_scores]() -> std::shared_ptr<Scene> {
            if (leave) return leave();
            return scores();
        };
    }
    GameSystem::change_scene(end);
}
