#include "game/replay/replay_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "engine/physics.h"
#include "game/rules/rule_book.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_verify.h"
#include "game/service/service.h"
#include "tests/support/save_fixture.h"

namespace {

std::uint32_t bits_of(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Frame times as a real frame clock measures them: whole microseconds around 60 frames a
// second, never two alike in a row for long.
float jittered(std::size_t i) {
    constexpr long long kBase = 15400;
    constexpr long long kSpread = 2300;
    return static_cast<float>(kBase + static_cast<long long>(i * 7919u) % kSpread) / 1000000.f;
}

TEST(ReplayFrameTimes, ReadBackBitForBit) {
    const std::vector<std::vector<float>> cases = {
        {},
        {1.f / 60.f, 1.f / 60.f, 1.f / 60.f},          // --fixed-step 1/60: not whole micros
        {0.05f, 0.05f, 0.016667f, 0.000001f, 0.f},     // clamped, measured, tiny, zero
        {0.0123456789f, 0.033333335f, 0.0123456789f},  // any float at all
    };
    for (const auto& frames : cases) {
        std::vector<float> back;
        std::string problem;
        ASSERT_TRUE(decode_frame_times(encode_frame_times(frames), back, problem)) << problem;
        ASSERT_EQ(back.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(bits_of(back[i]), bits_of(frames[i])) << "frame " << i;
    }
}

TEST(ReplayFrameTimes, MeasuredFramesTakeAboutTwoCharactersAndFixedStepsOne) {
    constexpr std::size_t kTenMinutes = 36000;
    std::vector<float> measured;
    std::vector<float> fixed(kTenMinutes, 1.f / 60.f);
    for (std::size_t i = 0; i < kTenMinutes; ++i) measured.push_back(jittered(i));
    EXPECT_LE(encode_frame_times(measured).size(), 3 * kTenMinutes);
    EXPECT_LE(encode_frame_times(fixed).size(), kTenMinutes + 9);
}

// A service played without a window, recorded exactly as the window records one: every running
// frame's time and input, the pauses and the rules put in force mid-run.
struct Script {
    std::size_t frames = 0;
    std::function<std::uint32_t(std::size_t)> keys = [](std::size_t) { return 0u; };
    std::size_t rule_change_at = 0;  // 0: none
};

class ReplayTest : public SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        saved_rules_ = RuleBook::current();
        RuleBook::current() = default_rule_sets();
    }
    void TearDown() override {
        RuleBook::current() = saved_rules_;
        SaveFolderTest::TearDown();
    }

    // The service a live game with --seed 3 plays, with the rules in force.
    static ServiceConfig config() {
        ServiceConfig c;
        c.seed_offset = 3;
        c.c_seed = 3;
        c.rules = RuleBook::current();
        return c;
    }

    // Plays and records as the scene does: the commands recorded, then the frame.
    static Replay play(const ServiceConfig& start, const Script& script, std::string* name) {
        Service service(start);
        service.start();
        ServiceRecorder recorder;
        recorder.start(start);
        for (std::size_t i = 0; i < script.frames && !service.has_ended(); ++i) {
            if (script.rule_change_at != 0 && i == script.rule_change_at) {
                RuleSets changed = service.rules();
                changed[0].rules[0].enabled = false;
                service.apply_rules(changed);
                recorder.rules_changed(service);
            }
            ManagerInput input;
            input.bits = script.keys(i);
            const float dt = jittered(i);
            recorder.frame(dt, input);
            if (service.advance(dt, input)) recorder.after_step(service);
        }
        std::string problem;
        if (name != nullptr) {
            *name = recorder.finish(service, problem);
            EXPECT_FALSE(name->empty()) << problem;
        }
        service.log_summary();
        return recorder.replay();
    }

    std::filesystem::path record(const Script& script, Replay* out = nullptr) {
        std::string name;
        const Replay replay = play(config(), script, &name);
        if (out != nullptr) *out = replay;
        return ServiceRecorder::folder() / name;
    }

    static std::string verify(const std::filesystem::path& file, int& code) {
        std::ostringstream out;
        code = verify_replay(file, out);
        return out.str();
    }

    static std::string text_of(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file) << text;
    }

    RuleSets saved_rules_;
};

// Walks right, claims, walks down, calms, pauses once.
std::uint32_t hand_keys(std::size_t i) {
    if (i >= 30 && i < 150) return ManagerInput::kRight;
    if (i == 160 || i == 400) return ManagerInput::kInteract;
    if (i >= 200 && i < 260) return ManagerInput::kDown | ManagerInput::kLeft;
    if (i == 300 || i == 700) return ManagerInput::kCalm;
    if (i == 500) return ManagerInput::kPause;
    return 0;
}

TEST_F(ReplayTest, ARecordedServiceWithARuleChangeAndAPauseVerifiesWithEqualResults) {
    Replay recorded;
    const auto file = record({2400, hand_keys, 900}, &recorded);
    ASSERT_EQ(recorded.rule_changes.size(), 1u);
    ASSERT_GE(recorded.checkpoints.size(), 3u);
    int code = -1;
    const std::string line = verify(file, code);
    EXPECT_EQ(code, 0) << line;
    EXPECT_EQ(line, "Replay matches: " + describe_summary(recorded.summary) + "\n");
    // The rules the player put in force mid-run are the replay's too: without them it parts.
    std::string text = text_of(file);
    const auto at = text.find("\"ruleChanges\": [");
    const auto end = text.find("\"events\"", at);
    text.replace(at, end - at, "\"ruleChanges\": [],\n  ");
    write(file, text);
    EXPECT_EQ(verify(file, code).rfind("Replay diverges at t=", 0), 0u);
    EXPECT_EQ(code, 1);
}

TEST_F(ReplayTest, RulesEditedByHandDivergeAtTheFirstCheckpointTheyChange) {
    Replay honest;
    const auto file = record({3000, hand_keys, 0}, &honest);
    // The same play with the edited rules tells which checkpoint must part first.
    ServiceConfig changed = config();
    changed.rules[0].rules[0].enabled = false;
    const Replay edited = play(changed, {3000, hand_keys, 0}, nullptr);
    std::size_t first = 0;
    while (first < honest.checkpoints.size() &&
           checkpoint_difference(honest.checkpoints[first], edited.checkpoints[first]).empty())
        ++first;
    ASSERT_LT(first, honest.checkpoints.size()) << "the edit changed nothing";

    std::string text = text_of(file);
    const auto at = text.find("\"enabled\": true");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen("\"enabled\": true"), "\"enabled\": false");
    write(file, text);
    int code = -1;
    const std::string line = verify(file, code);
    EXPECT_EQ(code, 1);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Replay diverges at t=%.2f s: ",
                  static_cast<double>(honest.checkpoints[first].time));
    EXPECT_EQ(line.rfind(expected, 0), 0u) << line;
}

TEST_F(ReplayTest, DamagedFilesAreRefusedWithTheirReason) {
    const auto file = record({300, hand_keys, 0});
    const std::string good = text_of(file);
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        const char* message;
    };
    auto swap = [](std::string t, const std::string& from, const std::string& to) {
        const auto at = t.find(from);
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    const std::vector<Case> cases = {
        {"truncated", [](std::string t) { return t.substr(0, t.size() / 2); }, "not JSON ("},
        {"not JSON", [](std::string) { return std::string("\x01\x02 garbage"); }, "not JSON ("},
        {"future version", [&](std::string t) { return swap(t, "\"format\": 1", "\"format\": 7"); },
         "recorded by a newer game (format 7, this game reads format 1)"},
        {"foreign file", [](std::string) { return SaveSystem::rules_to_text(default_rule_sets()); },
         "not a Tavolune replay"},
        {"frame times", [&](std::string t) { return swap(t, "\"frames\": \"", "\"frames\": \"*"); },
         "the frame times are damaged at frame 1"},
        {"frames missing",
         [&](std::string t) { return swap(t, "\"frameCount\": ", "\"frameCount\": 9"); },
         "the file is cut short"},
        {"rules",
         [&](std::string t) { return swap(t, "\"role\": \"Host\"", "\"role\": \"Chef\""); },
         "the rules at the start are damaged"},
    };
    for (const Case& c : cases) {
        write(file, c.damage(good));
        int code = -1;
        const std::string line = verify(file, code);
        EXPECT_EQ(code, 2) << c.name;
        EXPECT_EQ(line.rfind("Replay cannot be read: ", 0), 0u) << c.name << ": " << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << c.name << ": " << line;
    }
    int code = -1;
    EXPECT_EQ(verify(dir_ / "replays" / "none.replay.json", code)
                  .rfind("Replay cannot be read: no such file", 0),
              0u);
    EXPECT_EQ(code, 2);
}

TEST_F(ReplayTest, TheNewestTwentyAndEveryHighScoreRecordingAreKept) {
    const auto folder = dir_ / "replays";
    std::filesystem::create_directories(folder);
    for (int i = 10; i < 40; ++i)
        write(folder / ("202612" + std::to_string(i) + "-seed0.replay.json"), "{}");
    write(folder / "notes.txt", "mine");
    SaveSystem::HighScore best;
    best.score = 900;
    best.replay = "20261211-seed0.replay.json";
    SaveSystem::record_high_score(best, nullptr);
    ServiceRecorder::prune(folder);
    EXPECT_TRUE(std::filesystem::exists(folder / "20261211-seed0.replay.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / "20261210-seed0.replay.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / "20261219-seed0.replay.json"));
    EXPECT_TRUE(std::filesystem::exists(folder / "20261220-seed0.replay.json"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
    EXPECT_EQ(SaveSystem::load_high_scores().front().replay, best.replay);
}

TEST_F(ReplayTest, AnUnwritableFolderLosesTheRecordingAndNothingElse) {
    write(dir_ / "replays", "a file where the folder should be");
    Service service(config());
    service.start();
    ServiceRecorder recorder;
    recorder.start(service.config());
    std::string problem;
    EXPECT_EQ(recorder.finish(service, problem), "");
    EXPECT_NE(problem.find("cannot make the folder"), std::string::npos) << problem;
    EXPECT_EQ(text_of(dir_ / "replays"), "a file where the folder should be");
}

}  // namespace
