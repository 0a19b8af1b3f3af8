#include "game/replay/replay_events.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/replay/replay_file.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_verify.h"
#include "game/rules/rules.h"
#include "game/service/service.h"
#include "game/service/service_outcome.h"
#include "tests/support/save_fixture.h"

namespace {

constexpr float kStep = 1.f / 60.f;
constexpr std::size_t kFrames = 400;

// The frames whose keys ask for the pause menu or the rule editor.
std::uint32_t keys_at(std::size_t frame) {
    if (frame == 100 || frame == 101) return ManagerInput::kPause;
    if (frame == 200) return ManagerInput::kEditRules;
    if (frame == 300) return ManagerInput::kPause | ManagerInput::kEditRules;
    return 0;
}

// A service played headless and recorded as the scene records it, with the events a player's
// pauses left out: each case puts in its own list.
class ReplayEventsTest : public SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        ServiceConfig config;
        config.seed_offset = 5;
        config.c_seed = 5;
        config.rules = default_rule_sets();
        Service service(config);
        service.start();
        ServiceRecorder recorder;
        recorder.start(config);
        times_.push_back(service.floor().time);
        for (std::size_t i = 0; i < kFrames; ++i) {
            ManagerInput input;
            input.bits = keys_at(i);
            recorder.frame(kStep, input);
            if (service.advance(kStep, input)) recorder.after_step(service);
            times_.push_back(service.floor().time);
        }
        recorded_ = recorder.replay();
        recorded_.summary = summary_of(outcome_of(service));
    }

    // An event as the scene notes it: at the service's time when `frame` frames have run.
    Replay::Event at(std::uint64_t frame, const char* kind) const {
        return {frame, times_.at(frame), kind};
    }

    // What --verify-replay prints for the recording with `events`, and its exit code.
    std::string verify(const std::vector<Replay::Event>& events, int& code) const {
        Replay r = recorded_;
        r.events = events;
        const auto file = dir_ / "events.replay.json";
        std::ofstream(file) << replay_to_json(r);
        std::ostringstream out;
        code = verify_replay(file, out);
        return out.str();
    }

    // Every kind in each of the ways a player can open it: pauses on successive frames, the
    // options twice in one pause, the editor from the pause menu and from its own key.
    std::vector<Replay::Event> honest() const {
        return {at(101, "pause"),  at(101, "options"), at(101, "options"), at(102, "pause"),
                at(102, "editor"), at(201, "editor"),  at(301, "pause")};
    }

    Replay recorded_;
    std::vector<float> times_;
};

TEST_F(ReplayEventsTest, EventsALiveServiceCouldHaveNotedPlay) {
    int code = -1;
    const std::string line = verify(honest(), code);
    EXPECT_EQ(code, 0) << line;
    EXPECT_EQ(line.rfind("Replay matches: ", 0), 0u) << line;
    // A pause noted after the last frame: the player paused and left.
    EXPECT_EQ(recorded_events_problem([&] {
                  Replay r = recorded_;
                  r.inputs.push_back({kFrames - 1, ManagerInput::kPause});
                  r.events = {at(kFrames, "pause")};
                  return r;
              }()),
              "");
}

TEST_F(ReplayEventsTest, EventListsNoLiveServiceCouldHaveNotedAreRefused) {
    using Events = std::vector<Replay::Event>;
    auto with = [&](std::function<void(Events&)> edit) {
        Events e = honest();
        edit(e);
        return e;
    };
    const Replay::Event past_the_end{kFrames + 1, times_.back(), "pause"};
    const struct {
        const char* name;
        Events events;
        const char* message;
    } cases[] = {
        {"out of frame order", {at(201, "editor"), at(101, "pause")}, "out of order or range"},
        {"time running back", with([](Events& e) { e[3].time = e[0].time - 1.f; }),
         "out of order or range"},
        {"two times at one frame", with([](Events& e) { e[1].time += 1.f; }),
         "out of order or range"},
        {"negative time", {{101, -1.f, "pause"}}, "out of order or range"},
        {"beyond the last frame", {past_the_end}, "\"frame\" is out of range"},
        {"unknown kind", {at(101, "dance")}, "an event entry is of an unknown kind"},
        {"a pause while paused",
         {at(101, "pause"), at(101, "pause")},
         "impossible events at frame 101 (a pause while paused)"},
        {"a pause without its key",
         {at(150, "pause")},
         "impossible events at frame 150 (a pause without its key)"},
        {"a pause before any frame", {at(0, "pause")}, "at frame 0 (a pause without its key)"},
        {"the options while running",
         {at(101, "options")},
         "at frame 101 (the options while running)"},
        {"the options over the editor",
         {at(201, "editor"), at(201, "options")},
         "at frame 201 (the options over the rule editor)"},
        {"the options after a resume",
         {at(101, "pause"), at(102, "options")},
         "at frame 102 (the options while running)"},
        {"the editor twice",
         {at(201, "editor"), at(201, "editor")},
         "at frame 201 (the rule editor twice)"},
        {"the editor without its key",
         {at(150, "editor")},
         "at frame 150 (the rule editor without its key)"},
        {"the editor where the pause wins",
         {at(301, "editor")},
         "at frame 301 (the rule editor before its frame's pause)"},
        {"too many at one frame", with([&](Events& e) {
             e.insert(e.begin() + 1, replay_event::kMaxPerFrame, at(101, "options"));
         }),
         "more than 32 events at frame 101"},
    };
    for (const auto& c : cases) {
        int code = -1;
        const std::string line = verify(c.events, code);
        EXPECT_EQ(code, 2) << c.name << ": " << line;
        EXPECT_EQ(line.rfind("Replay cannot be read: events.replay.json: ", 0), 0u)
            << c.name << ": " << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << c.name << ": " << line;
    }
}

// A pause on every other frame of a long service, each with the options opened twice: many
// hundreds of events, every one of them possible, all read.
TEST_F(ReplayEventsTest, ManyLegalEventsAreRead) {
    Replay r = recorded_;
    r.inputs.clear();
    r.events.clear();
    for (std::uint64_t f = 1; f + 1 < kFrames; f += 2) {
        r.inputs.push_back({f, ManagerInput::kPause});
        r.inputs.push_back({f + 1, 0});
        for (const char* kind : {"pause", "options", "options"})
            r.events.push_back({f + 1, times_.at(f + 1), kind});
    }
    ASSERT_GT(r.events.size(), 500u);
    Replay read;
    std::string problem;
    ASSERT_TRUE(replay_from_json(replay_to_json(r), read, problem)) << problem;
    EXPECT_EQ(read.events.size(), r.events.size());
}

}  // namespace
