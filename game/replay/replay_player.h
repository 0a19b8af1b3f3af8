#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/replay/replay_file.h"
#include "game/rules/rules.h"
#include "game/service/service_config.h"

class Service;

// What a watched replay shows of the recorded player's doings, over the service itself.
class ReplayShow {
public:
    virtual ~ReplayShow() = default;
    virtual void rules_changed() = 0;
    virtual void recorded_event(const std::string& kind) = 0;
};

// Plays a recording into a service: before each recorded frame the rules changed then, the
// player's commands and the frame's time, and after it the checkpoint comparison. The service is
// made from the recording's own start values (`config`), so nothing of the game's is touched.
class ReplayPlayer {
public:
    // Watching speeds, in frames of the recording per frame shown.
    static constexpr std::array<int, 4> kSpeeds{1, 2, 4, 8};

    explicit ReplayPlayer(Replay replay);
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // The service the recording starts from.
    ServiceConfig config() const;
    // Plays the next recorded frame; false when the recording is over or the service ended.
    bool step(Service& service, ReplayShow* show = nullptr);
    // One shown frame while watching: as many recorded frames as the speed asks, unless held.
    void watch(Service& service, ReplayShow& show);
    void toggle_hold() { held_ = !held_; }
    void set_speed_index(std::size_t i) {
        if (i < kSpeeds.size()) speed_index_ = i;
    }

    bool over() const { return next_ >= replay_.frames.size(); }
    bool diverged() const { return !difference_.empty(); }
    // The first difference: where and what ("t=20.02 s: score 340 recorded, 360 replayed").
    const std::string& difference() const { return difference_; }
    // Compares the end of the service with the recording's summary.
    void check_end(const Service& service);
    const Replay& replay() const { return replay_; }
    int speed() const { return kSpeeds[speed_index_]; }
    bool held() const { return held_; }

private:
    void apply_rule_changes(Service& service, ReplayShow* show);
    void compare_checkpoint(const Service& service);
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
};
