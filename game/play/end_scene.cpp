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
#include "game/play/replay_scene.h"
#include "game/play/service_scene.h"
#include "game/replay/replay_recorder.h"
#include "game/rules/rules.h"
#include "game/save/progress.h"
#include "game/screens_common/high_score_line.h"
#include "game/screens_common/screens.h"
#include "game/service/sounds.h"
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
constexpr float kLineStep = 24.f;
constexpr float kParagraphGap = 6.f;
constexpr unsigned kParagraphSize = 17;
constexpr unsigned kHeadingSize = 24;
constexpr unsigned kRowSize = 18;
constexpr float kRowStep = 28.f;
constexpr float kValueX = 630.f;
constexpr float kWaitsX = 780.f;
constexpr float kButtonsX = 1580.f;
// Below the top of the two columns: the buttons, the score box under them, the rules fired.
constexpr float kButtonsDrop = 40.f;
constexpr float kBoxGap = 24.f;
// The last line inside the panel, under the columns.
constexpr float kNoteY = 1020.f;
constexpr const char* kWatchChoice = "Watch replay";
constexpr const char* kBackSound = "ui_back";
// The buttons, in their order on screen.
constexpr int kPlayAgainButton = 0;
constexpr int kEditButton = 1;
constexpr int kLeaveButton = 2;
constexpr int kWatchButton = 3;
constexpr float kFiredDrop = 278.f;
constexpr float kBoxX = 1300.f;
constexpr float kBoxWidth = 480.f;
constexpr float kBoxBottom = 1030.f;
constexpr float kBoxTextX = 1312.f;
constexpr float kScoreRowStep = 21.f;
constexpr unsigned kScoreRowSize = 14;
constexpr float kColumnStep = 280.f;
constexpr float kFiredStep = 22.f;
constexpr float kFiredBottom = 1010.f;
constexpr unsigned kFiredSize = 15;
constexpr std::size_t kLabelLimit = 23;
constexpr std::size_t kLabelKeep = 22;

std::string signed_points(int v) { return (v > 0 ? "+" : "") + std::to_string(v); }

std::string stage_row(Stage s, const StageStats& stats) {
    char text[96];
    const double target = static_cast<double>(stage_target(s));
    if (stats.samples > 0) {
        const double average = static_cast<double>(stats.total_seconds) / stats.samples;
        const long percent = std::lround(stats.on_target * 100.0 / stats.samples);
        std::snprintf(text, sizeof text, "%-8s %4.0f s  %5.1f s  %5ld%%", stage_name(s), target,
                      average, percent);
    } else {
        std::snprintf(text, sizeof text, "%-8s %4.0f s  %7s  %9s", stage_name(s), target, "-", "-");
    }
    return text;
}

std::string fired_row(const std::string& label, int count) {
    const std::string shown =
        label.size() > kLabelLimit ? label.substr(0, kLabelKeep) + "~" : label;
    return shown + " x" + std::to_string(count);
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

EndScene::EndScene(RunResult r) : result(std::move(r)) {}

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
        r.position = SaveSystem::record_high_score(entry_of(result), &r.best_before);
        Progress::record_run(result.restaurant, result.win_score, result.points.score, result.won);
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

    float y = add_heading_lines();
    y = add_paragraph(statistics_text(), dim_col, y);
    // A service its player left was neither won nor lost: no advice for a loss.
    const std::string advice = result.left_unfinished
                                   ? std::string()
                                   : advice_text(result.won, lost_before, result.default_rules);
    if (!advice.empty()) y = add_paragraph(advice, kTip, y + kParagraphGap);
    y = add_paragraph(decision_text(), dim_col, y + kParagraphGap);
    y += kLineStep;
    add_points_column(y);
    add_waits_column(y);
    std::vector<ButtonList::Item> choices = {
        {"Play again", true}, {"Edit rules", false}, {back_to ? "Back" : "Main menu", false}};
    if (!result.replay_file.empty()) choices.push_back({kWatchChoice, false});
    // Shown again, the screen keeps the button that was pressed (the replay's).
    const int chosen = recorded_before ? buttons.selected : 0;
    buttons.setup(font, choices, kButtonsX, y + kButtonsDrop);
    if (chosen > 0 && chosen < static_cast<int>(choices.size())) buttons.select(chosen);
    add_target_row();
    add_replay_note();
    add_score_box(y + kButtonsDrop + buttons.height() + kBoxGap, saved ? position : -1,
                  previous_best, saved, scores);
    const float below_fired = add_fired_columns(y + kFiredDrop);
    add_uncovered_list(add_loss_list(below_fired, uncovered_room()));
    add_run_charts(below_fired);
    compose_report();
    const char* outcome = result.won ? "won" : result.left_unfinished ? "left" : "lost";
    Log::info(std::string("End scene: ") + outcome + " (" + result.reason + "), score " +
              std::to_string(result.points.score) + ", " + fmt_time(result.time) +
              " played, rush " + std::to_string(result.rush));
}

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
    add_text(result.reason + ".", 24, tone, kLeft, 116.f, false);
    add_text("Score " + std::to_string(result.points.score) + " / " +
                 win_targets::label_of_score(result.win_score, result.restaurant.targets) +
                 "  .  time played " + fmt_time(result.time) + "  .  reached Rush " +
                 std::to_string(result.rush) + "  .  reputation " +
                 std::to_string(result.points.reputation),
             28, kGold, kLeft, 160.f, true);
    return 210.f;
}

// Over the title: where the run was played, as the campaign's runs may be anywhere.
void EndScene::add_restaurant_line() {
    add_text(result.restaurant.name, kRestaurantSize, dim_col, kLeft, kRestaurantY, true);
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
    text += " . dishes dropped at the reset station: ";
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
    sf::RectangleShape line({540.f, 2.f});
    line.setPosition(kLeft, y + 210.f);
    line.setFillColor(kRule);
    separators.push_back(line);
    add_text("Total", kRowSize, text_col, kLeft, y + 216.f, true);
    add_text(std::to_string(result.points.score), kRowSize, kGold, kValueX, y + 216.f, true);
}

void EndScene::add_waits_column(float y) {
    add_text("Waits per stage", kHeadingSize, text_col, kWaitsX, y, true);
    add_text("Stage    Target  Average  On target", kRowSize, dim_col, kWaitsX, y + 40.f, true);
    for (int s = 0; s < kStageCount; ++s) {
        add_text(
            stage_row(static_cast<Stage>(s), result.summary.stages[static_cast<std::size_t>(s)]),
            kRowSize, text_col, kWaitsX, y + 70.f + kRowStep * static_cast<float>(s), false);
    }
}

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
    add_text(header.text, 20, header_colour, kBoxTextX, top + 8.f, true);
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const int index = static_cast<int>(i);
        add_text(high_score_line(index, scores[i]), kScoreRowSize,
                 index == position ? kGold : dim_col, kBoxTextX,
                 top + 40.f + kScoreRowStep * static_cast<float>(i), false);
    }
    if (position == -1 && saved) {
        const std::string missing =
            result.watched ? ") is not in this table." : ") is not in the top 10.";
        add_text("This run (" + std::to_string(result.points.score) + missing, kScoreRowSize,
                 dim_col, kBoxTextX,
                 top + 40.f + kScoreRowStep * static_cast<float>(scores.size()) + 4.f, false);
    }
}

float EndScene::add_fired_columns(float top) {
    float bottom = top + 70.f;
    add_text("Rules fired", kHeadingSize, text_col, kLeft, top, true);
    for (std::size_t k = 0; k < result.fired.size(); ++k) {
        const StaffFired& f = result.fired[k];
        const float x = kLeft + kColumnStep * static_cast<float>(k);
        add_text(role_name(f.role), 20, role_colour(f.role), x, top + 40.f, true);
        if (f.counts.empty()) {
            add_text("no rule fired", kFiredSize, dim_col, x, top + 70.f, false);
            continue;
        }
        float y = top + 70.f;
        for (const auto& [label, count] : f.counts) {
            if (y > kFiredBottom) break;
            add_text(fired_row(label, count), kFiredSize, text_col, x, y, false);
            y += kFiredStep;
        }
        bottom = std::max(bottom, y);
    }
    return bottom;
}

// Told once, here: a recording that could not be written, or a recording being watched again.
void EndScene::add_replay_note() {
    if (result.left_unfinished) {
        add_text(
            "A recorded service its player left before the end: the high-score table never "
            "held it.",
            kParagraphSize, kTip, kLeft, kNoteY, false);
    } else if (result.watched) {
        add_text("A recorded service watched again: the high-score table is left as it was.",
                 kParagraphSize, kTip, kLeft, kNoteY, false);
    } else if (!result.replay_problem.empty()) {
        add_text("This run could not be recorded: " + result.replay_problem + ".", kParagraphSize,
                 neg_col, kLeft, kNoteY, false);
    }
}

void EndScene::watch_this_run() {
    std::string problem;
    auto scene = make_replay_scene(ServiceRecorder::folder() / result.replay_file, problem);
    if (scene) {
        // Leaving the replay comes back here, to this very screen.
        const std::shared_ptr<Scene> self = GameSystem::get_active_scene();
        if (self.get() == this) scene->set_leave_to([self] { return self; });
        GameSystem::change_scene(scene);
    } else if (!told_replay_problem) {
        // The file went between the end of the run and now: say so once, under the buttons.
        told_replay_problem = true;
        add_text("Replay cannot be read: " + problem, kParagraphSize, neg_col, kLeft, kNoteY,
                 false);
        compose_report();
    }
}

void EndScene::open_editor() {
    GameSystem::change_scene(Screens::current().rule_editor(edit_role_));
}

void EndScene::update(const float& dt) {
    if (Input::was_pressed(Input::Screenshot)) GameSystem::take_screenshot();
    if (targets.update()) relabel_play_again();
    int chosen = buttons.update();
    // Esc leaves as every other screen's does: the way the third button goes.
    if (chosen < 0 && (Input::was_pressed(Input::Cancel) || Input::was_pressed(Input::Back))) {
        Sounds::play(kBackSound);
        chosen = kLeaveButton;
    }
    switch (chosen) {
        case kPlayAgainButton:
            GameSystem::change_scene(Screens::current().service(""));
            break;
        case kEditButton:
            open_editor();
            break;
        case kLeaveButton:
            GameSystem::change_scene(back_to ? back_to() : Screens::current().menu(""));
            break;
        case kWatchButton:
            watch_this_run();
            break;
        default:
            break;
    }
    Scene::update(dt);
}

void EndScene::render() {
    static_layer.queue();
    charts.queue();
    buttons.render();
    targets.render();
    Scene::render();
}
