/*
 * Checks the options as a plain value first, then what applying them does to the running program.
 * The value tests cover defaults, key conflicts and the clamped resolution, and touch nothing
 * outside the Options object. The apply() tests write to bindings, volumes and display settings
 * that outlive a single test, so they put back what they change before they end.
 */
#include "engine/audio.h"
#include "engine/game_system.h"
#include "engine/input.h"
#include "game/save/options.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using K = sf::Keyboard;

// Options with one remappable action (by file id) given another key.
Options with_key(const std::string& id, Input::Key key) {
    Options o = Options::defaults();
    for (std::size_t i = 0; i < Options::kRemappable; ++i) {
        // keys[i] belongs to remappable()[i], so the position found in one list is valid in the
        // other. An id that matches no entry leaves the defaults unchanged, without an error.
        if (id == Options::remappable()[i].id) o.keys[i] = key;
    }
    return o;
}

TEST(OptionsModel, DefaultsMatchTheBindingsAndHaveNoProblem) {
    const Options o = Options::defaults();
    EXPECT_EQ(o.display(), DisplaySettings{});
    EXPECT_EQ(o.master, 80);
    EXPECT_EQ(o.effects, 100);
    EXPECT_EQ(o.music, 70);
    // Follows the order of remappable() and needs an entry for each action, since the loop below
    // indexes it up to kRemappable.
    const Input::Key expected[] = {K::W, K::S, K::A, K::D, K::E, K::Q, K::R, K::F1, K::F12};
    for (std::size_t i = 0; i < Options::kRemappable; ++i) EXPECT_EQ(o.keys[i], expected[i]) << i;
    EXPECT_EQ(o.problem(), "");
    EXPECT_EQ(Options{}, o) << "a plain Options holds the default keys too";
}

TEST(OptionsModel, ProblemNamesTheFirstFaultInListOrder) {
    Options calm_none = with_key("calm", K::Unknown);
    Options reserved_then_clash = with_key("up", K::Escape);
    reserved_then_clash.keys[7] = K::F12;  // debug and screenshot share F12 as well
    // Here up (0) and interact (4) share W, while down (1) and right (3) share S. The expected
    // answer is the pair whose earlier action comes first, so up/interact wins although right
    // stands before interact.
    Options two_clashes = with_key("interact", K::W);
    two_clashes.keys[3] = K::S;  // "right" on "down"'s key: later in the list than up/interact
    const struct {
        Options options;
        const char* problem;
    } cases[] = {
        {with_key("up", K::S), "Move up and Move down share a key"},
        {with_key("down", K::W), "Move up and Move down share a key"},
        {with_key("up", K::E), "Move up and Interact share a key"},
        {with_key("screenshot", K::Escape), "Esc is kept for pause / back"},
        {with_key("screenshot", K::Space), "Enter and Space are kept for confirm"},
        {with_key("debug", K::Enter), "Enter and Space are kept for confirm"},
        {with_key("calm", K::Backspace), "Backspace is kept for back"},
        {with_key("edit_rules", K::Left), "The arrow keys always move and work the menus"},
        {calm_none, "Calm group has no key"},
        {reserved_then_clash, "Esc is kept for pause / back"},
        {two_clashes, "Move up and Interact share a key"},
        {with_key("calm", K::F5), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.options.problem(), c.problem);
}

TEST(OptionsModel, ReservedKeysOnly) {
    EXPECT_EQ(Options::reserved(K::Up), "The arrow keys always move and work the menus");
    EXPECT_EQ(Options::reserved(K::Down), "The arrow keys always move and work the menus");
    EXPECT_EQ(Options::reserved(K::Right), "The arrow keys always move and work the menus");
    // Unknown counts as free here; a missing key is reported by problem(), not by reserved().
    for (const Input::Key free_key : {K::A, K::Tab, K::F1, K::Unknown, K::Numpad0}) {
        EXPECT_EQ(Options::reserved(free_key), "") << free_key;
    }
}

TEST(OptionsModel, DisplayClampsTheResolutionIndex) {
    const struct {
        int index;
        unsigned width, height;
    } cases[] = {{0, 1280, 720}, {1, 1600, 900}, {2, 1920, 1080}, {7, 1920, 1080}, {-2, 1280, 720}};
    // An index outside 0 to 2 goes to the nearest end: 7 gives 1920x1080 and -2 gives 1280x720.
    for (const auto& c : cases) {
        Options o;
        o.resolution = c.index;
        o.window = DisplaySettings::Borderless;
        o.vsync = false;
        const DisplaySettings d = o.display();
        EXPECT_EQ(d.width, c.width) << c.index;
        EXPECT_EQ(d.height, c.height) << c.index;
        EXPECT_EQ(d.mode, DisplaySettings::Borderless);
        EXPECT_FALSE(d.vsync);
    }
}

TEST(OptionsModel, ApplyWithoutDisplaySetsVolumesAndKeysButNotTheWindow) {
    // Calm has to start on its default key Q, or the check that an Unknown key leaves it alone
    // would depend on earlier tests.
    Input::reset_for_tests();
    const DisplaySettings before = GameSystem::get_display();
    Options o = with_key("interact", K::F);
    o.keys[5] = K::Unknown;  // calm: no key keeps the current one
    o.resolution = 2;
    o.window = DisplaySettings::Fullscreen;
    o.master = 10;
    o.effects = 20;
    o.music = 30;
    o.apply(false);
    EXPECT_EQ(GameSystem::get_display(), before);
    EXPECT_EQ(Audio::master_volume(), 10.f);
    EXPECT_EQ(Audio::effects_volume(), 20.f);
    EXPECT_EQ(Audio::music_volume(), 30.f);
    EXPECT_EQ(Input::primary_key(Input::Interact), K::F);
    EXPECT_EQ(Input::primary_key(Input::Calm), K::Q);
    Input::reset_for_tests();
    // Brings the volumes back to their defaults; false keeps the window out of it.
    Options::defaults().apply(false);
}

TEST(OptionsModel, ApplyWithDisplayHandsTheWindowOver) {
    const DisplaySettings before = GameSystem::get_display();
    Options o = Options::defaults();
    // Resolution and vsync differ from the defaults, so a display still at its default settings
    // cannot pass the comparison.
    o.resolution = 0;
    o.vsync = false;
    o.apply(true);
    EXPECT_EQ(GameSystem::get_display(), o.display());
    GameSystem::set_display(before);
    Input::reset_for_tests();
}

}  // namespace
