#include "game/replay/replay_file.h"
#include "game/replay/replay_packed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "engine/physics.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_verify.h"
#include "game/restaurants/restaurant_def.h"
#include "game/rules/rule_book.h"
#include "game/service/service.h"
#include "tests/support/save_fixture.h"
#include "tests/support/service_test_seam.h"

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

// The frame loop never hands on more than its longest frame, so nothing longer was recorded; a
// longer one would run the physics for as many steps as it claims.
TEST(ReplayFrameTimes, TimesNoFrameCouldLastAreRefused) {
    const struct {
        const char* name;
        std::string text;
        const char* problem;
    } cases[] = {
        {"1e30 s as bits", "!7149f2ca", "frame 1 lasts 1e+30 s, longer than a frame can (0.05 s)"},
        {"1e9 s as bits", "!4e6e6b28", "frame 1 lasts 1e+09 s"},
        {"0.06 s in micros", encode_frame_times({0.016f, 0.06f}), "frame 2 lasts 0.06 s"},
    };
    for (const auto& c : cases) {
        std::vector<float> back;
        std::string problem;
        EXPECT_FALSE(decode_frame_times(c.text, back, problem)) << c.name;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
    std::vector<float> back;
    std::string problem;
    EXPECT_TRUE(decode_frame_times(encode_frame_times({0.05f, 0.f}), back, problem)) << problem;
}

TEST(ReplayFrameTimes, PackedReadBackBitForBit) {
    std::vector<float> measured;
    for (std::size_t i = 0; i < 5000; ++i) measured.push_back(jittered(i));
    const std::vector<std::vector<float>> cases = {
        {},
        {1.f / 60.f, 1.f / 60.f, 1.f / 60.f},
        {0.05f, 0.05f, 0.016667f, 0.000001f, 0.f},
        {0.0123456789f, 0.033333335f, 0.0123456789f},
        measured,
    };
    for (const auto& frames : cases) {
        std::vector<float> back;
        std::string problem;
        ASSERT_TRUE(unpack_frame_times(pack_frame_times(frames), Replay::kMaxFrames, back, problem))
            << problem;
        ASSERT_EQ(back.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(bits_of(back[i]), bits_of(frames[i])) << "frame " << i;
    }
}

// A few bytes of damage must not unpack into more frames than any recording holds.
TEST(ReplayFrameTimes, PackedTimesPastTheLongestRecordingAreRefused) {
    const std::string many = pack_frame_times(std::vector<float>(Replay::kMaxFrames + 1, 0.02f));
    EXPECT_LT(many.size(), 100000u);
    std::vector<float> back;
    std::string problem;
    EXPECT_FALSE(unpack_frame_times(many, Replay::kMaxFrames, back, problem));
    EXPECT_NE(problem.find("more than 1728000 frames"), std::string::npos) << problem;
    std::string text(Replay::kMaxFrames + 1, '.');
    text[0] = 'A';
    EXPECT_FALSE(decode_frame_times(text, back, problem));
    EXPECT_NE(problem.find("more than 1728000 frames"), std::string::npos) << problem;
}

// Frame times as a monitor at 144 frames a second gives them: about 6.9 ms, scattered over a
// millisecond by the scheduler.
TEST(ReplayFrameTimes, TenMinutesAt144FramesASecondPackUnder200KB) {
    constexpr std::size_t kFrames = 144 * 600;
    std::vector<float> frames;
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < kFrames; ++i) {
        state = state * 1664525u + 1013904223u;
        frames.push_back(static_cast<float>(6444 + (state >> 8) % 1000) / 1000000.f);
    }
    const std::size_t packed = pack_frame_times(frames).size();
    std::printf("ten minutes at 144 frames a second: %zu bytes packed, %zu as text\n", packed,
                encode_frame_times(frames).size());
    EXPECT_LT(packed, 180u * 1024u);  // the rest of a recording stays well below 20 KB
}

TEST(ReplayFrameTimes, MeasuredFramesTakeAboutTwoCharactersAndFixedStepsOne) {
    constexpr std::size_t kTenMinutes = 36000;
    std::vector<float> measured;
    std::vector<float> fixed(kTenMinutes, 1.f / 60.f);
    for (std::size_t i = 0; i < kTenMinutes; ++i) measured.push_back(jittered(i));
    EXPECT_LE(encode_frame_times(measured).size(), 3 * kTenMinutes);
    EXPECT_LE(encode_frame_times(fixed).size(), kTenMinutes + 9);
}

// The digest's parts join the checkpoint's other values when both sides have them; a side
// without them (an older recording) is compared by the other values alone.
TEST(ReplayCheckpoints, ADifferenceNamesTheDigestsPartsWhenBothHaveThem) {
    Replay::Checkpoint recorded;
    recorded.score = 340;
    recorded.parts = {{"tasks", 1}, {"points", 2}, {"staff", 3}};
    auto replayed = [&](int score, std::vector<StatePart> parts) {
        Replay::Checkpoint c = recorded;
        c.score = score;
        c.parts = std::move(parts);
        return c;
    };
    Replay::Checkpoint older = recorded;
    older.parts.clear();
    const struct {
        const char* name;
        Replay::Checkpoint a, b;
        const char* difference;
    } cases[] = {
        {"alike", recorded, replayed(340, recorded.parts), ""},
        {"one part", recorded, replayed(340, {{"tasks", 9}, {"points", 2}, {"staff", 3}}),
         "state digest differs (tasks differ)"},
        {"two parts", recorded, replayed(340, {{"tasks", 1}, {"points", 8}, {"staff", 9}}),
         "state digest differs (points, staff differ)"},
        {"score and a part", recorded, replayed(360, {{"tasks", 1}, {"points", 8}, {"staff", 3}}),
         "score 340 recorded, 360 replayed (points differ)"},
        {"older recording", older, replayed(340, {{"tasks", 9}}), ""},
        {"older recording, score", older, replayed(360, {{"tasks", 9}}),
         "score 340 recorded, 360 replayed"},
    };
    for (const auto& c : cases) EXPECT_EQ(checkpoint_difference(c.a, c.b), c.difference) << c.name;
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

// Plays a recording as --verify-replay does, making `alter` once when the service's clock
// reaches `at`; the player's first difference.
std::string play_altered(const Replay& replay, float at,
                         const std::function<void(const ServiceTestSeam&)>& alter) {
    ReplayPlayer player{Replay(replay)};
    Service service(player.config());
    service.start();
    bool altered = false;
    while (!player.diverged() && player.step(service)) {
        if (!altered && service.floor().time >= at) {
            alter(ServiceTestSeam{service});
            altered = true;
        }
    }
    if (!player.diverged()) player.check_end(service);
    return player.difference();
}

std::string at_checkpoint(const Replay::Checkpoint& c) {
    char text[32];
    std::snprintf(text, sizeof text, "t=%.2f s: ", static_cast<double>(c.time));
    return text;
}

// A change that moves no body, made a few frames before a checkpoint, is named at that
// checkpoint with the part it changed; a recording without digests (as older ones are) does
// not see it there.
TEST_F(ReplayTest, AnAlteredRunDivergesAtTheNextCheckpointNamingThePart) {
    Replay recorded;
    record({2400, hand_keys, 0}, &recorded);
    ASSERT_GE(recorded.checkpoints.size(), 3u);
    const Replay::Checkpoint& due = recorded.checkpoints[2];
    ASSERT_FALSE(due.parts.empty());
    Replay older = recorded;
    for (Replay::Checkpoint& c : older.checkpoints) c.parts.clear();
    const float at = due.time - 0.05f;
    const struct {
        const char* part;
        std::function<void(const ServiceTestSeam&)> alter;
    } cases[] = {
        {"groups",
         [](const ServiceTestSeam& s) { s.floor().groups.front().group->patience -= 1.f; }},
        {"tasks",
         [](const ServiceTestSeam& s) { s.floor().board.tasks.front()->posted_at -= 0.5f; }},
        {"staff", [](const ServiceTestSeam& s) { s.staff()[0]->think_elapsed += 0.01f; }},
        {"points", [](const ServiceTestSeam& s) { s.points().walkout_streak += 1; }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(play_altered(recorded, at, c.alter),
                  at_checkpoint(due) + "state digest differs (" + c.part + " differ)")
            << c.part;
        EXPECT_NE(play_altered(older, at, c.alter).rfind(at_checkpoint(due), 0), 0u) << c.part;
    }
    EXPECT_EQ(play_altered(recorded, at, [](const ServiceTestSeam&) {}), "");
}

// A recording keeps its digests part by part and in order; one without them (an older one)
// still verifies, and a damaged digest is refused.
TEST_F(ReplayTest, DigestsReadBackAndOlderRecordingsWithoutThemVerify) {
    Replay recorded;
    const auto file = record({900, hand_keys, 0}, &recorded);
    ASSERT_FALSE(recorded.checkpoints.empty());
    const std::string good = text_of(file);
    Replay back;
    std::string problem;
    ASSERT_TRUE(replay_from_json(good, back, problem)) << problem;
    ASSERT_EQ(back.checkpoints.size(), recorded.checkpoints.size());
    for (std::size_t i = 0; i < back.checkpoints.size(); ++i) {
        const auto& a = recorded.checkpoints[i].parts;
        const auto& b = back.checkpoints[i].parts;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t j = 0; j < a.size(); ++j) {
            EXPECT_EQ(a[j].name, b[j].name);
            EXPECT_EQ(a[j].value, b[j].value) << a[j].name;
        }
    }
    // Cuts every checkpoint's digest out, or puts `value` in its place.
    auto digests_as = [&good](const std::string& value) {
        std::string t = good;
        for (std::size_t at = t.find(", \"digest\": ["); at != std::string::npos;
             at = t.find(", \"digest\": [", at + 1)) {
            const std::size_t end = t.find("]]", at) + 2;
            t.replace(at, end - at, value.empty() ? "" : ", \"digest\": " + value);
        }
        return t;
    };
    int code = -1;
    write(file, digests_as(""));
    EXPECT_EQ(verify(file, code), "Replay matches: " + describe_summary(recorded.summary) + "\n");
    EXPECT_EQ(code, 0);
    for (const char* damaged : {"\"tasks\"", "[[\"tasks\", \"xyz\"]]", "[[\"tasks\"]]",
                                "[[\"tasks\", \"12345678901234567\"]]"}) {
        write(file, digests_as(damaged));
        const std::string line = verify(file, code);
        EXPECT_EQ(line.rfind("Replay cannot be read: ", 0), 0u) << damaged;
        EXPECT_NE(line.find(": a checkpoint's \"digest\" is damaged\n"), std::string::npos)
            << damaged << ": " << line;
        EXPECT_EQ(code, 2) << damaged;
    }
}

// A recording names its restaurant and that restaurant's digest; played in a restaurant that is
// missing or changed it is refused before a frame is played, and says which.
TEST_F(ReplayTest, ARecordingInAMissingOrChangedRestaurantIsRefused) {
    Replay recorded;
    const auto file = record({300, hand_keys, 0}, &recorded);
    const std::string good = text_of(file);
    ASSERT_EQ(good.find("\"restaurant\""), std::string::npos);
    const std::string name = file.filename().u8string();
    auto named = [&good](const std::string& fields) {
        std::string t = good;
        const std::size_t at = t.find("  \"rules\": ");
        return t.insert(at, fields);
    };
    const struct {
        const char* fields;
        std::string line;
    } cases[] = {
        {"  \"restaurant\": \"cafe\",\n  \"restaurant_digest\": \"00000000000000aa\",\n",
         "Replay cannot be played: " + name +
             " was recorded in restaurant 'cafe', which is not installed\n"},
        {"  \"restaurant\": \"tavolune\",\n  \"restaurant_digest\": \"00000000000000aa\",\n",
         "Replay cannot be played: " + name +
             ": restaurant 'tavolune' has changed since it was recorded\n"},
        {"  \"restaurant\": \"cafe\",\n",
         "Replay cannot be read: " + name + ": no usable \"restaurant_digest\"\n"},
        {"  \"restaurant\": 7,\n  \"restaurant_digest\": \"00000000000000aa\",\n",
         "Replay cannot be read: " + name + ": \"restaurant\" is damaged\n"},
    };
    for (const auto& c : cases) {
        write(file, named(c.fields));
        int code = -1;
        EXPECT_EQ(verify(file, code), c.line) << c.fields;
        EXPECT_EQ(code, 2) << c.fields;
    }
    // A service given its restaurant records it by id and digest.
    ServiceConfig in_home = config();
    in_home.restaurant = home_restaurant();
    const Replay in_home_recorded = play(in_home, {60, hand_keys, 0}, nullptr);
    EXPECT_EQ(in_home_recorded.restaurant, "tavolune");
    EXPECT_EQ(in_home_recorded.restaurant_digest, home_restaurant()->digest());
    EXPECT_NE(replay_to_json(in_home_recorded).find("  \"restaurant_digest\": \""),
              std::string::npos);
    // Named as what it is, the home restaurant unchanged, it plays as it did without the names.
    Replay with_names = recorded;
    with_names.restaurant = "tavolune";
    with_names.restaurant_digest = home_restaurant()->digest();
    const std::string text = replay_to_json(with_names);
    Replay back;
    std::string problem;
    ASSERT_TRUE(replay_from_json(text, back, problem)) << problem;
    EXPECT_EQ(back.restaurant, "tavolune");
    EXPECT_EQ(back.restaurant_digest, with_names.restaurant_digest);
    write(file, text);
    int code = -1;
    EXPECT_EQ(verify(file, code), "Replay matches: " + describe_summary(recorded.summary) + "\n");
    EXPECT_EQ(code, 0);
}

TEST_F(ReplayTest, DamagedFilesAreRefusedWithTheirReason) {
    const auto file = record({300, hand_keys, 0});
    const std::string good = text_of(file);
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        const char* message;
    };
    // The frame times come last in the file.
    const std::string format = "\"format\": " + std::to_string(Replay::kFormat);
    // The frame times come last; `text_form` writes them as the first format did.
    auto frames_are = [&](std::string t, const char* count, const std::string& frames,
                          bool text_form = true) {
        if (text_form) t.replace(t.find(format), format.size(), "\"format\": 1");
        return t.substr(0, t.find("\"frameCount\": ")) + "\"frameCount\": " + count +
               ",\n  \"frames\": \"" + frames + "\"\n}\n";
    };
    auto swap = [](std::string t, const std::string& from, const std::string& to) {
        const auto at = t.find(from);
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    const std::vector<Case> cases = {
        {"truncated", [](std::string t) { return t.substr(0, t.size() / 2); }, "not JSON ("},
        {"not JSON", [](std::string) { return std::string("\x01\x02 garbage"); }, "not JSON ("},
        {"future version", [&](std::string t) { return swap(t, format, "\"format\": 7"); },
         "recorded by a newer game (format 7, this game reads format 2)"},
        {"foreign file", [](std::string) { return SaveSystem::rules_to_text(default_rule_sets()); },
         "not a Tavolune replay"},
        {"frame times", [&](std::string t) { return swap(t, "\"frames\": \"", "\"frames\": \"*"); },
         "the frame times are damaged (not Z85)"},
        {"frame times not zlib",
         [&](std::string t) { return frames_are(t, "2", "0aaaaaaaaaa", false); },
         "the frame times are damaged (not zlib)"},
        {"packed frame of 1e30 s",
         [&](std::string t) { return frames_are(t, "1", pack_frame_times({1e30f}), false); },
         "frame 1 lasts 1e+30 s, longer than a frame can (0.05 s)"},
        {"text frame times damaged", [&](std::string t) { return frames_are(t, "1", "*"); },
         "the frame times are damaged at frame 1"},
        {"frames missing",
         [&](std::string t) { return swap(t, "\"frameCount\": ", "\"frameCount\": 9"); },
         "the file is cut short"},
        {"rules",
         [&](std::string t) { return swap(t, "\"role\": \"Host\"", "\"role\": \"Chef\""); },
         "the rules at the start are damaged"},
        {"two input changes in one frame",
         [&](std::string t) { return swap(t, "\"inputs\": [", "\"inputs\": [[0,0],[0,0],"); },
         "an input entry is out of order or range"},
        {"frame count too small", [&](std::string t) { return frames_are(t, "1", "AA"); },
         "the frame count is damaged: it says 1 frames, the frame times hold 2"},
        {"frame of 1e30 s", [&](std::string t) { return frames_are(t, "1", "!7149f2ca"); },
         "frame 1 lasts 1e+30 s, longer than a frame can (0.05 s)"},
        {"frame of 1e9 s", [&](std::string t) { return frames_are(t, "2", "A!4e6e6b28"); },
         "frame 2 lasts 1e+09 s"},
    };
    for (const Case& c : cases) {
        write(file, c.damage(good));
        int code = -1;
        const std::string line = verify(file, code);
        EXPECT_EQ(code, 2) << c.name;
        EXPECT_EQ(line.rfind("Replay cannot be read: ", 0), 0u) << c.name << ": " << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << c.name << ": " << line;
    }
    // Past the largest recording the recorder writes, the file is not read at all.
    write(file, good.substr(0, good.size() - 2) + std::string(Replay::kMaxFileBytes, ' ') + "}\n");
    int too_large = -1;
    EXPECT_NE(verify(file, too_large).find("larger than the 4 MB a recording may hold"),
              std::string::npos);
    EXPECT_EQ(too_large, 2);
    int code = -1;
    EXPECT_EQ(verify(dir_ / "replays" / "none.replay.json", code)
                  .rfind("Replay cannot be read: no such file", 0),
              0u);
    EXPECT_EQ(code, 2);
}

// "Matches" must mean the whole summary agrees: an edited end, win or time is a divergence. A
// recording of another version with a format this game reads plays, and the line says so.
TEST_F(ReplayTest, MatchesOnlyWhenEverySummaryFieldAgrees) {
    Replay recorded;
    const auto file = record({300, hand_keys, 0}, &recorded);
    const std::string good = text_of(file);
    const std::size_t summary = good.find("\"summary\": {");
    ASSERT_NE(summary, std::string::npos);
    // Replaces the summary's `key` value (up to the next ',' or '}') with `value`.
    auto edit = [&](const std::string& key, const std::string& value) {
        std::string t = good;
        const std::size_t at = t.find("\"" + key + "\": ", summary) + key.size() + 4;
        t.replace(at, t.find_first_of(",}", at) - at, value);
        return t;
    };
    const struct {
        const char* name;
        std::string text;
        const char* difference;
    } cases[] = {
        {"reason", edit("reason", "\"Reached 150 points\""),
         "end \"Reached 150 points\" recorded, \"left\" replayed"},
        {"won", edit("won", "true"), "won yes recorded, no replayed"},
        {"ended", edit("ended", "true"), "the recording ended (left), the replay goes on"},
        {"score", edit("score", std::to_string(recorded.summary.score + 30)), "score "},
        {"time", edit("time", "999"), "end time 999 s recorded, "},
    };
    for (const auto& c : cases) {
        write(file, c.text);
        int code = -1;
        const std::string line = verify(file, code);
        EXPECT_EQ(code, 1) << c.name << ": " << line;
        EXPECT_EQ(line.rfind("Replay diverges at t=", 0), 0u) << c.name << ": " << line;
        EXPECT_NE(line.find(c.difference), std::string::npos) << c.name << ": " << line;
    }
    std::string later = good;
    const std::string version = "\"gameVersion\": \"" + std::string(Replay::kGameVersion) + "\"";
    later.replace(later.find(version), version.size(), "\"gameVersion\": \"1.3\"");
    write(file, later);
    int code = -1;
    EXPECT_EQ(verify(file, code), "Replay matches: " + describe_summary(recorded.summary) +
                                      " (recorded by version 1.3, this is " + Replay::kGameVersion +
                                      ")\n");
    EXPECT_EQ(code, 0);
}

TEST_F(ReplayTest, TheNewestTwentyAndEveryHighScoreRecordingAreKept) {
    const auto folder = dir_ / "replays";
    std::filesystem::create_directories(folder);
    auto own = [](int n) { return "replay-0000" + std::to_string(n) + "-seed0.replay.json"; };
    for (int i = 10; i < 40; ++i) write(folder / own(i), "{}");
    write(folder / "notes.txt", "mine");
    SaveSystem::HighScore best;
    best.score = 900;
    best.replay = own(11);
    SaveSystem::record_high_score(best, nullptr);
    ServiceRecorder::prune(folder);
    EXPECT_TRUE(std::filesystem::exists(folder / own(11)));
    EXPECT_FALSE(std::filesystem::exists(folder / own(10)));
    EXPECT_FALSE(std::filesystem::exists(folder / own(19)));
    EXPECT_TRUE(std::filesystem::exists(folder / own(20)));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
    EXPECT_EQ(SaveSystem::load_high_scores().front().replay, best.replay);
}

// The player's own copies beside the recordings are never pruned, whatever their names; the
// recorder's are pruned by their number, not by how their names sort.
TEST_F(ReplayTest, OnlyTheRecordersOwnNamesArePrunedByTheirNumber) {
    const auto folder = dir_ / "replays";
    std::filesystem::create_directories(folder);
    const char* theirs[] = {
        "aaa_friend.replay.json",
        "zzz_friend.replay.json",
        "replay-9223372036854775807-seed0.replay.json",  // past any number the recorder uses
        "replay-99999999999999999999-seed0.replay.json",
        "replay-000001-seedX.replay.json",
        "replay--5-seed0.replay.json",
        "replay-000002.replay.json",
    };
    for (const char* name : theirs) write(folder / name, "kept");
    // 9 sorts after 10 by name, before it by number.
    for (int n = 1; n <= 25; ++n)
        write(folder / ("replay-" + std::to_string(n) + "-seed0.replay.json"), "{}");
    ServiceRecorder::prune(folder);
    for (const char* name : theirs) EXPECT_EQ(text_of(folder / name), "kept") << name;
    for (int n = 1; n <= 25; ++n) {
        const bool kept = std::filesystem::exists(
            folder / ("replay-" + std::to_string(n) + "-seed0.replay.json"));
        EXPECT_EQ(kept, n > 5) << n;
    }
}

// A planted huge number must not wrap the next one round, nor may two services with one seed
// share a name: each recording gets a file of its own and nothing is written over.
TEST_F(ReplayTest, ANewRecordingNeverOverwritesAnother) {
    const auto folder = dir_ / "replays";
    std::filesystem::create_directories(folder);
    const auto planted = folder / "replay-9223372036854775807-seed3.replay.json";
    write(planted, "mine");
    const auto first = record({60, hand_keys, 0});
    const auto second = record({60, hand_keys, 0});
    EXPECT_EQ(first.filename(), "replay-000001-seed3.replay.json");
    EXPECT_EQ(second.filename(), "replay-000002-seed3.replay.json");
    EXPECT_EQ(text_of(planted), "mine");
}

// A high-score entry names its recording; the table is a file anyone can edit, so only a plain
// name of a file in the replays folder is opened.
TEST_F(ReplayTest, AHighScoreRecordingIsOnlyAPlainNameInTheReplaysFolder) {
    const char* refused[] = {
        "../../outside.json", "/etc/passwd", "sub/x.replay.json", "..", ".", "",
        "a\\b.replay.json"};
    for (const char* name : refused)
        EXPECT_TRUE(ServiceRecorder::recording_path(name).empty()) << name;
    EXPECT_EQ(ServiceRecorder::recording_path("replay-000001-seed0.replay.json"),
              ServiceRecorder::folder() / "replay-000001-seed0.replay.json");
    EXPECT_EQ(ServiceRecorder::recording_path("my copy.replay.json"),
              ServiceRecorder::folder() / "my copy.replay.json");
}

// The recorder writes nothing the reader would refuse: a service past the longest recording is
// not recorded, and the log and the results screen say why.
TEST_F(ReplayTest, AServicePastTheLongestRecordingIsNotRecorded) {
    Service service(config());
    service.start();
    ServiceRecorder recorder;
    recorder.start(service.config());
    for (std::size_t i = 0; i <= Replay::kMaxFrames; ++i) recorder.frame(0.0069f, ManagerInput{});
    std::string problem;
    EXPECT_EQ(recorder.finish(service, problem), "");
    EXPECT_EQ(problem, "the service ran past the 1728000 frames a recording holds");
    EXPECT_TRUE(recorder.replay().frames.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "replays"));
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
