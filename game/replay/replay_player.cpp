// Playing a recording into a service, for watching it in the window or checking it without one.

#include "game/replay/replay_player.h"

#include <cstdio>
#include <utility>

#include "engine/log.h"
#include "game/common/text_format.h"
#include "game/replay/replay_recorder.h"
#include "game/service/service.h"
#include "game/service/service_outcome.h"

namespace {

std::string at_time(float t) { return strfmt("t=%.2f s", static_cast<double>(t)); }

}  // namespace

ReplayPlayer::ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

// `played_in` is filled by place_replay, so the restaurant has to be found before this is asked; a
// null one stands for the home restaurant.
ServiceConfig ReplayPlayer::config() const {
    ServiceConfig config;
    config.seed_offset = replay_.seed;
    config.c_seed = replay_.c_seed;
    config.win_score = replay_.win_score;
    config.rules = replay_.rules;
    config.restaurant = replay_.played_in;
    return config;
}

// Entries are matched by equality with `next_`, so the list must be in frame order. Each entry
// holds a whole RuleSets, so only the last one for a frame is applied: with changes at frames 5, 5
// and 9, frame 5 takes the second and the cursor waits on the third.
void ReplayPlayer::apply_rule_changes(Service& service, ReplayShow* show) {
    const RuleSets* changed = nullptr;
    while (next_rules_ < replay_.rule_changes.size() &&
           replay_.rule_changes[next_rules_].frame == next_) {
        changed = &replay_.rule_changes[next_rules_].rules;
        ++next_rules_;
    }
    if (changed == nullptr) return;
    Log::info(mid_run_stamp(service.floor().time) + " replay: rules changed as recorded");
    service.apply_rules(*changed);
    if (show) show->rules_changed();
}

bool ReplayPlayer::step(Service& service, ReplayShow* show) {
    if (over() || service.has_ended()) return false;
    // In the order the player made them: the screens opened, then the rules they put in force.
    while (next_event_ < replay_.events.size() && replay_.events[next_event_].frame == next_) {
        if (show) show->recorded_event(replay_.events[next_event_].kind);
        ++next_event_;
    }
    apply_rule_changes(service, show);
    // Inputs are stored only where they change, so `bits_` carries over between entries: bits 1 at
    // frame 0 and bits 0 at frame 30 give frames 0 to 29 the value 1.
    while (next_input_ < replay_.inputs.size() && replay_.inputs[next_input_].frame == next_) {
        bits_ = replay_.inputs[next_input_].bits;
        ++next_input_;
    }
    const float dt = replay_.frames[next_];
    // Moved on only after the events, rules and inputs have been matched against this frame's
    // index.
    ++next_;
    ManagerInput input;
    input.bits = bits_;
    service.advance(dt, input);
    compare_checkpoint(service);
    return true;
}

// Uses the recorder's own checkpoint_due with `checked_` as the count, so both sides take a
// checkpoint after the same frame while they agree. A service that ends on a frame with no
// recorded checkpoint is left to check_end.
void ReplayPlayer::compare_checkpoint(const Service& service) {
    if (!checkpoint_due(service.floor().time, checked_)) return;
    const Replay::Checkpoint now = take_checkpoint(service);
    if (checked_ < replay_.checkpoints.size()) {
        const Replay::Checkpoint& then = replay_.checkpoints[checked_];
        const std::string what = checkpoint_difference(then, now);
        if (!what.empty()) diverge(then.time, what);
    } else if (!service.has_ended()) {
        diverge(now.time, "no checkpoint recorded, the replay goes on");
    }
    ++checked_;
}

// Keeps only the first difference, as later ones usually follow from it; the callers' order
// therefore decides which reason is reported.
void ReplayPlayer::diverge(float time, const std::string& what) {
    if (!difference_.empty()) return;
    difference_ = at_time(time) + ": " + what;
    Log::warn("Replay: diverges at " + difference_);
}

void ReplayPlayer::check_end(const Service& service) {
    const Replay::Summary& s = replay_.summary;
    if (checked_ < replay_.checkpoints.size())
        diverge(replay_.checkpoints[checked_].time,
                "the recording has a checkpoint here, the replay ended at " +
                    at_time(service.floor().time));
    if (!over())
        diverge(service.floor().time, "the replay ended (" + service.director()->reason +
                                          "), the recording goes on for " +
                                          std::to_string(replay_.frames.size() - next_) +
                                          " frames");
    if (s.ended && !service.has_ended())
        diverge(s.time, "the recording ended (" + s.reason + "), the replay goes on");
    // "Matches" means the whole summary: the end, its reason and time, and every count.
    const std::string what = summary_difference(s, summary_of(outcome_of(service)));
    if (!what.empty()) diverge(s.time, what);
}

// A speed of 4 plays up to four recorded frames per shown frame, stopping early once a step finds
// nothing left to play.
void ReplayPlayer::watch(Service& service, ReplayShow& show) {
    if (held_) return;
    for (int i = 0; i < speed(); ++i) {
        if (!step(service, &show)) break;
    }
}
