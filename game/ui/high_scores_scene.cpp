/*
 * Shows saved runs in one table per target score, with tabs to switch between them and recordings
 * that can be watched. load() reads the scores and works out which tables exist, and build() lays
 * out the one at index table; switching tables runs build() again. select_row() moves a frame over
 * the rows, and watch_selected() hands the framed row's recording to a replay scene that can
 * return here. update() turns keys, clicks and buttons into these calls, and render() draws a
 * prepared static layer with the changing parts on top.
 */
#include "game/ui/high_scores_scene.h"

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "game/common/fmt_time.h"
#include "game/common/view_size.h"
#include "game/common/win_targets.h"
#include "game/play/play_settings.h"
#include "game/play/replay_scene.h"
#include "game/play/service_scene.h"
#include "game/replay/replay_recorder.h"
#include "game/ui/menu_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr const char* kFontPath = "res/fonts/RobotoMono-Regular.ttf";
const sf::Color kBackground(38, 50, 56);
const sf::Color kPanel(55, 71, 79);
const sf::Color kEmpty(176, 190, 197);
const sf::Color kBest(255, 213, 79);
const sf::Color kRow(236, 239, 241);
constexpr float kTextX = 460.f;
constexpr float kFirstRowY = 280.f;
constexpr float kRowStep = 40.f;
constexpr unsigned kRowSize = 24;
constexpr float kReplayTagX = 1330.f;
const sf::Color kReplayTag(128, 203, 196);
const sf::Color kSelection(128, 203, 196);
constexpr float kSelectionLine = 2.f;
const sf::Color kNotice(255, 138, 128);
constexpr float kSelectionX = 440.f;
constexpr float kSelectionWidth = 1040.f;
constexpr float kBackTop = 820.f;
constexpr float kHintY = 676.f;
constexpr float kNoticeY = 706.f;
constexpr unsigned kHintSize = 18;
constexpr const char* kWatch = "Watch replay";
constexpr float kTabsLeft = 820.f;
constexpr float kTabsRight = 1490.f;
constexpr float kTabsTop = 196.f;
constexpr float kTabWidth = 210.f;
constexpr float kTabHeight = 46.f;
constexpr float kTabGap = 10.f;
constexpr unsigned kTabTextSize = 18;
constexpr unsigned kTabHintSize = 15;
const sf::Color kTab(84, 110, 122);
const sf::Color kTabShown(67, 160, 71);
// These match the order of the buttons when a recording exists. Without one, Back is alone at
// index 0, the value of WatchButton, so the index means nothing until offers_replay has been
// checked.
enum Button : int { WatchButton = 0, BackButton = 1 };

// "Relaxed 2,250", or "Win 400" for a table of runs played to a score that is no target.
std::string tab_label(int win_score) {
    // A negative index means the score belongs to no target, so there is no name to show.
    const int index = win_targets::index_of_score(win_score);
    const std::string points = win_targets::points_text(win_score);
    if (index < 0) return "Win " + points;
    return std::string(win_targets::at(static_cast<std::size_t>(index)).name) + " " + points;
}

}  // namespace

std::string high_score_line(int index, const SaveSystem::HighScore& entry) {
    // Fixed widths line the columns up in the monospaced font: index 0 with a score of 2250 begins
    // " 1.   2250". snprintf cuts a line that would not fit the buffer.
    char text[128];
    std::snprintf(text, sizeof text, "%2d. %6d  %-4s %s  rush %d  %3d served  %s", index + 1,
                  entry.score, entry.won ? "won" : "lost", fmt_time(entry.time).c_str(), entry.rush,
                  entry.served, entry.date.c_str());
    return text;
}

void HighScoresScene::add_text(const std::string& text, unsigned size, sf::Color colour, float x,
                               float y, bool bold) {
    sf::Text t(text, font, size);
    t.setFillColor(colour);
    if (bold) t.setStyle(sf::Text::Bold);
    t.setPosition(x, y);
    texts.push_back(t);
}

void HighScoresScene::load() {
    if (!font.loadFromFile(kFontPath))
        throw std::runtime_error(std::string("Missing font ") + kFontPath);
    // Remembered before anything is rebuilt, because load() can run again when the player returns
    // from a replay, and build() clears the selected row.
    const int shown_table = table;
    const int shown_row = selected;
    all_scores = SaveSystem::load_high_scores();
    tables.clear();
    // The targets come first and in their own order, so a target's index is also its table's
    // index. Other scores found in saved runs follow, each added once, and so a run with an
    // unusual target still has a table.
    for (const WinTarget& target : win_targets::all()) tables.push_back(target.score);
    for (const SaveSystem::HighScore& h : all_scores)
        if (std::find(tables.begin(), tables.end(), h.target) == tables.end())
            tables.push_back(h.target);
    // The table of the target in force first, so a run just played is on show.
    const auto in_force =
        std::find(tables.begin(), tables.end(), PlaySettings::current().win_score);
    // If the score in force has no table, the default target's is shown. kDefault can serve as a
    // table index only because the targets were added first.
    table = in_force == tables.end() ? static_cast<int>(win_targets::kDefault)
                                     : static_cast<int>(in_force - tables.begin());
    // On a later load the table the player was looking at wins over the target in force, provided
    // its index still exists.
    if (loaded_before_ && shown_table < static_cast<int>(tables.size())) table = shown_table;
    loaded_before_ = true;
    build();
    // The row is restored only on the table it was chosen from; elsewhere the same number would
    // frame a different run.
    if (shown_row >= 0 && offers_replay && table == shown_table) select_row(shown_row);
}

void HighScoresScene::show_table(int index) {
    const int n = static_cast<int>(tables.size());
    // Wraps at both ends. The remainder of a negative number is negative in C++, so n is added
    // before the second one: with 4 tables, -1 gives (-1 + 4) % 4 = 3.
    const int next = (index % n + n) % n;
    // Leaving early keeps the selected row and the notice, which build() would reset.
    if (next == table) return;
    table = next;
    build();
}

void HighScoresScene::build_tabs() {
    tabs.clear();
    tab_labels.clear();
    const float n = static_cast<float>(tables.size());
    // Tabs shrink when they would not fit: three have room for 216 and are held to 210, while five
    // get (670 - 40) / 5 = 126.
    const float width = std::min(kTabWidth, (kTabsRight - kTabsLeft - (n - 1.f) * kTabGap) / n);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const bool shown = static_cast<int>(i) == table;
        // Counted back from the right edge, so the last tab ends exactly at kTabsRight. With three
        // tabs of 210 the lefts are 840, 1060 and 1280, and 1280 + 210 = 1490.
        const float x = kTabsRight - (n - static_cast<float>(i)) * (width + kTabGap) + kTabGap;
        sf::RectangleShape tab({width, kTabHeight});
        tab.setPosition(x, kTabsTop);
        tab.setFillColor(shown ? kTabShown : kTab);
        tab.setOutlineColor(sf::Color::White);
        tab.setOutlineThickness(shown ? 2.f : 0.f);
        tabs.push_back(tab);
        sf::Text label(tab_label(tables[i]), font, kTabTextSize);
        label.setFillColor(sf::Color::White);
        if (shown) label.setStyle(sf::Text::Bold);
        const sf::FloatRect b = label.getLocalBounds();
        label.setPosition(std::round(x + (width - b.width) / 2.f - b.left),
                          std::round(kTabsTop + (kTabHeight - b.height) / 2.f - b.top));
        tab_labels.push_back(label);
    }
    sf::Text hint("Left / Right: another target's table", font, kTabHintSize);
    hint.setFillColor(kEmpty);
    const sf::FloatRect b = hint.getLocalBounds();
    hint.setPosition(std::round(kTabsRight - b.width - b.left), kTabsTop + kTabHeight + 8.f);
    // The hint goes in with the labels to be drawn with them, so tab_labels has one entry more
    // than tabs and must not be used to count or hit tabs.
    tab_labels.push_back(hint);
}

// Tabs are built in the order of tables, so the result can go straight to show_table(). -1 means
// the point is on no tab.
int HighScoresScene::tab_hit(sf::Vector2f p) const {
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].getGlobalBounds().contains(p)) return static_cast<int>(i);
    return -1;
}

// Lays out the current table from scratch. The selection, the notice and the buttons start again
// too, since all of them depend on which rows this table has.
void HighScoresScene::build() {
    texts.clear();
    selected = -1;
    build_tabs();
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
        const float y = kFirstRowY + kRowStep * static_cast<float>(i);
        // The first row gets the highlight colour, which relies on table_of() putting the best run
        // first.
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
    // One recording anywhere in the table is enough to offer the button; a chosen row may still
    // have none, and watch_selected() deals with that.
    offers_replay = any_replay;
    if (any_replay) {
        // "Back" keeps its place of the table without recordings.
        buttons.setup(font, {{kWatch, false}, {"Back", true}}, 960.f,
                      kBackTop - ButtonList::kButtonHeight - ButtonList::kGap);
        // Back is selected at first, so confirming straight away leaves the scene instead of
        // starting a replay.
        buttons.select(BackButton);
        select_row(0);
    } else {
        buttons.setup(font, {{"Back", true}}, 960.f, kBackTop);
    }
    // The layer takes addresses of elements of texts, so this must follow the last add_text():
    // another push_back could move the elements and leave the pointers dangling.
    std::vector<const sf::Drawable*> layers{&background, &panel};
    for (const auto& t : texts) layers.push_back(&t);
    static_layer.set(std::move(layers));
}

void HighScoresScene::select_row(int row) {
    if (scores.empty()) return;
    const int n = static_cast<int>(scores.size());
    // Wraps like show_table(), so going up from the first row reaches the last.
    selected = (row % n + n) % n;
    // The frame starts 4 above the text: row 2 gives 280 + 80 - 4 = 356.
    selection.setPosition(kSelectionX, kFirstRowY + kRowStep * static_cast<float>(selected) - 4.f);
}

// A row without a recording, or one whose file has gone, says so and stays here.
void HighScoresScene::watch_selected() {
    // build() leaves -1 here when the table offers no replay, and -1 must not be used as an index.
    if (selected < 0) return;
    const std::string& name = scores[static_cast<std::size_t>(selected)].replay;
    if (name.empty()) {
        notice.setString("This run has no recording.");
        return;
    }
    // An empty path means the name was refused, which is a different case from a file that cannot
    // be read, reported further down.
    const std::filesystem::path file = ServiceRecorder::recording_path(name);
    if (file.empty()) {
        // The table is a file of the save folder: whatever it names must stay inside replays/.
        notice.setString("This run's recording is not a file of the replays folder.");
        Log::warn("High scores: refused to open the recording '" + name +
                  "': not a plain file name in the replays folder");
        return;
    }
    std::string problem;
    // A null scene means the recording could not be opened or read, and problem then holds the
    // reason for the notice.
    if (auto scene = make_replay_scene(file, problem)) {
        // Leaving the replay comes back to this table, on this row.
        const std::shared_ptr<Scene> self = GameSystem::get_active_scene();
        // The lambda holds a shared pointer to this scene, which keeps it alive while the replay
        // is the active one. The comparison makes sure that the pointer really is to this object
        // before it is offered as the place to return to.
        if (self.get() == this) scene->set_leave_to([self] { return self; });
        GameSystem::change_scene(scene);
        return;
    }
    notice.setString("Replay cannot be read: " + problem);
}

void HighScoresScene::update(const float& dt) {
    if (Input::was_pressed(Input::Screenshot)) GameSystem::take_screenshot();
    const bool back = Input::was_pressed(Input::Cancel) || Input::was_pressed(Input::Back);
    if (Input::was_pressed(Input::Left)) show_table(table - 1);
    if (Input::was_pressed(Input::Right)) show_table(table + 1);
    if (Input::was_pressed(Input::PrevRole)) select_row(selected - 1);
    if (Input::was_pressed(Input::NextRole)) select_row(selected + 1);
    // The window is tested first, so a run without one does not consult the mouse. A tab reacts to
    // the release of the button.
    if (Renderer::has_window() && Input::mouse_in_view() &&
        Input::mouse_released(sf::Mouse::Left)) {
        const int tab = tab_hit(Input::mouse_position());
        if (tab >= 0) show_table(tab);
    }
    // Read after the table may have changed, so the index refers to the buttons now in place and
    // agrees with offers_replay.
    const int chosen = buttons.update();
    // Any button other than Watch leads to the menu, as do the cancel and back keys. Testing
    // offers_replay first keeps a lone Back, also index 0, from being taken for Watch.
    if (offers_replay && chosen == WatchButton) {
        watch_selected();
    } else if (chosen >= 0 || back) {
        GameSystem::change_scene(std::make_shared<MenuScene>());
    }
    Scene::update(dt);
}

void HighScoresScene::render() {
    // The background, panel and rows go first, so that the tabs, the frame and the notice are
    // drawn over them.
    static_layer.queue();
    for (const sf::RectangleShape& tab : tabs) Renderer::queue(&tab);
    for (const sf::Text& label : tab_labels) Renderer::queue(&label);
    // The chosen row's frame and the notice change; the table under them does not.
    if (offers_replay) Renderer::queue(&selection);
    Renderer::queue(&notice);
    buttons.render();
    Scene::render();
}
