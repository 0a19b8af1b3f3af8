#pragma once

#include "engine/ecm.h"
#include "game/screen_table.h"
#include "game/screens_common/screens.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

// A screen that stands for whichever entry of the table made it.
struct MarkerScene : Scene {
    explicit MarkerScene(std::string entry) : entry(std::move(entry)) {}
    void load() override {}
    std::string entry;
};

// A table whose every entry answers with a marker naming it, and keeps what the entry was asked
// with ("untouched" when none was). A screen is made with `screens`; it is also put in force as
// the process's table for the results screen, and the game's own table over `play` comes back
// at the end.
class MarkerScreens {
public:
    // Over the process's settings, for the results screen, which still reads them there.
    MarkerScreens() : MarkerScreens(PlaySettings::current()) {}
    explicit MarkerScreens(PlaySettings& play) : play_(play) {
        screens.play = &play;
        screens.menu = [this](const std::string& notice) { return made("menu", notice); };
        screens.service = [this](const std::string& notice) { return made("service", notice); };
        screens.rule_editor = [this](std::optional<Role> role) {
            return made("rule_editor",
                        role ? "role " + std::to_string(static_cast<int>(*role)) : "no role");
        };
        screens.rule_editor_starting = [this](Role role, Screens::EditorStart start) {
            return made("rule_editor",
                        "role " + std::to_string(static_cast<int>(role)) +
                            (start == Screens::EditorStart::Coach ? " coach" : " lab"));
        };
        screens.high_scores = [this] { return made("high_scores", "untouched"); };
        screens.options = [this] { return made("options", "untouched"); };
        Screens::current() = screens;
    }
    ~MarkerScreens() { Screens::current() = game_screens(play_); }
    MarkerScreens(const MarkerScreens&) = delete;
    MarkerScreens& operator=(const MarkerScreens&) = delete;

    std::string arguments = "untouched";
    Screens screens;

private:
    PlaySettings& play_;
    std::shared_ptr<Scene> made(const char* entry, std::string asked) {
        arguments = std::move(asked);
        return std::make_shared<MarkerScene>(entry);
    }
};

// The entry of the table the scene switched to, or "" when it stays.
inline std::string opened_entry(const std::shared_ptr<Scene>& next) {
    const auto marker = std::dynamic_pointer_cast<MarkerScene>(next);
    return marker ? marker->entry : std::string();
}
