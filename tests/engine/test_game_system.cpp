#include "engine/game_system.h"

#include <gtest/gtest.h>

namespace {

struct LetterboxCase {
    float window_w, window_h;
    Viewport expected;
};

TEST(Letterbox, BarsGoOnTheLongSides) {
    const sf::Vector2f view{1920.f, 1080.f};
    const LetterboxCase cases[] = {
        {2560.f, 1080.f, {0.125f, 0.f, 0.75f, 1.f}},
        {1280.f, 1024.f, {0.f, 0.1484375f, 1.f, 0.703125f}},
        {1600.f, 900.f, {0.f, 0.f, 1.f, 1.f}},
        {3840.f, 2160.f, {0.f, 0.f, 1.f, 1.f}},
    };
    for (const auto& c : cases) {
        const Viewport vp = letterbox_viewport({c.window_w, c.window_h}, view);
        EXPECT_FLOAT_EQ(vp.left, c.expected.left) << c.window_w << "x" << c.window_h;
        EXPECT_FLOAT_EQ(vp.top, c.expected.top) << c.window_w << "x" << c.window_h;
        EXPECT_FLOAT_EQ(vp.width, c.expected.width) << c.window_w << "x" << c.window_h;
        EXPECT_FLOAT_EQ(vp.height, c.expected.height) << c.window_w << "x" << c.window_h;
    }
}

TEST(DisplaySettings, ModeNamesFallBackToWindowed) {
    EXPECT_STREQ(window_mode_name(DisplaySettings::Windowed), "Windowed");
    EXPECT_STREQ(window_mode_name(DisplaySettings::Borderless), "Borderless");
    EXPECT_STREQ(window_mode_name(DisplaySettings::Fullscreen), "Fullscreen");
    EXPECT_STREQ(window_mode_name(static_cast<DisplaySettings::Mode>(7)), "Windowed");
}

TEST(DisplaySettings, DefaultsAreA1600By900VsyncWindow) {
    const DisplaySettings d;
    EXPECT_EQ(d.width, 1600u);
    EXPECT_EQ(d.height, 900u);
    EXPECT_EQ(d.mode, DisplaySettings::Windowed);
    EXPECT_TRUE(d.vsync);
}

}  // namespace
