/*
 * Checks the parts of the game system that need neither a window nor a running loop: fitting the
 * view into a window, placing a window on the desktop, choosing screenshot names and the display
 * settings. Most tests run tables of inputs through pure functions. The one exception asks the
 * game system itself for two screenshots and then withdraws the pending request.
 */
#include "engine/game_system.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The expected viewport is in fractions of the window, from 0 to 1, not in pixels.
struct LetterboxCase {
    float window_w, window_h;
    Viewport expected;
};

TEST(Letterbox, BarsGoOnTheLongSides) {
    const sf::Vector2f view{1920.f, 1080.f};
    // A 2560 x 1080 window shows the 16:9 view 1920 wide: 1920 / 2560 = 0.75, with 0.125 left over
    // on each side. At 1280 x 1024 the view is 720 high: 720 / 1024 = 0.703125, with bars of
    // 0.1484375 above and below. Windows of the view's own shape get no bars at any size.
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

TEST(WindowPlacement, WindowsAreCentredOnTheDesktop) {
    struct Case {
        sf::Vector2u desktop, window;
        sf::Vector2i expected;
    };
    // Each axis takes half the spare room: (1920 - 1600) / 2 = 160 and (1080 - 900) / 2 = 90. An
    // axis without room gives 0 by itself, so 1280 x 1024 on 1366 x 768 is still centred across,
    // at 43. The sizes are unsigned, so a plain subtraction for a window that is too large would
    // wrap to a huge number.
    const Case cases[] = {
        {{1920, 1080}, {1600, 900}, {160, 90}},
        // A tall desktop: the height is centred with the height, not the width.
        {{1080, 1920}, {800, 600}, {140, 660}},
        {{1920, 1080}, {1920, 1080}, {0, 0}},
        // Larger than the desktop: the title bar stays reachable at the top left.
        {{1366, 768}, {1600, 900}, {0, 0}},
        {{1366, 768}, {1280, 1024}, {43, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(centred_window_position(c.desktop, c.window), c.expected)
            << c.window.x << "x" << c.window.y << " on " << c.desktop.x << "x" << c.desktop.y;
    }
}

TEST(ScreenshotName, ATakenNameGetsACounterBeforeTheExtension) {
    struct Case {
        std::set<std::string> taken;
        std::string expected;
    };
    // The counter starts at 2, as the plain name counts as the first, and goes up until a name is
    // free.
    const Case cases[] = {
        {{}, "screenshot_1765000000.png"},
        {{"screenshot_1765000000.png"}, "screenshot_1765000000_2.png"},
        {{"screenshot_1765000000.png", "screenshot_1765000000_2.png"},
         "screenshot_1765000000_3.png"},
        // Only the names in the way count: a free plain name is used even when later ones exist.
        {{"screenshot_1765000000_2.png"}, "screenshot_1765000000.png"},
        {{"screenshot_1764999999.png"}, "screenshot_1765000000.png"},
    };
    for (const auto& c : cases) {
        // Stands in for a look at the disk: the naming function learns what is taken only through
        // this call, so the table needs no files.
        const auto taken = [&](const std::string& name) { return c.taken.count(name) > 0; };
        EXPECT_EQ(free_screenshot_name(1765000000, taken), c.expected);
    }
}

TEST(ScreenshotName, TwoShotsAskedForInOneFrameGetTwoNames) {
    const std::string first = GameSystem::take_screenshot();
    // No frame has written the first picture yet, so looking for existing files alone could not
    // keep the two names apart.
    const std::string second = GameSystem::take_screenshot();
    GameSystem::request_screenshot("");  // no frame runs here: leave nothing pending
    EXPECT_EQ(first.rfind("screenshot_", 0), 0u) << first;
    EXPECT_NE(first, second);
}

TEST(DisplaySettings, ModeNamesFallBackToWindowed) {
    EXPECT_STREQ(window_mode_name(DisplaySettings::Windowed), "Windowed");
    EXPECT_STREQ(window_mode_name(DisplaySettings::Borderless), "Borderless");
    EXPECT_STREQ(window_mode_name(DisplaySettings::Fullscreen), "Fullscreen");
    // A value outside the three modes, as a cast from a stored number could give, still yields a
    // usable name.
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
