#pragma once

#include "engine/input.h"
#include "engine/platform.h"
#include "game/rules/rule_book.h"
#include "game/save/save_system.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/rule_editor_panel.h"
#include "tests/support/font_fixture.h"
#include "tests/support/key_events.h"

#include <gtest/gtest.h>
#include <SFML/Window/Event.hpp>

#include <filesystem>
#include <string>

// A panel over a fresh rule book, driven a frame at a time with synthetic key presses.
class RuleEditorTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        if (!ready()) return;
        Input::reset_for_tests();
        RuleBook::current() = default_rule_sets();
        RuleBook::override_active() = false;
        save_dir = std::filesystem::path(::testing::TempDir()) /
                   ("rule_editor_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(save_dir);
        SaveSystem::init(save_dir, save_dir);
        panel.load(font, RuleEditorPanel::BeforeService, play);
    }

    void TearDown() override {
        // The path is still empty when SetUp returned early, before choosing a folder.
        if (!save_dir.empty()) std::filesystem::remove_all(save_dir);
    }

    // One frame in which `key` goes down, then the panel's update; returns its outcome.
    int press(sf::Keyboard::Key key, bool shift = false) {
        test_keys::begin_frame(key, shift);
        return panel.update();
    }

    // What the editor is opened with; a test changes it and loads the panel again.
    PlaySettings play;

    RuleSet& set(Role r) { return RuleBook::current()[staff_role_index(r)]; }

    void fill_host(int n) {
        set(Role::Host).rules.assign(n, Rule::make("any_task", TaskType::RESET, true));
    }

    // The centre of the first target of that kind (and row, unless -1 / any).
    sf::Vector2f centre_of(RuleEditorPanel::Hit kind, int row = -1, int index = -1) const {
        for (const auto& h : panel.hits) {
            if (h.kind != kind) continue;
            if (row >= 0 && h.row != row) continue;
            if (index >= 0 && h.index != index) continue;
            return {h.box.left + h.box.width / 2, h.box.top + h.box.height / 2};
        }
        ADD_FAILURE() << "no target of kind " << static_cast<int>(kind);
        return {-1, -1};
    }

    RuleEditorPanel::Result click(RuleEditorPanel::Hit kind, int row = -1, int index = -1,
                                  bool right = false) {
        RuleEditorPanel::MouseFrame m;
        m.position = centre_of(kind, row, index);
        m.left = !right;
        m.right = right;
        RuleEditorPanel::Result result = RuleEditorPanel::Stay;
        panel.apply_mouse(m, result);
        // click bypasses update, so it clamps the focus and rebuilds itself; the next centre_of
        // then searches targets that match the changed rules.
        panel.clamp_focus();
        panel.build();
        return result;
    }

    const sf::Text* text(const std::string& s) const {
        for (const auto& t : panel.texts) {
            // The match is exact, and the pointer goes into panel.texts, so look it up again after
            // a rebuild.
            if (t.getString().toAnsiString() == s) return &t;
        }
        return nullptr;
    }

    RuleEditorPanel panel;
    std::filesystem::path save_dir;
};
