#pragma once

#include <filesystem>
#include <string>

#include "game/replay/replay_file.h"
#include "game/service/manager_input.h"

class Service;
struct ServiceConfig;
struct ServiceOutcome;

// The state of a service as a checkpoint: the values a reader knows, a checksum of every
// entity's place, the clock and the random source, and the service's digest part by part.
Replay::Checkpoint take_checkpoint(const Service& service);
// The summary a recording keeps of its service: how it ended, or "left" when it did not.
Replay::Summary summary_of(const ServiceOutcome& outcome);
// Whether the service's clock has passed the next checkpoint after `taken` ones.
bool checkpoint_due(float time, std::size_t taken);

// Records one service as it is played: started when the service loads, fed every running frame,
// written once when the service ends or is left. Recording only appends to lists in memory; the
// file is written at the end, and a failure to write it is logged and kept for the results
// screen, never stopping the game.
class ServiceRecorder {
public:
    // The recordings kept besides those in the high-score table.
    static constexpr std::size_t kKeepNewest = 20;

    void start(const ServiceConfig& config);
    void frame(float dt, const ManagerInput& input);
    void after_step(const Service& service);
    void event(const Service& service, const std::string& kind);
    void rules_changed(const Service& service);
    // Writes the file; returns its name (empty when it could not be written, with `problem`
    // saying why). Only the first call writes.
    std::string finish(const Service& service, std::string& problem);

    bool finished() const { return finished_; }
    const Replay& replay() const { return replay_; }

    // The folder the recordings go to.
    static std::filesystem::path folder();
    // Removes all but the newest kKeepNewest of the recorder's own recordings (by their number)
    // and those the high-score table names; any other file in the folder is left alone.
    static void prune(const std::filesystem::path& folder);
    // The file a high-score entry's recording `name` stands for: only a plain file name inside
    // folder() is one; anything else (a path, "..", empty) gives an empty path.
    static std::filesystem::path recording_path(const std::string& name);

private:
    Replay replay_;
    std::uint32_t last_bits_ = 0;
    bool finished_ = false;
    bool too_long_ = false;  // ran past Replay::kMaxFrames: the recording is given up
};
