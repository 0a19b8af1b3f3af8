#include "game/restaurants/restaurant_def.h"
#include "game/save/options.h"
#include "game/save/save_system.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/target_choice.h"
#include "tests/support/font_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Frame = TargetChoice::Frame;

constexpr float kCentre = 960.f;
constexpr float kTop = 200.f;

class TargetChoiceTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        if (!ready()) return;
        dir = std::filesystem::path(::testing::TempDir()) /
              ("target_choice_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        SaveSystem::init(dir, dir);
        Options::current() = Options::defaults();
        PlaySettings::current() = PlaySettings();
        // The middle target, so a step either way shows.
        PlaySettings::current().use_target(1);
    }
    void TearDown() override {
        Options::current() = Options::defaults();
        PlaySettings::current() = PlaySettings();
        std::filesystem::remove_all(dir);
    }

    // The centre of chip i.
    static sf::Vector2f over(int i) {
        const float row = 3.f * TargetChoice::kChipWidth + 2.f * TargetChoice::kGap;
        return {kCentre - row / 2.f +
                    static_cast<float>(i) * (TargetChoice::kChipWidth + TargetChoice::kGap) +
                    TargetChoice::kChipWidth / 2.f,
                kTop + TargetChoice::kChipHeight / 2.f};
    }

    static Frame keys(bool left, bool right) {
        Frame f;
        f.left = left;
        f.right = right;
        return f;
    }

    static Frame click(sf::Vector2f at) {
        Frame f;
        f.clicked = true;
        f.pointer = at;
        return f;
    }

    std::filesystem::path dir;
};

// Left / Right step from the target in force and stop at either end; a click picks the chip under
// it; both keys in one frame step left then right. A change is saved and put in force.
TEST_F(TargetChoiceTest, KeysAndClicksOnAFrameMoveTheChoice) {
    struct Case {
        const char* what;
        Frame frame;
        bool changed;
        int chosen;
    };
    const Case cases[] = {
        {"nothing", Frame{}, false, 1},
        {"Left", keys(true, false), true, 0},
        {"Right", keys(false, true), true, 2},
        {"Left then Right", keys(true, true), true, 1},
        {"a click on the first chip", click(over(0)), true, 0},
        {"a click on the last chip", click(over(2)), true, 2},
        {"a click on the chip in force", click(over(1)), false, 1},
        {"a click beside the row", click({over(2).x + 400.f, over(2).y}), false, 1},
        {"a pointer over a chip without a click",
         [] {
             Frame f;
             f.pointer = over(0);
             return f;
         }(),
         false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        TargetChoice row;
        row.setup(font, kCentre, kTop, {}, PlaySettings::current());
        ASSERT_EQ(row.chosen, 1);
        EXPECT_EQ(row.update(c.frame), c.changed);
        EXPECT_EQ(row.chosen, c.chosen);
        EXPECT_EQ(SaveSystem::load_options().target,
                  c.changed ? c.chosen : Options::defaults().target);
    }
}

// Pressed at the end of the row, the key changes nothing; with --win-score nothing moves it.
TEST_F(TargetChoiceTest, TheEndsHoldAndAFixedScoreTakesNoChoice) {
    TargetChoice row;
    row.setup(font, kCentre, kTop, {}, PlaySettings::current());
    ASSERT_TRUE(row.update(keys(true, false)));
    ASSERT_EQ(row.chosen, 0);
    EXPECT_FALSE(row.update(keys(true, false)));
    EXPECT_EQ(row.chosen, 0);
    PlaySettings::current().win_score_fixed = true;
    TargetChoice fixed;
    fixed.setup(font, kCentre, kTop, {}, PlaySettings::current());
    const int before = fixed.chosen;
    EXPECT_FALSE(fixed.update(keys(false, true)));
    EXPECT_FALSE(fixed.update(click(over(2))));
    EXPECT_EQ(fixed.chosen, before);
}

}  // namespace

namespace {

// In another restaurant the chips carry its three scores, the choice plays to them, and only a
// run won there marks a target won: a Tavolune win at the same score marks nothing.
TEST_F(TargetChoiceTest, TheRowIsTheRestaurantInForcesOwn) {
    auto cafe = std::make_shared<RestaurantDef>();
    cafe->id = "cafe";
    cafe->name = "Little Cafe";
    cafe->targets = {1800, 2600, 4100};
    PlaySettings::current().use_restaurant(cafe);
    SaveSystem::HighScore house;
    house.score = 2700;
    house.won = true;
    house.target = 2600;
    SaveSystem::record_high_score(house, nullptr);
    EXPECT_EQ(TargetChoice::won_targets(PlaySettings::current()),
              (std::array<bool, 3>{false, false, false}));
    SaveSystem::HighScore here = house;
    here.restaurant = "cafe";
    SaveSystem::record_high_score(here, nullptr);
    EXPECT_EQ(TargetChoice::won_targets(PlaySettings::current()),
              (std::array<bool, 3>{false, true, false}));

    TargetChoice row;
    row.setup(font, kCentre, kTop, TargetChoice::won_targets(PlaySettings::current()),
              PlaySettings::current());
    EXPECT_EQ(row.chosen, 1);
    EXPECT_EQ(row.texts[3].getString().toAnsiString(), "2,600 . won");
    EXPECT_EQ(row.texts[5].getString().toAnsiString(), "4,100");
    EXPECT_TRUE(row.update(keys(true, false)));
    EXPECT_EQ(PlaySettings::current().win_score, 1800);
    EXPECT_EQ(row.play_label("Play"), "Play: Relaxed");
}

}  // namespace
