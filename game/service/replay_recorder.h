#pragma once

#include <filesystem>
#include <string>

#include "game/service/manager_input.h"
#include "game/service/replay_file.h"

class ServiceScene;

// The state of a service as a checkpoint: the values a reader knows and a checksum of every
// entity's place, the clock and the random source.
Replay::Checkpoint take_checkpoint(const ServiceScene& scene);
// What the service came to, as a recording's summary: "left" when nothing decided it.
Replay::Summary service_summary(const ServiceScene& scene);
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

    void start(const ServiceScene& scene, std::uint32_t c_seed);
    void frame(float dt, const ManagerInput& input);
    void after_step(const ServiceScene& scene);
    void event(const ServiceScene& scene, const std::string& kind);
    void rules_changed(const ServiceScene& scene);
    // Writes the file; returns its name (empty when it could not be written, with `problem`
    // saying why). Only the first call writes.
    std::string finish(const ServiceScene& scene, std::string& problem);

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
