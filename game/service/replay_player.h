#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/rules/rules.h"
#include "game/service/replay_file.h"

class ServiceScene;

// Plays a recording into a service: before each recorded frame the rules changed then, the
// player's input and the frame's time, and after it the checkpoint comparison. The service's
// start values (seed, win score, rules) are put in force while the player lives and given back
// when it goes.
class ReplayPlayer {
public:
    // Watching speeds, in frames of the recording per frame shown.
    static constexpr std::array<int, 4> kSpeeds{1, 2, 4, 8};

    explicit ReplayPlayer(Replay replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Plays the next recorded frame; false when the recording is over or the service ended.
    bool step(ServiceScene& scene);
    // One shown frame while watching: the keys, then as many frames as the speed asks.
    void watch(ServiceScene& scene);

    bool over() const { return next_ >= replay_.frames.size(); }
    bool diverged() const { return !difference_.empty(); }
    // The first difference: where and what ("t=20.02 s: score 340 recorded, 360 replayed").
    const std::string& difference() const { return difference_; }
    // Compares the end of the service with the recording's summary.
    void check_end(const ServiceScene& scene);
    const Replay& replay() const { return replay_; }
    int speed() const { return kSpeeds[speed_index_]; }
    bool held() const { return held_; }

private:
    void apply_rule_changes(ServiceScene& scene);
    void compare_checkpoint(const ServiceScene& scene);
    void diverge(float time, const std::string& what);

    Replay replay_;
    std::size_t next_ = 0;
    std::size_t next_input_ = 0;
    std::size_t next_rules_ = 0;
    std::size_t next_event_ = 0;
    std::size_t checked_ = 0;
    std::uint32_t bits_ = 0;
    std::string difference_;
    std::size_t speed_index_ = 0;
    bool held_ = false;

    std::array<RuleSet, 4> saved_rules_;
    std::uint32_t saved_seed_ = 0;
    std::uint32_t saved_c_seed_ = 0;
    int saved_win_score_ = 0;
};
