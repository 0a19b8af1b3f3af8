#pragma once

#include "engine/platform.h"

#include <gtest/gtest.h>
#include <SFML/Graphics/Font.hpp>

// Screens measure their texts, which needs a graphics context and so a display (xvfb-run gives
// one). One font serves a whole suite: every font owns textures, and a fresh one per test would
// open a new graphics context each time.
class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        has_display = platform::display_available();
        if (has_display) font_loaded = font.loadFromFile("res/fonts/RobotoMono-Regular.ttf");
    }

    // A set-up that builds on this one returns when `ready()` is false.
    void SetUp() override {
        if (!has_display) GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(font_loaded);
    }

    static bool ready() { return !IsSkipped() && !HasFatalFailure(); }

    static inline sf::Font font;
    static inline bool has_display = false;
    static inline bool font_loaded = false;
};
