#include "game/ui/high_scores_scene.h"

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "game/common/fmt_time.h"
#include "game/common/view_size.h"
#include "game/common/win_targets.h"
#include "game/display/palette.h"
#include "game/display/screen_text.h"
#include "game/replay/replay_recorder.h"
#include "game/screens_common/play_settings.h"
#include "game/screens_common/screens.h"
#include "game/service/sounds.h"
#include "game/ui/campaign_order.h"
#include "game/ui/screen_font.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

const sf::Color kBackground = palette::kSlate;
const sf::Color kPanel = palette::kPanel;
const sf::Color kEmpty = palette::kGrey;
const sf::Color kBest = palette::kGold;
const sf::Color kRow = palette::kMist;
constexpr float kTextX = 460.f;
constexpr float kFirstRowY = 280.f;
constexpr float kRowStep = 40.f;
constexpr unsigned kRowSize = 24;
constexpr float kReplayTagX = 1330.f;
const sf::Color kReplayTag(128, 203, 196);
const sf::Color kSelection(128, 203, 196);
constexpr float kSelectionLine = 2.f;
const sf::Color kNotice = palette::kSalmon;
constexpr float kSelectionX = 440.f;
constexpr float kSelectionWidth = 1040.f;
constexpr float kBackTop = 820.f;
constexpr float kHintY = 676.f;
constexpr float kNoticeY = 706.f;
constexpr unsigned kHintSize = 18;
constexpr const char* kWatch = "Watch replay";
enum Button : int { WatchButton = 0, BackButton = 1 };

}  // namespace

std::string high_score_line(int index, const SaveSystem::HighScore& entry) {
    char text[128];
    std::snprintf(text, sizeof text, "%2d. %6d  %-4s %s  rush %d  %3d served  %s", index + 1,
                  entry.score, entry.won ? "won" : "lost", fmt_time(entry.time).c_str(), entry.rush,
                  entry.served, entry.date.c_str());
    return text;
}

std::vector<ScoreTable> score_tables(const std::vector<CampaignEntry>& restaurants,
                                     const std::vector<SaveSystem::HighScore>& scores) {
    std::vector<ScoreTable> tables;
    const auto add = [&](const ScoreTable& t) {
        if (std::find(tables.begin(), tables.end(), t) == tables.end()) tables.push_back(t);
    };
    // Runs elsewhere, by id and then win score: std::set's order.
    std::set<std::pair<std::string, int>> played;
    for (const SaveSystem::HighScore& h : scores) played.insert({h.restaurant, h.target});
    for (const CampaignEntry& r : restaurants) {
        for (const int target : r.targets) add({r.id, target});
        for (const auto& [id, win_score] : played)
            if (id == r.id) add({id, win_score});
    }
    for (const auto& [id, win_score] : played) add({id, win_score});
    return tables;
}

std::vector<ScoreTabs::Tab> HighScoresScene::tab_words() const {
    std::vector<ScoreTabs::Tab> words;
    for (const ScoreTable& t : tables) {
        const auto known =
            std::find_if(restaurants.begin(), restaurants.end(),
                         [&](const CampaignEntry& r) { return r.id == t.restaurant; });
        if (known == restaurants.end()) {
            words.push_back({t.restaurant, "Win " + win_targets::points_text(t.win_score)});
        } else {
            words.push_back({known->name, target_label(known->targets, t.win_score)});
        }
    }
    return words;
}

void HighScoresScene::add_text(const std::string& text, unsigned size, sf::Color colour, float x,
                               float y, bool bold) {
    texts.push_back(screen_text(font, text, size, colour, bold));
    texts.back().setPosition(x, y);
}

void HighScoresScene::load() {
    load_screen_font(font);
    const int shown_table = table;
    const int shown_row = selected;
    all_scores = SaveSystem::load_high_scores();
    if (restaurants.empty()) restaurants = campaign_order();
    // Without any restaurant that loads, the home restaurant's own tables still show.
    if (restaurants.empty()) restaurants.push_back(restaurant_ids::home());
    tables = score_tables(restaurants, all_scores);
    table = opening_table(tables, all_scores, {playing, PlaySettings::current().win_score});
    if (loaded_before_ && shown_table < static_cast<int>(tables.size())) table = shown_table;
    loaded_before_ = true;
    build();
    if (shown_row >= 0 && offers_replay && table == shown_table) select_row(shown_row);
}

void HighScoresScene::show_table(int index) {
    const int n = static_cast<int>(tables.size());
    const int next = (index % n + n) % n;
    if (next == table) return;
    table = next;
    build();
}

int HighScoresScene::opening_table(const std::vector<ScoreTable>& tables,
                                   const std::vector<SaveSystem::HighScore>& scores,
                                   const ScoreTable& in_force) {
    ScoreTable wanted = in_force;
    for (const SaveSystem::HighScore& h : scores)
        if (h.newest) wanted = {h.restaurant, h.target};
    const ScoreTable fallback{restaurant_ids::kHome, win_targets::at(win_targets::kDefault).score};
    for (const ScoreTable& t : {wanted, fallback}) {
        const auto at = std::find(tables.begin(), tables.end(), t);
        if (at != tables.end()) return static_cast<int>(at - tables.begin());
    }
    return 0;
}

void HighScoresScene::build() {
    texts.clear();
    selected = -1;
    tabs.build(font, tab_words(), table);
    background.setSize(kViewSize);
    background.setFillColor(kBackground);
    panel.setSize({1100.f, 760.f});
    panel.setPosition(410.f, 160.f);
    panel.setFillColor(kPanel);
    add_text("High scores", 48, sf::Color::White, kTextX, 190.f, true);
    const ScoreTable& shown = tables[static_cast<std::size_t>(table)];
    scores = SaveSystem::table_of(all_scores, shown.restaurant, shown.win_score);
    if (scores.empty()) add_text("No runs yet.", 26, kEmpty, kTextX, kFirstRowY, false);
    bool any_replay = false;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const float y = kFirstRowY + kRowStep * static_cast<float>(i);
        add_text(high_score_line(static_cast<int>(i), scores[i]), kRowSize, i == 0 ? kBest : kRow,
                 kTextX, y, false);
        if (!scores[i].replay.empty()) {
            add_text("replay", kRowSize, kReplayTag, kReplayTagX, y, false);
            any_replay = true;
        }
    }
    if (any_replay)
        add_text("Q / E: choose a run   .   " + std::string(kWatch) + ": watch its recording",
                 kHintSize, kEmpty, kTextX, kHintY, false);
    notice = sf::Text("", font, kHintSize);
    notice.setFillColor(kNotice);
    notice.setPosition(kTextX, kNoticeY);
    selection.setFillColor(sf::Color::Transparent);
    selection.setOutlineColor(kSelection);
    selection.setOutlineThickness(kSelectionLine);
    selection.setSize({kSelectionWidth, kRowStep});
    offers_replay = any_replay;
    if (any_replay) {
        // "Back" keeps its place of the table without recordings.
        buttons.setup(font, {{kWatch, false}, {"Back", true}}, 960.f,
                      kBackTop - ButtonList::kButtonHeight - ButtonList::kGap);
        buttons.select(BackButton);
    } else {
        buttons.setup(font, {{"Back", true}}, 960.f, kBackTop);
    }
    select_row(newest_row());
    std::vector<const sf::Drawable*> layers{&background, &panel};
    for (const auto& t : texts) layers.push_back(&t);
    static_layer.set(std::move(layers));
}

void HighScoresScene::select_row(int row) {
    if (scores.empty()) return;
    const int n = static_cast<int>(scores.size());
    selected = (row % n + n) % n;
    selection.setPosition(kSelectionX, kFirstRowY + kRowStep * static_cast<float>(selected) - 4.f);
}

int HighScoresScene::newest_row() const {
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (scores[i].newest) return static_cast<int>(i);
    return 0;
}

// Q and E choose a run, as the hint says; E also means Interact, which must not press the
// focused button in the same breath. Enter and the pad's confirm still do.
int HighScoresScene::pressed_button(const Frame& frame) {
    ButtonList::Frame list = frame.buttons;
    if (frame.prev_row || frame.next_row) list.confirm = frame.confirm;
    const ButtonList::Outcome outcome = buttons.step(list);
    if (outcome.sound != nullptr) Sounds::play(outcome.sound);
    return outcome.index;
}

// A row without a recording, or one whose file has gone, says so and stays here.
void HighScoresScene::watch_selected() {
    if (selected < 0) return;
    const std::string& name = scores[static_cast<std::size_t>(selected)].replay;
    if (name.empty()) {
        notice.setString("This run has no recording.");
        return;
    }
    const std::filesystem::path file = ServiceRecorder::recording_path(name);
    if (file.empty()) {
        // The table is a file of the save folder: whatever it names must stay inside replays/.
        notice.setString("This run's recording is not a file of the replays folder.");
        Log::warn("High scores: refused to open the recording '" + name +
                  "': not a plain file name in the replays folder");
        return;
    }
    // Leaving the replay comes back to this table, on this row.
    Screens::LeaveTo back_here;
    const std::shared_ptr<Scene> self = GameSystem::get_active_scene();
    if (self.get() == this) back_here = [self] { return self; };
    std::string problem;
    if (auto scene = Screens::current().replay(file, std::move(back_here), problem)) {
        GameSystem::change_scene(scene);
        return;
    }
    notice.setString("Replay cannot be read: " + problem);
}

HighScoresScene::Frame HighScoresScene::read_frame() {
    Frame f;
    f.screenshot = Input::was_pressed(Input::Screenshot);
    f.back = Input::was_pressed(Input::Cancel) || Input::was_pressed(Input::Back);
    f.left = Input::was_pressed(Input::Left);
    f.right = Input::was_pressed(Input::Right);
    f.prev_row = Input::was_pressed(Input::PrevRole);
    f.next_row = Input::was_pressed(Input::NextRole);
    f.confirm = Input::was_pressed(Input::Confirm);
    f.buttons = ButtonList::read_frame();
    return f;
}

void HighScoresScene::update(const float& dt) {
    step(read_frame());
    Scene::update(dt);
}

void HighScoresScene::step(const Frame& frame) {
    if (frame.screenshot) GameSystem::take_screenshot();
    if (frame.left) show_table(table - 1);
    if (frame.right) show_table(table + 1);
    if (frame.prev_row) select_row(selected - 1);
    if (frame.next_row) select_row(selected + 1);
    if (frame.buttons.in_view && frame.buttons.left_up) {
        const int tab = tabs.hit(frame.buttons.pointer);
        if (tab >= 0) show_table(tab);
    }
    const int chosen = pressed_button(frame);
    if (offers_replay && chosen == WatchButton) {
        watch_selected();
    } else if (chosen >= 0 || frame.back) {
        GameSystem::change_scene(Screens::current().menu(""));
    }
}

void HighScoresScene::render() {
    static_layer.queue();
    tabs.render();
    // The chosen row's frame and the notice change; the table under them does not.
    if (offers_replay) Renderer::queue(&selection);
    Renderer::queue(&notice);
    buttons.render();
    Scene::render();
}
