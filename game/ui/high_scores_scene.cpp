/*
 * Shows the saved high scores one win score at a time and leads on to a run's replay or back to
 * the menu. load reads the scores and lists the tables, and build then makes the texts, buttons
 * and layers for the table on show; show_table runs build again for another one. Each frame,
 * update passes the gathered input to step, which changes table or row before it handles the
 * buttons. The static layer is given pointers into `texts`, so that vector may only change in
 * build, which hands over a new list at its end.
 */
#include "game/ui/high_scores_scene.h"

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "game/common/fmt_time.h"
#include "game/common/utf8_text.h"
#include "game/common/view_size.h"
#include "game/common/win_targets.h"
#include "game/display/palette.h"
#include "game/display/screen_text.h"
#include "game/replay/replay_recorder.h"
#include "game/screens_common/play_settings.h"
#include "game/screens_common/screens.h"
#include "game/service/sounds.h"
#include "game/ui/screen_font.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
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

// The date is the player's file's, in any script and of any length: it keeps at most 14
// characters (not bytes), the room left before the "replay" tag, and says with "..." that it was
// cut; a character is never split.
std::string high_score_line(int index, const SaveSystem::HighScore& entry) {
    constexpr std::size_t kDateChars = 14;
    // The three dots count towards the 14, so a cut date keeps 11 characters.
    constexpr std::size_t kKeptChars = kDateChars - 3;
    std::string date;
    std::size_t chars = 0;
    std::size_t kept_bytes = 0;
    for (std::size_t at = 0; at < entry.date.size(); ++chars) {
        // Remembers the byte where the 12th character starts: a 20-character date is cut there to
        // 11 and the dots, while one of 12 to 14 passes here too but stays whole.
        if (chars == kKeptChars) kept_bytes = at;
        // At least one byte forward each time, so the loop ends even if char_length gives 0.
        at += std::max<std::size_t>(1, utf8::char_length(entry.date, at));
    }
    date = chars <= kDateChars ? entry.date : entry.date.substr(0, kept_bytes) + "...";
    char text[96];
    std::snprintf(text, sizeof text, "%2d. %6d  %-4s %s  rush %d  %3d served  ", index + 1,
                  entry.score, entry.won ? "won" : "lost", fmt_time(entry.time).c_str(), entry.rush,
                  entry.served);
    // The date is joined on after snprintf, so however long it is, it takes no room in the 96
    // bytes of `text`.
    return text + date;
}

void HighScoresScene::add_text(const std::string& text, unsigned size, sf::Color colour, float x,
                               float y, bool bold) {
    texts.push_back(screen_text(font, text, size, colour, bold));
    texts.back().setPosition(x, y);
}

void HighScoresScene::load() {
    load_screen_font(font);
    // Taken now because the calls below overwrite both, and a return from a replay needs them.
    const int shown_table = table;
    const int shown_row = selected;
    all_scores = SaveSystem::load_high_scores();
    tables.clear();
    // The win targets come first, runs or no runs; the sort below starts after them and so relies
    // on kCount matching their number.
    for (const WinTarget& target : win_targets::all()) tables.push_back(target.score);
    for (const SaveSystem::HighScore& h : all_scores)
        if (std::find(tables.begin(), tables.end(), h.target) == tables.end())
            tables.push_back(h.target);
    // The other win scores in order, so Left / Right walks them from low to high.
    std::sort(tables.begin() + win_targets::kCount, tables.end());
    table = opening_table(tables, all_scores, PlaySettings::current().win_score);
    // On a later load the table seen last wins over the newest run's, as long as the list is still
    // long enough to hold that index.
    if (loaded_before_ && shown_table < static_cast<int>(tables.size())) table = shown_table;
    loaded_before_ = true;
    build();
    // build has already chosen the newest run's row; this puts back the earlier one, but only
    // where there are recordings to choose from and the table is the same.
    if (shown_row >= 0 && offers_replay && table == shown_table) select_row(shown_row);
}

void HighScoresScene::show_table(int index) {
    const int n = static_cast<int>(tables.size());
    // Adding n and taking the remainder again brings a negative index into range: with 5 tables,
    // -1 becomes 4 and 5 becomes 0.
    const int next = (index % n + n) % n;
    // The same table is not rebuilt, which would lose the chosen row and the notice.
    if (next == table) return;
    table = next;
    build();
}

int HighScoresScene::opening_table(const std::vector<int>& tables,
                                   const std::vector<SaveSystem::HighScore>& scores, int in_force) {
    int wanted = in_force;
    // A run marked newest overrides the target in force; if several are marked, the last one
    // counts.
    for (const SaveSystem::HighScore& h : scores)
        if (h.newest) wanted = h.target;
    const auto at = std::find(tables.begin(), tables.end(), wanted);
    // kDefault serves as an index here, which works because load puts the win targets at the head
    // of the list.
    return at == tables.end() ? static_cast<int>(win_targets::kDefault)
                              : static_cast<int>(at - tables.begin());
}

void HighScoresScene::build() {
    texts.clear();
    // Stays -1 if the table turns out empty, since select_row then returns without choosing.
    selected = -1;
    tabs.build(font, tables, table);
    background.setSize(kViewSize);
    background.setFillColor(kBackground);
    panel.setSize({1100.f, 760.f});
    panel.setPosition(410.f, 160.f);
    panel.setFillColor(kPanel);
    add_text("High scores", 48, sf::Color::White, kTextX, 190.f, true);
    scores = SaveSystem::table_of(all_scores, tables[static_cast<std::size_t>(table)]);
    if (scores.empty()) add_text("No runs yet.", 26, kEmpty, kTextX, kFirstRowY, false);
    bool any_replay = false;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // The tenth row lands at 280 + 9 * 40 = 640, just above the hint at 676.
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
        // Focus starts on Back, so a confirm pressed straight away leaves the screen instead of
        // starting a replay.
        buttons.select(BackButton);
    } else {
        buttons.setup(font, {{"Back", true}}, 960.f, kBackTop);
    }
    select_row(newest_row());
    // Has to come after the last add_text: growing `texts` can move its elements and leave these
    // pointers dangling.
    std::vector<const sf::Drawable*> layers{&background, &panel};
    for (const auto& t : texts) layers.push_back(&t);
    static_layer.set(std::move(layers));
}

void HighScoresScene::select_row(int row) {
    if (scores.empty()) return;
    const int n = static_cast<int>(scores.size());
    selected = (row % n + n) % n;
    // Row 2 gives 280 + 80 - 4 = 356; the 4 lifts the 40-high frame a little above the text's
    // position.
    selection.setPosition(kSelectionX, kFirstRowY + kRowStep * static_cast<float>(selected) - 4.f);
}

int HighScoresScene::newest_row() const {
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (scores[i].newest) return static_cast<int>(i);
    // With no run marked newest, the first row is chosen.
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
    // The way back is set only while this is the active scene. The captured shared_ptr keeps the
    // scene, with its table and row, alive for as long as the callback exists.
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
    // Table changes come before row changes, so a row key pressed in the same frame moves within
    // the new table.
    if (frame.left) show_table(table - 1);
    if (frame.right) show_table(table + 1);
    if (frame.prev_row) select_row(selected - 1);
    if (frame.next_row) select_row(selected + 1);
    if (frame.buttons.in_view && frame.buttons.left_up) {
        const int tab = tabs.hit(frame.buttons.pointer);
        if (tab >= 0) show_table(tab);
    }
    const int chosen = pressed_button(frame);
    // offers_replay must be asked first: without recordings Back is the only button and has index
    // 0, the value of WatchButton.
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
    // Queued even when empty: build clears its text and only watch_selected fills it.
    Renderer::queue(&notice);
    buttons.render();
    Scene::render();
}
