#include "game/play/end_scene.h"

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "game/common/fmt_time.h"
#include "game/common/text_format.h"
#include "game/common/view_size.h"
#include "game/common/win_targets.h"
#include "game/display/palette.h"
#include "game/display/screen_text.h"
#include "game/floor/cmp_staff.h"
#include "game/play/campaign_opening.h"
#include "game/play/replay_scene.h"
#include "game/play/service_scene.h"
#include "game/replay/replay_recorder.h"
#include "game/rules/rules.h"
#include "game/save/progress.h"
#include "game/screens_common/high_score_line.h"
#include "game/screens_common/screens.h"
#include "game/service/sounds.h"
#include "game/ui/campaign_order.h"
#include "game/ui/screen_font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

namespace {

const sf::Color pos_col = palette::kMint;
const sf::Color neg_col = palette::kSalmon;
const sf::Color text_col = palette::kMist;
const sf::Color dim_col = palette::kGrey;
const sf::Color kGold = palette::kGold;
const sf::Color kTip = palette::kCream;
const sf::Color kBackground = palette::kSlate;
const sf::Color kPanel = palette::kPanel;
const sf::Color kRule = palette::kPewter;

const sf::Vector2f kPanelPosition(120.f, 30.f);
const sf::Vector2f kPanelSize(1680.f, 1020.f);
constexpr float kLeft = 160.f;
constexpr float kRestaurantY = 30.f;
constexpr unsigned kRestaurantSize = 18;
constexpr std::size_t kWrapWidth = 140;
// Every text of the report is at least this size: 12 pixels in a 1280 x 720 window.
constexpr unsigned kParagraphSize = 18;
// Roboto Mono at 18 sets its lines 24 apart.
constexpr float kLineStep = 24.f;
constexpr float kParagraphGap = 6.f;
constexpr unsigned kHeadingSize = 24;
constexpr unsigned kRowSize = 18;
constexpr float kRowStep = 26.f;
constexpr float kValueX = 630.f;
constexpr float kWaitsX = 780.f;
constexpr float kButtonsX = 1580.f;
constexpr float kParagraphsTop = 210.f;
// Below the paragraphs, above the two tables and the buttons.
constexpr float kTablesGap = 14.f;
// The tables' height: heading, six rows and the total.
constexpr float kTablesHeight = 236.f;
constexpr float kBoxGap = 24.f;
// Where the rules fired must end to leave the losses' heading and first row above the foot.
constexpr float kFiredBottom = 958.f;
constexpr const char* kWatchChoice = "Watch replay";
constexpr const char* kTryChoice = "Try these rules";
constexpr const char* kCoachChoice = "Coach";
constexpr const char* kBackSound = "ui_back";
// The buttons, in their order on screen; the next step's two come last, after a loss.
constexpr int kPlayAgainButton = 0;
constexpr int kEditButton = 1;
constexpr int kLeaveButton = 2;
constexpr float kBoxX = 1300.f;
constexpr float kBoxWidth = 480.f;
constexpr float kBoxBottom = 1030.f;
constexpr float kBoxTextX = 1312.f;
constexpr unsigned kBoxHeaderSize = 20;
constexpr float kScoreRowsTop = 36.f;
constexpr float kScoreRowStep = 24.f;
constexpr unsigned kScoreRowSize = 18;

// Only a positive value needs a sign added: 5 gives "+5", -3 brings its own minus and 0 stays "0".
std::string signed_points(int v) { return (v > 0 ? "+" : "") + std::to_string(v); }

std::string stage_row(Stage s, const StageStats& stats) {
    char text[96];
    const double target = static_cast<double>(stage_target(s));
    // Without samples both divisions would be by zero, so that case prints dashes in place of the
    // average and the percentage.
    if (stats.samples > 0) {
        const double average = static_cast<double>(stats.total_seconds) / stats.samples;
        // The factor 100.0 keeps the division in floating point until the rounding: 2 of 3 on
        // target is 66.67 and shows as 67%.
        const long percent = std::lround(stats.on_target * 100.0 / stats.samples);
        std::snprintf(text, sizeof text, "%-8s %4.0f s  %5.1f s  %5ld%%", stage_name(s), target,
                      average, percent);
    } else {
        std::snprintf(text, sizeof text, "%-8s %4.0f s  %7s  %9s", stage_name(s), target, "-", "-");
    }
    return text;
}

SaveSystem::HighScore entry_of(const RunResult& result) {
    SaveSystem::HighScore entry;
    entry.score = result.points.score;
    entry.target = result.win_score;
    entry.restaurant = result.restaurant.id;
    entry.date = SaveSystem::today();
    entry.rush = result.rush;
    entry.served = result.points.served;
    entry.won = result.won;
    entry.time = result.time;
    entry.replay = result.replay_file;
    return entry;
}

}  // namespace

EndScene::EndScene(Screens screens, RunResult r)
    : result(std::move(r)), screens_(std::move(screens)) {}

void EndScene::add_text(const std::string& text, unsigned int size, sf::Color colour, float x,
                        float y, bool bold) {
    texts.push_back(screen_text(font, text, size, colour, bold));
    texts.back().setPosition(x, y);
}

// The run is recorded the first time only: a results screen shown again after watching its
// replay shows the table as it was.
EndScene::Recorded EndScene::record_once() {
    if (recorded) return *recorded;
    Recorded r;
    r.lost_before = SaveSystem::has_lost_before();
    // A recording watched again was counted when it was played.
    if (!result.watched) {
        // Read once, before the high score is saved, since the progress also counts the high
        // scores' wins: what stood open before this run is then the file's.
        std::vector<CampaignEntry> order = campaign_order();
        const bool listed = std::any_of(order.begin(), order.end(), [this](const CampaignEntry& e) {
            return e.id == result.restaurant.id;
        });
        if (!listed) order.push_back(result.restaurant);
        Progress progress = Progress::read(order);
        const Progress before = progress;
        r.position = SaveSystem::record_high_score(entry_of(result), &r.best_before);
        progress.record_result(result.restaurant.id, result.win_score, result.points.score,
                               result.won);
        progress.save();
        r.opened = newly_opened(order, before, progress);
    }
    recorded = r;
    return r;
}

void EndScene::load() {
    load_screen_font(font);
    texts.clear();
    separators.clear();
    boxes.clear();
    const bool recorded_before = recorded.has_value();
    const Recorded rec = record_once();
    const bool lost_before = rec.lost_before;
    const SaveSystem::HighScore entry = entry_of(result);
    const int position = rec.position;
    const int best_before = rec.best_before;
    // "New best" and "top 10" are judged within the table of the restaurant and target played.
    const std::vector<SaveSystem::HighScore> scores = SaveSystem::table_of(
        SaveSystem::load_high_scores(), result.restaurant.id, result.win_score);
    const bool saved = run_was_saved(position, entry, scores);
    // The table says -1 both when it was empty and when its best was a score of -1; only an
    // empty table holds the run alone once it is saved.
    const std::optional<int> previous_best =
        best_before == -1 && scores.size() <= 1 ? std::nullopt : std::optional<int>(best_before);

    background.setSize({kViewWidth, kViewHeight});
    background.setFillColor(kBackground);
    panel.setSize(kPanelSize);
    panel.setPosition(kPanelPosition);
    panel.setFillColor(kPanel);

    next_step_ = next_step_of(result);
    float y = add_heading_lines();
    y = add_paragraph(statistics_text(), dim_col, y);
    // A service its player left was neither won nor lost: no advice for a loss.
    const std::string advice = result.left_unfinished
                                   ? std::string()
                                   : advice_text(result.won, lost_before, result.default_rules);
    if (!advice.empty()) y = add_paragraph(advice, kTip, y + kParagraphGap);
    y = add_paragraph(decision_text(), dim_col, y + kParagraphGap);
    y = add_next_step(y);
    y = add_notes(y) + kTablesGap;
    add_points_column(y);
    add_waits_column(y);
    const float fired_top = y + kTablesHeight;
    fired_fit_ = fired_top + fired_height() <= kFiredBottom;
    if (!fired_fit_) build_fired_page();
    const std::vector<ButtonList::Item> choices = button_items();
    // Shown again, the screen keeps the button that was pressed (the replay's).
    const int chosen = recorded_before ? buttons.selected : 0;
    buttons.setup(font, choices, kButtonsX, y);
    if (chosen > 0 && chosen < static_cast<int>(choices.size())) buttons.select(chosen);
    add_target_row();
    add_score_box(y + buttons.height() + kBoxGap, saved ? position : -1, previous_best, saved,
                  scores);
    const float below_fired = add_fired_rows(fired_top, kFiredBottom);
    add_loss_list(below_fired);
    add_run_charts(below_fired);
    compose_report();
    const char* outcome = result.won ? "won" : result.left_unfinished ? "left" : "lost";
    Log::info(std::string("End scene: ") + outcome + " (" + result.reason + "), score " +
              std::to_string(result.points.score) + ", " + fmt_time(result.time) +
              " played, rush " + std::to_string(result.rush));
}

// The order of the list is back to front: background, panel, separators, boxes, then texts. The
// pointers lead into the vectors, and a push_back may move the elements, so the list has to be
// rebuilt after each change to them.
void EndScene::compose_report() {
    std::vector<const sf::Drawable*> layers{&background, &panel};
    for (const auto& s : separators) layers.push_back(&s);
    for (const auto& b : boxes) layers.push_back(&b);
    for (const auto& t : texts) layers.push_back(&t);
    static_layer.set(std::move(layers));
}

// Title, reason and score line; returns where the statistics start.
float EndScene::add_heading_lines() {
    const sf::Color tone = result.won ? pos_col : result.left_unfinished ? dim_col : neg_col;
    const char* title = result.won               ? "You win! The restaurant is a hit."
                        : result.left_unfinished ? "Service left unfinished."
                                                 : "Service over: you lose.";
    add_restaurant_line();
    add_text(title, 46, tone, kLeft, 50.f, true);
    add_text(shown_reason(result) + ".", 24, tone, kLeft, 116.f, false);
    add_text(score_line(result), 28, kGold, kLeft, 160.f, true);
    return kParagraphsTop;
}

// Over the title: where the run was played, as the campaign's runs may be anywhere.
// The restaurant played and, after the win that opened the next, where the campaign goes on.
void EndScene::add_restaurant_line() {
    std::string line = result.restaurant.name;
    const std::string opened = opened_text(record_once().opened);
    if (!opened.empty()) line += "  .  " + opened;
    add_text(line, kRestaurantSize, dim_col, kLeft, kRestaurantY, true);
}

float EndScene::add_paragraph(const std::string& text, sf::Color colour, float y) {
    for (const std::string& line : word_wrap(text, kWrapWidth)) {
        add_text(line, kParagraphSize, colour, kLeft, y, false);
        y += kLineStep;
    }
    return y;
}

// The walkouts split as the list of lost points splits them: a group that complained is counted
// once, as a complaint, wherever it left from.
std::string EndScene::statistics_text() const {
    const PointsTracker& p = result.points;
    // The causes are stored in an array indexed by the enum's value, so the order of LossCause and
    // of that array have to agree.
    const auto count = [this](LossCause cause) {
        return result.lost_points.causes[static_cast<std::size_t>(cause)].count;
    };
    return plural(result.spawned, "group") + " arrived . " + std::to_string(p.served) +
           " served . " + plural(p.walkouts, "walkout") + " (" +
           std::to_string(count(LossCause::DoorWalkouts)) + " at the door, " +
           std::to_string(count(LossCause::TableWalkouts)) + " seated, " +
           plural(p.complaints, "complaint") + ") . " + std::to_string(p.no_drinks) +
           " served without drinks . Manager did " + plural(result.tasks_done, "task") +
           " by hand and calmed " + plural(result.calms, "group");
}

std::string EndScene::decision_text() const {
    std::string text = "Decision time per task: ";
    for (std::size_t i = 0; i < result.decision.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::string(role_name(result.decision[i].role)) + " " +
                fmt_decision(result.decision[i].seconds);
    }
    char thinking[64];
    std::snprintf(thinking, sizeof thinking, " . staff spent %d s deciding in total",
                  static_cast<int>(std::lround(result.thinking_total)));
    text += thinking;
    // Each drop at the reset station is one table cleared: the words a player knows.
    text += " . tables cleared: ";
    if (result.reset_drops.empty()) return text + "none";
    bool first = true;
    for (const auto& [role, count] : result.reset_drops) {
        if (!first) text += ", ";
        first = false;
        text += std::string(role_name(role)) + " " + std::to_string(count);
    }
    return text;
}

void EndScene::add_points_column(float y) {
    add_text("Points by source", kHeadingSize, text_col, kLeft, y, true);
    for (int i = 0; i < PointsTracker::kSourceCount; ++i) {
        const float row = y + 40.f + kRowStep * static_cast<float>(i);
        const int v = result.points.by_source[static_cast<std::size_t>(i)];
        add_text(PointsTracker::source_label(static_cast<PointsTracker::Source>(i)), kRowSize,
                 text_col, kLeft, row, false);
        add_text(signed_points(v), kRowSize, v >= 0 ? pos_col : neg_col, kValueX, row, true);
    }
    const float total = y + 40.f + kRowStep * PointsTracker::kSourceCount;
    sf::RectangleShape line({540.f, 2.f});
    line.setPosition(kLeft, total);
    line.setFillColor(kRule);
    separators.push_back(line);
    add_text("Total", kRowSize, text_col, kLeft, total + 6.f, true);
    add_text(win_targets::points_text(result.points.score), kRowSize, kGold, kValueX, total + 6.f,
             true);
}

void EndScene::add_waits_column(float y) {
    add_text("Waits per stage", kHeadingSize, text_col, kWaitsX, y, true);
    add_text("Stage    Target  Average  On target", kRowSize, dim_col, kWaitsX, y + 40.f, true);
    for (int s = 0; s < kStageCount; ++s) {
        add_text(
            stage_row(static_cast<Stage>(s), result.summary.stages[static_cast<std::size_t>(s)]),
            kRowSize, text_col, kWaitsX, y + 68.f + kRowStep * static_cast<float>(s), false);
    }
}

namespace {

// The rows that fit under the buttons, this run's always among them: the whole table is on the
// high-score screen.
std::vector<std::size_t> shown_rows(std::size_t count, int position, std::size_t room) {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < count && i < room; ++i) rows.push_back(i);
    if (position >= 0 && static_cast<std::size_t>(position) >= rows.size() && !rows.empty())
        rows.back() = static_cast<std::size_t>(position);
    return rows;
}

}  // namespace

// `position` is -1 when no row is this run's, which is also the case when it was not saved.
void EndScene::add_score_box(float top, int position, std::optional<int> previous_best, bool saved,
                             const std::vector<SaveSystem::HighScore>& scores) {
    sf::RectangleShape box({kBoxWidth, kBoxBottom - top});
    box.setPosition(kBoxX, top);
    box.setFillColor(kBackground);
    boxes.push_back(box);
    // A watched recording was counted when it was played: its own row, if the table holds it.
    if (result.watched) position = row_of_recording(result.watched_file, scores);
    const ScoreHeader header = score_header(result.watched ? -1 : position, previous_best, saved);
    const sf::Color header_colour = header.tone == ScoreHeader::Gold      ? kGold
                                    : header.tone == ScoreHeader::Warning ? neg_col
                                                                          : text_col;
    add_text(header.text, kBoxHeaderSize, header_colour, kBoxTextX, top + 8.f, true);
    const bool missing = position == -1 && saved;
    // Room for the rows, and for the line saying the run is missing when it is.
    const float room = kBoxBottom - top - kScoreRowsTop - (missing ? kScoreRowStep : 0.f);
    const auto fit = static_cast<std::size_t>(std::max(0.f, room / kScoreRowStep));
    float y = top + kScoreRowsTop;
    for (std::size_t i : shown_rows(scores.size(), position, fit)) {
        const int index = static_cast<int>(i);
        add_text(score_row(index, scores[i]), kScoreRowSize, index == position ? kGold : dim_col,
                 kBoxTextX, y, false);
        y += kScoreRowStep;
    }
    if (missing) {
        const std::string where =
            result.watched ? ") is not in this table." : ") is not in the top 10.";
        add_text("This run (" + win_targets::points_text(result.points.score) + where,
                 kScoreRowSize, dim_col, kBoxTextX, y, false);
    }
}

std::vector<ButtonList::Item> EndScene::button_items() const {
    std::vector<ButtonList::Item> items = {
        {"Play again", true}, {"Edit rules", false}, {back_to ? "Back" : "Main menu", false}};
    if (!result.replay_file.empty()) items.push_back({kWatchChoice, false});
    if (next_step_) {
        items.push_back({kTryChoice, false});
        items.push_back({kCoachChoice, false});
    }
    if (!fired_fit_) items.push_back({kAllFiredChoice, false});
    return items;
}

// What the recording of the run says, once: one that could not be written, one watched again,
// one its player left.
std::string EndScene::replay_note(sf::Color& colour) const {
    colour = kTip;
    if (result.left_unfinished)
        return "A recorded service its player left before the end: the high-score table never "
               "held it.";
    if (result.watched)
        return "A recorded service watched again: the high-score table is left as it was.";
    colour = neg_col;
    if (!replay_unreadable_.empty()) return "Replay cannot be read: " + replay_unreadable_;
    if (result.replay_problem.empty()) return "";
    return "This run could not be recorded: " + result.replay_problem + ".";
}

float EndScene::add_notes(float y) {
    sf::Color colour;
    const std::string note = replay_note(colour);
    if (note.empty()) return y;
    return add_paragraph(note, colour, y + kParagraphGap);
}

void EndScene::watch_this_run() {
    std::string problem;
    auto scene =
        make_replay_scene(screens_, ServiceRecorder::folder() / result.replay_file, problem);
    if (scene) {
        // Leaving the replay comes back here, to this very screen.
        const std::shared_ptr<Scene> self = GameSystem::get_active_scene();
        if (self.get() == this) scene->set_leave_to([self] { return self; });
        GameSystem::change_scene(scene);
    } else if (replay_unreadable_.empty()) {
        // The file went between the end of the run and now: the report is laid out again with
        // the note in its place.
        replay_unreadable_ = problem;
        load();
    }
}

void EndScene::open_editor() { GameSystem::change_scene(screens_.rule_editor(edit_role_)); }

// The buttons past the first three come and go with the run: they are told apart by their label.
void EndScene::press_later_button(const std::string& label) {
    if (label == kWatchChoice) {
        watch_this_run();
    } else if (label == kAllFiredChoice) {
        showing_fired_ = true;
    } else if (next_step_ && (label == kTryChoice || label == kCoachChoice)) {
        const Screens::EditorStart start =
            label == kTryChoice ? Screens::EditorStart::Lab : Screens::EditorStart::Coach;
        Log::info(std::string("End scene: ") + label + " on the " + role_name(next_step_->role) +
                  "'s rules");
        GameSystem::change_scene(screens_.rule_editor_starting(next_step_->role, start));
    }
}

EndScene::Frame EndScene::read_frame() {
    Frame f;
    f.screenshot = Input::was_pressed(Input::Screenshot);
    f.leave = Input::was_pressed(Input::Cancel) || Input::was_pressed(Input::Back);
    f.targets = TargetChoice::read_frame();
    f.buttons = ButtonList::read_frame();
    return f;
}

void EndScene::update(const float& dt) {
    step(read_frame());
    Scene::update(dt);
}

void EndScene::step(const Frame& frame) {
    if (frame.screenshot) GameSystem::take_screenshot();
    // The page of every rule fired stands over the report until any way back is pressed.
    if (showing_fired_) {
        if (frame.leave || frame.buttons.confirm ||
            (frame.buttons.in_view && frame.buttons.left_up)) {
            Sounds::play(kBackSound);
            showing_fired_ = false;
        }
        return;
    }
    if (targets.update(frame.targets)) relabel_play_again();
    const ButtonList::Outcome outcome = buttons.step(frame.buttons);
    if (outcome.sound != nullptr) Sounds::play(outcome.sound);
    int chosen = outcome.index;
    // Esc leaves as every other screen's does: the way the third button goes.
    if (chosen < 0 && frame.leave) {
        Sounds::play(kBackSound);
        chosen = kLeaveButton;
    }
    choose(chosen);
}

void EndScene::choose(int button) {
    switch (button) {
        case kPlayAgainButton:
            GameSystem::change_scene(screens_.service(""));
            break;
        case kEditButton:
            open_editor();
            break;
        case kLeaveButton:
            GameSystem::change_scene(back_to ? back_to() : screens_.menu(""));
            break;
        default:
            if (button > kLeaveButton && button < static_cast<int>(buttons.buttons.size()))
                press_later_button(buttons.buttons[static_cast<std::size_t>(button)]
                                       .label.getString()
                                       .toAnsiString());
            break;
    }
}

void EndScene::render() {
    static_layer.queue();
    if (showing_fired_) {
        Renderer::queue(&fired_page_back_);
        for (const sf::Text& t : fired_page_) Renderer::queue(&t);
    } else {
        charts.queue();
        buttons.render();
        targets.render();
    }
    Scene::render();
}
