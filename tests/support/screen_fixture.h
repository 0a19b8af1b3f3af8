#pragma once

#include "engine/input.h"
#include "engine/platform.h"
#include "game/save/save_system.h"
#include "game/screen_table.h"

#include <gtest/gtest.h>
#include <SFML/Graphics/Text.hpp>

#include <filesystem>
#include <string>
#include <vector>

// Front-end screens load their own font and measure text, which needs a display (xvfb-run
// gives one); each test gets an empty save folder of its own, play settings of its own and the
// game's table of screens over them, to make a screen with and to open the next.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::display_available()) GTEST_SKIP() << "no display: run under xvfb-run";
        Input::reset_for_tests();
        save_dir = std::filesystem::path(::testing::TempDir()) /
                   ("screens_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(save_dir);
        SaveSystem::init(save_dir, save_dir);
        // A screen opens the next through the table, as in the game; the results screen still
        // finds it as the process's.
        screens = game_screens(play);
        Screens::current() = screens;
    }

    void TearDown() override {
        if (!save_dir.empty()) std::filesystem::remove_all(save_dir);
    }

    static const sf::Text* find(const std::vector<sf::Text>& texts, const std::string& s) {
        for (const auto& t : texts) {
            if (t.getString().toAnsiString() == s) return &t;
        }
        return nullptr;
    }

    std::filesystem::path save_dir;
    PlaySettings play;
    Screens screens;
};
