#pragma once

#include "engine/input.h"
#include "engine/platform.h"
#include "game/play/service_scene.h"
#include "game/rules/rule_book.h"
#include "game/save/options.h"
#include "game/save/save_system.h"
#include "game/screen_table.h"
#include "game/screens_common/play_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

// A drawing service on the shipped map with the default rules and no guide over the floor, in a
// save folder of its own (the options panel saves when it is left) that the preset's rules are
// never written to. `name` tells the folders of the suites apart.
class DrawnServiceTest : public ::testing::Test {
protected:
    explicit DrawnServiceTest(std::string name) : name_(std::move(name)) {}

    void SetUp() override {
        if (!platform::display_available()) GTEST_SKIP() << "no display: run under xvfb-run";
        Input::reset_for_tests();
        save_dir =
            std::filesystem::path(::testing::TempDir()) / (name_ + std::to_string(::getpid()));
        std::filesystem::remove_all(save_dir);
        SaveSystem::init(save_dir, save_dir);
        saved_rules = RuleBook::current();
        RuleBook::current() = default_rule_sets();
        RuleBook::override_active() = true;
        Options::current().first_service_seen = true;
        scene = std::make_shared<ServiceScene>(game_screens(play));
        scene->load();
    }
    void TearDown() override {
        Options::current().first_service_seen = false;
        if (!scene) return;
        scene->unload();
        RuleBook::override_active() = false;
        RuleBook::current() = saved_rules;
        Input::reset_for_tests();
        std::filesystem::remove_all(save_dir);
    }

    std::filesystem::path save_dir;
    RuleSets saved_rules;
    PlaySettings play;
    std::shared_ptr<ServiceScene> scene;

private:
    std::string name_;
};
