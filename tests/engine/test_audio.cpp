/*
 * Checks the audio bank in two layers: first the volume arithmetic and voice choice as plain
 * functions, then loading and playing real sound files through the bank's shared state. Effects
 * spread over a pool of voices while music has a single voice, and the tests read both back to see
 * which sound, volume and pitch each play left there. A sound has to be loaded under an id before
 * a play can take a voice. The last tests go through the game's catalogue, which supplies file,
 * volume and channel for an id.
 */
#include "engine/audio.h"
#include "game/service/sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

// The longest cue, so every voice is still sounding when the next play comes.
const std::string kLongSound = "res/sounds/lose.ogg";

// --- pure arithmetic and voice choice ------------------------------------------------------

TEST(AudioMixing, EffectVolumeScalesByEffectsAndMaster) {
    // The three factors are percentages and multiply: effects 50, volume 80 and master 50 give 80
    // * 0.5 * 0.5 = 20. A zero in effects or master silences the result whatever the others are.
    struct Case {
        float effects, volume, master, expected;
    };
    const Case cases[] = {
        {100, 55, 100, 55}, {50, 80, 50, 20}, {0, 80, 100, 0}, {100, 80, 0, 0}, {25, 100, 100, 25},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Audio::effect_volume(c.effects, c.volume, c.master), c.expected);
        // The same table serves the music voice, with the first factor standing for the music
        // setting, so both formulas must stay equal.
        EXPECT_FLOAT_EQ(Audio::music_voice_volume(c.effects, c.volume, c.master), c.expected);
    }
}

TEST(AudioMixing, PicksTheFirstFreeVoiceElseTheFirstVoice) {
    // The braces set every flag to false; without them the array would start with indeterminate
    // values.
    std::array<bool, Audio::kVoices> playing{};
    EXPECT_EQ(Audio::pick_voice(playing), 0u);
    playing[0] = playing[1] = playing[2] = true;
    EXPECT_EQ(Audio::pick_voice(playing), 3u);
    playing.fill(true);
    playing[15] = false;
    EXPECT_EQ(Audio::pick_voice(playing), 15u);
    playing[15] = true;
    // With no voice free the choice falls back to index 0, the same answer as for an idle pool, so
    // a caller can't tell from the index alone whether it cuts a sound off.
    EXPECT_EQ(Audio::pick_voice(playing), 0u);
}

// --- the bank, on the null audio device ----------------------------------------------------

class AudioBank : public ::testing::Test {
protected:
    // The bank is static and outlives a test, so it is emptied beforehand too: sounds, volumes or
    // voices left by other tests in this process would upset the checks on voice 0.
    void SetUp() override { Audio::shutdown(); }
    void TearDown() override { Audio::shutdown(); }

    static bool any_effect_used() {
        for (std::size_t i = 0; i < Audio::kVoices; ++i) {
            // Looks at the sound's name, not at whether it is playing, so a voice whose sound has
            // already ended still counts as used.
            if (!Audio::effect_voice(i).sound.empty()) return true;
        }
        return false;
    }
};

TEST_F(AudioBank, SeventeenthEffectStealsTheFirstVoice) {
    // The bound is inclusive: one sound more than there are voices, s0 to s16 for sixteen voices.
    // The literal "s16" below relies on that count.
    for (int i = 0; i <= static_cast<int>(Audio::kVoices); ++i) {
        ASSERT_TRUE(Audio::load("s" + std::to_string(i), kLongSound));
    }
    for (std::size_t i = 0; i < Audio::kVoices; ++i) {
        Audio::play("s" + std::to_string(i), 100, 1, Audio::Effects);
    }
    for (std::size_t i = 0; i < Audio::kVoices; ++i) {
        EXPECT_EQ(Audio::effect_voice(i).sound, "s" + std::to_string(i));
        EXPECT_TRUE(Audio::effect_voice(i).playing) << i;
    }
    Audio::play("s16", 100, 1, Audio::Effects);
    EXPECT_EQ(Audio::effect_voice(0).sound, "s16");
    EXPECT_TRUE(Audio::effect_voice(0).playing);
    // Only the stolen voice changes; its neighbour keeps the sound it had.
    EXPECT_EQ(Audio::effect_voice(1).sound, "s1");
}

TEST_F(AudioBank, SilentEffectsStartNoVoice) {
    ASSERT_TRUE(Audio::load("cue", kLongSound));
    // Each row is master, effects, music. The first row mutes through effects, the second through
    // master, and the third leaves everything audible.
    const float settings[][3] = {{100, 0, 100}, {0, 100, 100}, {100, 100, 100}};
    for (const auto& s : settings) {
        Audio::set_volumes(s[0], s[1], s[2]);
        Audio::play("cue", 100, 1, Audio::Effects);
        Audio::play("cue", 0, 1, Audio::Effects);
    }
    // Only the one audible play (the third setting at volume 100) took a voice.
    EXPECT_EQ(Audio::effect_voice(0).sound, "cue");
    EXPECT_EQ(Audio::effect_voice(1).sound, "");
}

TEST_F(AudioBank, VolumeChangesFollowTheMusicVoiceButNotPlayingEffects) {
    ASSERT_TRUE(Audio::load("jingle", kLongSound));
    ASSERT_TRUE(Audio::load("cue", kLongSound));
    Audio::play("jingle", 80, 1, Audio::Music);
    Audio::play("cue", 60, 1, Audio::Effects);
    EXPECT_NEAR(Audio::music_voice().volume, 80, 0.01);

    // The music voice is worked out again from the volume it was played at: 80 * 0.5 * 0.5 = 20.
    // The effect keeps the 60 it started with, although the effects setting drops to 10.
    Audio::set_volumes(50, 10, 50);
    EXPECT_NEAR(Audio::music_voice().volume, 20, 0.01);
    EXPECT_NEAR(Audio::effect_voice(0).volume, 60, 0.01);
    Audio::set_master_volume(100);
    // The music setting is still 50, so the jingle rises to 80 * 0.5 * 1 = 40. Scaling the current
    // 20 without the original 80 would lose the sound's own level.
    EXPECT_NEAR(Audio::music_voice().volume, 40, 0.01);
}

TEST_F(AudioBank, VolumesAreClampedAndANonNumberIsSilence) {
    // One bad value for each setting: 150 comes down to 100, -5 goes up to 0, and the NaN becomes
    // 0. A NaN fails every ordered comparison, so a clamp built on comparisons alone could let it
    // through.
    Audio::set_volumes(150, -5, std::nanf(""));
    EXPECT_EQ(Audio::master_volume(), 100);
    EXPECT_EQ(Audio::effects_volume(), 0);
    EXPECT_EQ(Audio::music_volume(), 0);
}

TEST_F(AudioBank, ANewJingleCutsTheOldOneOnTheSameVoice) {
    ASSERT_TRUE(Audio::load("rush", kLongSound));
    ASSERT_TRUE(Audio::load("win", kLongSound));
    Audio::play("rush", 80, 1, Audio::Music);
    Audio::play("win", 85, 1, Audio::Music);
    EXPECT_EQ(Audio::music_voice().sound, "win");
    EXPECT_TRUE(Audio::music_voice().playing);
    EXPECT_NEAR(Audio::music_voice().volume, 85, 0.01);
    // Neither jingle may spill into the effects pool, even while the music voice is busy.
    EXPECT_FALSE(any_effect_used());
}

TEST_F(AudioBank, MissingFileIsLoggedOnceAndPlaysSilently) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Audio::load("ghost", "res/sounds/ghost.ogg"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error: Audio: could not load res/sounds/ghost.ogg (the game runs without "
                       "this sound)\n"),
              std::string::npos)
        << err;
    EXPECT_FALSE(Audio::has_sound("ghost"));
    // Playing an id that failed to load must leave the voices of both channels untouched.
    Audio::play("ghost", 100, 1, Audio::Effects);
    Audio::play("ghost", 100, 1, Audio::Music);
    EXPECT_FALSE(any_effect_used());
    EXPECT_EQ(Audio::music_voice().sound, "");
}

TEST_F(AudioBank, ShutdownLeavesAFreshBankBehind) {
    ASSERT_TRUE(Audio::load("cue", kLongSound));
    Audio::set_volumes(10, 20, 30);
    Audio::play("cue", 100, 1, Audio::Effects);
    Audio::shutdown();
    EXPECT_FALSE(Audio::has_sound("cue"));
    EXPECT_EQ(Audio::master_volume(), 100);
    EXPECT_EQ(Audio::effects_volume(), 100);
    EXPECT_EQ(Audio::music_volume(), 100);
    EXPECT_FALSE(any_effect_used());
}

// Volumes alone (the options applied at start) leave the sound device closed; a run without a
// window never opens it, so a machine without sound hears no complaint from the audio library.
TEST_F(AudioBank, OnlyASoundOpensTheDeviceAndAHeadlessRunNever) {
    Audio::set_volumes(10, 20, 30);
    // "cue" is not loaded yet, so this play finds nothing and must not open the device either.
    Audio::play("cue", 100, 1, Audio::Effects);
    EXPECT_FALSE(Audio::device_in_use());
    EXPECT_EQ(Audio::master_volume(), 10);
    Audio::set_headless(true);
    // A headless load reports false and registers nothing, so the same id can be loaded normally
    // once headless mode is off.
    EXPECT_FALSE(Audio::load("cue", kLongSound));
    Audio::play("cue", 100, 1, Audio::Music);
    EXPECT_FALSE(Audio::device_in_use());
    EXPECT_FALSE(Audio::has_sound("cue"));
    Audio::set_headless(false);
    ASSERT_TRUE(Audio::load("cue", kLongSound));
    EXPECT_TRUE(Audio::device_in_use());
}

// --- the game's catalogue ------------------------------------------------------------------

TEST_F(AudioBank, EveryCatalogueSoundShipsAndLoads) {
    ::testing::internal::CaptureStderr();
    Sounds::load_all();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    for (const Sounds::Entry& entry : Sounds::catalogue()) {
        EXPECT_TRUE(Audio::has_sound(entry.id)) << entry.id;
    }
}

TEST_F(AudioBank, CataloguePlaysByExactIdWithItsVolumeAndChannel) {
    Sounds::load_all();
    // Ids are case-sensitive: "Ui_move" is as unknown as "nope", and neither takes a voice.
    Sounds::play("Ui_move");
    Sounds::play("nope");
    EXPECT_FALSE(any_effect_used());
    Sounds::play("ui_move");
    EXPECT_EQ(Audio::effect_voice(0).sound, "ui_move");
    // The volumes are at their full defaults after the reset, so the voice shows the catalogue's
    // own 55 unscaled.
    EXPECT_NEAR(Audio::effect_voice(0).volume, 55, 0.01);
    EXPECT_FLOAT_EQ(Audio::effect_voice(0).pitch, 1.f);
    Sounds::play("lose");
    EXPECT_EQ(Audio::music_voice().sound, "lose");
    EXPECT_NEAR(Audio::music_voice().volume, 85, 0.01);
}

TEST_F(AudioBank, VariedPitchFollowsOneFixedSequenceEvenForUnknownIds) {
    Sounds::load_all();
    // Puts the pitch sequence back at its start; varied plays made earlier in the process would
    // otherwise shift each value compared below.
    Sounds::reset_pitch_for_tests();
    // Seed, engine and range must match those behind play_varied, or the two sequences part at the
    // first draw.
    std::minstd_rand reference(12345);
    std::uniform_real_distribution<float> pitch(0.94f, 1.06f);
    float expected[5];
    for (float& p : expected) p = pitch(reference);

    // Every call uses up one draw, known id or not. The two "nope" calls consume draws 0 and 3
    // without taking a voice, so "seat" gets draw 1 on voice 0, "paid" draw 2 on voice 1, and
    // "win" draw 4 on the music voice.
    for (const char* id : {"nope", "seat", "paid", "nope", "win"}) Sounds::play_varied(id);
    EXPECT_EQ(Audio::effect_voice(0).sound, "seat");
    EXPECT_FLOAT_EQ(Audio::effect_voice(0).pitch, expected[1]);
    EXPECT_EQ(Audio::effect_voice(1).sound, "paid");
    EXPECT_FLOAT_EQ(Audio::effect_voice(1).pitch, expected[2]);
    EXPECT_FLOAT_EQ(Audio::music_voice().pitch, expected[4]);
}

}  // namespace
