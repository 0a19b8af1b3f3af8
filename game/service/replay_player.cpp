// Playing a recording into a service, for watching it in the window or checking it without one.

#include "game/service/replay_player.h"

#include <cstdio>
#include <utility>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "game/rules/rule_book.h"
#include "game/service/replay_recorder.h"
#include "game/service/service_scene.h"

namespace {

// Rounds to two decimals, so 20.016 reads "t=20.02 s"; snprintf cuts a longer text to the 31
// characters that fit.
std::string at_time(float t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "t=%.2f s", static_cast<double>(t));
    return buf;
}

}  // namespace

// The game's own values are copied in the initialiser list, before the body overwrites the
// globals, so the destructor has something to give back.
ReplayPlayer::ReplayPlayer(Replay replay)
    : replay_(std::move(replay)),
      saved_rules_(RuleBook::current()),
      saved_seed_(ServiceScene::seed_offset),
      saved_c_seed_(ServiceScene::c_seed),
      saved_win_score_(ServiceScene::win_score) {
    RuleBook::current() = replay_.rules;
    ServiceScene::seed_offset = replay_.seed;
    ServiceScene::c_seed = replay_.c_seed;
    ServiceScene::win_score = replay_.win_score;
}

// Also undoes the rule sets that apply_rule_changes put in force during the play.
ReplayPlayer::~ReplayPlayer() {
    RuleBook::current() = saved_rules_;
    ServiceScene::seed_offset = saved_seed_;
    ServiceScene::c_seed = saved_c_seed_;
    ServiceScene::win_score = saved_win_score_;
}

// Runs before next_ moves on, so a change marked frame 40 is in force when frame 40 is played.
// Several changes on one frame go in list order, the last one stands and the scene is told once.
// The list must ascend by frame: an entry behind next_ would hold the cursor for good.
void ReplayPlayer::apply_rule_changes(ServiceScene& scene) {
    bool changed = false;
    while (next_rules_ < replay_.rule_changes.size() &&
           replay_.rule_changes[next_rules_].frame == next_) {
        RuleBook::current() = replay_.rule_changes[next_rules_].rules;
        ++next_rules_;
        changed = true;
    }
    if (changed) scene.rules_changed_by_replay();
}

bool ReplayPlayer::step(ServiceScene& scene) {
    // over() also guards the read of frames[next_] below.
    if (over() || scene.has_ended()) return false;
    apply_rule_changes(scene);
    while (next_event_ < replay_.events.size() && replay_.events[next_event_].frame == next_) {
        scene.show_replay_event(replay_.events[next_event_].kind);
        ++next_event_;
    }
    // bits_ outlives the call, so an entry stands until the next one: with entries at frames 0 and
    // 40, frames 0 to 39 all play the first bits.
    while (next_input_ < replay_.inputs.size() && replay_.inputs[next_input_].frame == next_) {
        bits_ = replay_.inputs[next_input_].bits;
        ++next_input_;
    }
    const float dt = replay_.frames[next_];
    ++next_;
    // The frame loop leaves the physics of a replayed service alone: its steps must take the
    // recorded times, not the times of the frames that show them.
    Physics::update(dt);
    scene.input.bits = bits_;
    scene.run_frame(dt);
    compare_checkpoint(scene);
    return true;
}

// Compares at most one checkpoint per frame. checked_ counts on past the end of the recorded list,
// since checkpoint_due needs the number already taken.
void ReplayPlayer::compare_checkpoint(const ServiceScene& scene) {
    if (!checkpoint_due(scene.time, checked_)) return;
    const Replay::Checkpoint now = take_checkpoint(scene);
    if (checked_ < replay_.checkpoints.size()) {
        const Replay::Checkpoint& then = replay_.checkpoints[checked_];
        const std::string what = checkpoint_difference(then, now);
        if (!what.empty()) diverge(then.time, what);
    } else if (!scene.has_ended()) {
        diverge(now.time, "no checkpoint recorded, the replay goes on");
    }
    ++checked_;
}

// Keeps and logs only the first difference; later calls do nothing, so callers may report freely
// and the order of their tests decides which reason is shown.
void ReplayPlayer::diverge(float time, const std::string& what) {
    if (!difference_.empty()) return;
    difference_ = at_time(time) + ": " + what;
    Log::warn("Replay: diverges at " + difference_);
}

// The specific tests come before the whole summary, so a replay that stops early is reported with
// its missing checkpoint or frames rather than as a differing count.
void ReplayPlayer::check_end(const ServiceScene& scene) {
    const Replay::Summary& s = replay_.summary;
    if (checked_ < replay_.checkpoints.size())
        diverge(replay_.checkpoints[checked_].time,
                "the recording has a checkpoint here, the replay ended at " + at_time(scene.time));
    if (!over())
        diverge(scene.time, "the replay ended (" + scene.director->reason +
                                "), the recording goes on for " +
                                std::to_string(replay_.frames.size() - next_) + " frames");
    if (s.ended && !scene.has_ended())
        diverge(s.time, "the recording ended (" + s.reason + "), the replay goes on");
    // "Matches" means the whole summary: the end, its reason and time, and every count.
    const std::string what = summary_difference(s, service_summary(scene));
    if (!what.empty()) diverge(s.time, what);
}

void ReplayPlayer::watch(ServiceScene& scene) {
    if (Input::was_pressed(Input::Confirm)) held_ = !held_;
    const int key = static_cast<int>(Input::last_key_pressed());
    for (std::size_t i = 0; i < kSpeeds.size(); ++i) {
        // The number row and the keypad both work: key 3 gives i = 2, which is 4 frames per frame
        // shown.
        if (key == sf::Keyboard::Num1 + static_cast<int>(i) ||
            key == sf::Keyboard::Numpad1 + static_cast<int>(i))
            speed_index_ = i;
    }
    // Tested after the keys, so a speed picked while held applies once the replay goes on.
    if (held_) return;
    for (int i = 0; i < speed(); ++i) {
        if (!step(scene)) break;
    }
}
