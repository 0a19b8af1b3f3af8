// Every screen a player can reach, drawn at 1920 x 1080, 1600 x 900 and 1280 x 720 and judged
// as drawn: no text over another, none out of its panel or the view, none shortened, none too
// small to read. A problem on the known list (known_layout_problems.cpp) is tolerated and
// counted; anything else fails, one line per problem.

#include "tests/support/scored_rules_evaluator.h"
#include "tests/ui/screen_walk.h"

#include "engine/input.h"
#include "engine/platform.h"
#include "game/coach/coach_evaluator.h"
#include "game/coach/coach_search.h"
#include "game/coach/rule_edit.h"
#include "game/common/win_targets.h"
#include "game/play/end_scene.h"
#include "game/play/replay_scene.h"
#include "game/play/run_result.h"
#include "game/play/service_scene.h"
#include "game/replay/replay_restaurant.h"
#include "game/restaurants/restaurant_catalogue.h"
#include "game/rules/conditions.h"
#include "game/rules/rule_book.h"
#include "game/rules/test_rule_sets.h"
#include "game/save/options.h"
#include "game/save/save_system.h"
#include "game/screen_table.h"
#include "game/screens_common/play_settings.h"
#include "game/service/service.h"
#include "game/service/service_config.h"
#include "game/ui/high_scores_scene.h"
#include "game/ui/menu_scene.h"
#include "game/ui/options_scene.h"
#include "game/ui/restaurant_scene.h"
#include "game/ui/rule_editor_scene.h"
#include "tests/support/key_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Key = sf::Keyboard::Key;

constexpr float kStep = 0.05f;

RuleSets preset(const std::string& name) {
    RuleSets sets = default_rule_sets();
    for (RuleSet& set : sets) test_rule_set(name, set.role, set);
    return sets;
}

// A whole service with nobody at the window, as the results screen gets it.
RunResult played_run(const std::string& rules, std::uint32_t seed, int win_score,
                     float stop_at = 2000.f) {
    Service service(headless_config(seed, win_score, preset(rules), kStep));
    service.start();
    service.play_to_end(stop_at);
    return run_result_of(service);
}

// Tests run from the build folder, next to the game's executable, which the lab's workers run.
fs::path game_exe() { return fs::absolute("tavolune"); }

// The most a loss can put on its results: six rules fired for every role, the longest labels
// there are, a note about the recording, advice and a next step, the high-score table full.
RunResult crowded_loss() {
    RunResult r = played_run("bad", 1, win_targets::at(1).score);
    std::vector<std::string> labels;
    for (const Condition& c : conditions())
        for (TaskType a : c.actions) labels.push_back(Rule::make(c.id, a, true).label());
    std::sort(labels.begin(), labels.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (StaffFired& f : r.fired) {
        f.counts.clear();
        for (std::size_t k = 0; k < static_cast<std::size_t>(kMaxRules) && k < labels.size(); ++k)
            f.counts[labels[k]] = 100 + static_cast<int>(k);
    }
    r.replay_problem = "the save folder is full";
    r.default_rules = true;
    r.uncovered_counts[static_cast<std::size_t>(TaskType::RESET)] = 8;
    r.uncovered_seconds[static_cast<std::size_t>(TaskType::RESET)] = 240.f;
    return r;
}

class EveryScreen : public ::testing::Test {
protected:
    static void TearDownTestSuite() {
        if (!platform::display_available()) return;
        std::cout << "Screens and sizes looked at:\n" << ScreenWalk::instance().table();
        for (const std::string& k : ScreenWalk::instance().unused_known())
            std::cout << "known, not seen (fixed? then leave it off the list): " << k << "\n";
    }

    void SetUp() override {
        if (!platform::display_available()) GTEST_SKIP() << "no display: run under xvfb-run";
        Input::reset_for_tests();
        save_dir = fs::path(::testing::TempDir()) /
                   ("every_screen_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(save_dir);
        SaveSystem::init(save_dir, save_dir);
        screens = game_screens(PlaySettings::current());
        Screens::current() = screens;
        saved_rules = RuleBook::current();
        RuleBook::current() = default_rule_sets();
        RuleBook::override_active() = true;  // nothing is written to the save folder
        Options::current().first_service_seen = true;
    }
    void TearDown() override {
        if (save_dir.empty()) return;
        Options::current().first_service_seen = false;
        RuleBook::override_active() = false;
        RuleBook::current() = saved_rules;
        Input::reset_for_tests();
        fs::remove_all(save_dir);
    }

    // Judges one frame of `scene` as it stands, in every size.
    void expect_readable(const std::string& screen, Scene& scene) {
        for (const std::string& line : ScreenWalk::instance().look(screen, [&] { scene.render(); }))
            ADD_FAILURE() << line;
    }

    // A frame of `scene` in which `key` goes down.
    static void frame(Scene& scene, Key key = Key::Unknown) {
        test_keys::begin_frame(key);
        scene.update(kStep);
    }

    fs::path save_dir;
    Screens screens;
    RuleSets saved_rules;
};

TEST_F(EveryScreen, TheMenuWithEachTarget) {
    for (std::size_t i = 0; i < win_targets::kCount; ++i) {
        MenuScene menu(screens);
        menu.load();
        MenuScene::Frame f;
        f.targets.left = true;
        for (int k = 0; k < 3; ++k) menu.step(f);
        f.targets = {};
        f.targets.right = true;
        for (std::size_t k = 0; k < i; ++k) menu.step(f);
        expect_readable(std::string("menu/") + win_targets::at(i).name, menu);
    }
}

TEST_F(EveryScreen, TheResultsAfterAWinALossAndALeftService) {
    struct Case {
        const char* name;
        RunResult result;
    };
    // A full table at Standard: the losses played there are not in its top ten.
    for (int i = 0; i < 10; ++i) {
        SaveSystem::HighScore better;
        better.score = 1000 + 100 * i;
        better.target = win_targets::at(1).score;
        better.date = "03/01/2027";
        SaveSystem::record_high_score(better, nullptr);
    }
    RunResult left = played_run("good", 3, win_targets::at(1).score, 200.f);
    left.left_unfinished = true;
    left.watched = true;
    left.reason = "Left by its player";
    const Case cases[] = {
        {"results/win", played_run("good", 1, win_targets::at(0).score)},
        {"results/loss", played_run("bad", 1, win_targets::at(1).score)},
        {"results/left", left},
        {"results/crowded loss", crowded_loss()},
    };
    for (const Case& c : cases) {
        // Played to the target it was played at, as from the menu: a win offers the next one.
        PlaySettings::current().use_target(win_targets::index_of_score(c.result.win_score));
        EndScene end(screens, c.result);
        end.load();
        frame(end);
        expect_readable(c.name, end);
        // Rules that do not fit under the tables are one button away, on a page of their own.
        for (std::size_t i = 0; i < end.buttons.buttons.size(); ++i) {
            if (end.buttons.buttons[i].label.getString() != kAllFiredChoice) continue;
            end.buttons.select(static_cast<int>(i));
            EndScene::Frame open;
            open.buttons.confirm = true;
            end.step(open);
            expect_readable(std::string(c.name) + ", all rules fired", end);
        }
    }
    PlaySettings::current() = PlaySettings();
    Options::current() = Options::defaults();
}

TEST_F(EveryScreen, HighScoresWithOneTableAndWithMany) {
    SaveSystem::HighScore run;
    run.date = "03/01/2027";
    run.score = 2400;
    run.won = true;
    run.target = win_targets::at(0).score;
    int best = -1;
    SaveSystem::record_high_score(run, &best);
    {
        HighScoresScene one(screens);
        one.load();
        expect_readable("high scores/one table", one);
    }
    for (int i = 0; i < 24; ++i) {
        run.score = 300 + 211 * i;
        run.target = win_targets::at(static_cast<std::size_t>(i) % win_targets::kCount).score;
        run.won = run.score >= run.target;
        run.served = 10 + i;
        run.rush = 1 + i % 4;
        run.time = 90.f + 13.f * static_cast<float>(i);
        SaveSystem::record_high_score(run, &best);
    }
    HighScoresScene many(screens);
    many.load();
    expect_readable("high scores/many tables", many);
}

// The campaign's restaurants on a new save (the first open, the rest locked) and with two of them
// won, their stars and best scores on the cards.
TEST_F(EveryScreen, TheRestaurantsOnANewSaveAndWithTwoWon) {
    {
        RestaurantScene fresh(screens);
        fresh.load();
        expect_readable("restaurants/new save", fresh);
    }
    const RestaurantCatalogue installed = installed_restaurants();
    ASSERT_GE(installed.restaurants.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SaveSystem::HighScore run;
        run.restaurant = installed.restaurants[i]->id;
        run.target = installed.restaurants[i]->targets[0];
        run.score = run.target + 120;
        run.won = true;
        run.date = "03/01/2027";
        int best = -1;
        SaveSystem::record_high_score(run, &best);
    }
    RestaurantScene won(screens);
    won.load();
    expect_readable("restaurants/two won", won);
}

TEST_F(EveryScreen, OptionsAndTheEditorOnEachRole) {
    OptionsScene options(screens);
    options.load();
    expect_readable("options", options);
    for (Role role : staff_roles) {
        RuleEditorScene editor(screens);
        editor.open_on(role);
        editor.load();
        frame(editor);
        expect_readable(std::string("editor/") + role_name(role), editor);
    }
}

// One service with the good rules, looked at as it goes: the guide, each rush, the inspect panel
// on each role, the debug overlay, the pause menu and the screens opened over it.
TEST_F(EveryScreen, AServiceAndEverythingOverIt) {
    Options::current().first_service_seen = false;
    RuleBook::current() = preset("good");
    {
        ServiceScene guided(screens);
        guided.load();
        frame(guided);
        expect_readable("service/first-service guide", guided);
        guided.unload();
    }
    Options::current().first_service_seen = true;
    ServiceScene scene(screens);
    scene.load();
    // The paused floor drawn layer by layer, through the queue the check reads.
    scene.keep_frozen_floor(false);
    const auto run_to = [&](float t) {
        while (scene.service().floor().time < t && !scene.service().has_ended()) frame(scene);
    };
    run_to(30.f);
    expect_readable("service/rush 1", scene);
    for (Role role : staff_roles) {
        frame(scene, Key::Tab);
        expect_readable(std::string("service/inspect ") + role_name(role), scene);
    }
    frame(scene, Key::Tab);  // back to none
    frame(scene, Key::F1);
    expect_readable("service/debug overlay", scene);
    frame(scene, Key::F1);
    frame(scene, Key::Escape);
    expect_readable("service/pause menu", scene);
    scene.open_options();
    frame(scene);
    expect_readable("service/options over the pause", scene);
    scene.close_screens();
    scene.open_rule_editor();
    frame(scene);
    expect_readable("service/editor mid-run", scene);
    scene.close_screens();
    frame(scene, Key::Escape);
    for (int rush = 2; rush <= 4; ++rush) {
        run_to(120.f * static_cast<float>(rush - 1) + 30.f);
        ASSERT_FALSE(scene.service().has_ended()) << "the good rules end the service too soon";
        expect_readable("service/rush " + std::to_string(scene.service().director()->rush), scene);
    }
    scene.unload();
}

// The rule lab's trial running, its results alone and beside the trial before; the coach
// searching, showing a proposal, and finding nothing.
TEST_F(EveryScreen, TheLabAndTheCoachInTheEditor) {
    if (!fs::exists(game_exe())) GTEST_SKIP() << "no game executable";
    RuleEditorScene editor(screens);
    RuleEditorPanel& panel = editor.panel();
    panel.lab.worker_exe = game_exe();
    panel.lab.jobs = 4;
    std::atomic<bool> hold{true};
    editor.load();
    const auto until = [&](auto done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            frame(editor);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(done());
    };
    const auto lab_shows = [&] { return panel.lab.state() == RuleLabPanel::State::Showing; };
    RuleLabPanel::Note lab_note;
    panel.lab.press(RuleLabPanel::Button::Try, RuleBook::current(), lab_note);
    frame(editor);
    expect_readable("lab/running", editor);
    until(lab_shows);
    expect_readable("lab/results alone", editor);
    panel.lab.press(RuleLabPanel::Button::Close, RuleBook::current(), lab_note);
    panel.toggle_rule(0);
    panel.lab.press(RuleLabPanel::Button::Try, RuleBook::current(), lab_note);
    until(lab_shows);
    expect_readable("lab/results A and B", editor);
    panel.lab.press(RuleLabPanel::Button::Close, RuleBook::current(), lab_note);
    panel.toggle_rule(0);

    const auto coach_shows = [&] { return panel.coach.state() == CoachPanel::State::Showing; };
    panel.coach.settings.budget = 100;
    panel.coach.settings.first_look = 2;
    panel.coach.settings.confirm_seeds = 8;
    panel.coach.settings.batch = 8;
    panel.coach.settings.batches_per_round = 4;
    panel.coach.settings.holdout_services = 8;
    // A search of the house rules finds a better list; one of other rules, which every edit only
    // equals, finds nothing. (A search of rules already searched shows its report again.)
    struct Search {
        const char* screen;
        int others;
    } const searches[] = {{"coach/proposals", 1600}, {"coach/nothing found", 1000}};
    for (const Search& search : searches) {
        hold = true;
        if (search.others == 1000) panel.toggle_rule(0);
        panel.coach.evaluator = [&, house = rule_sets_key(RuleBook::current()),
                                 others = search.others] {
            return std::make_unique<ScoredRulesEvaluator>(house, 1000, others, &hold);
        };
        CoachPanel::Note coach_note;
        panel.coach.press(CoachPanel::Button::Coach, 0, RuleBook::current(), coach_note);
        frame(editor);
        if (search.others > 1000) expect_readable("coach/running", editor);
        hold = false;
        until(coach_shows);
        expect_readable(search.screen, editor);
        panel.coach.press(CoachPanel::Button::Close, 0, RuleBook::current(), coach_note);
    }
}

TEST_F(EveryScreen, WatchingARecording) {
    const fs::path file =
        fs::path(__FILE__).parent_path().parent_path() / "replays" / "won_good.replay.json";
    std::string problem;
    auto scene = make_replay_scene(screens, file, problem);
    ASSERT_TRUE(scene) << problem;
    scene->load();
    for (int i = 0; i < 200; ++i) frame(*scene);
    expect_readable("replay/watching", *scene);
    scene->unload();
}

}  // namespace
