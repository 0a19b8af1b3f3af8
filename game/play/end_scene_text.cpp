// The texts of the results screen that are computed rather than laid out.

#include "game/common/fmt_time.h"
#include "game/common/win_targets.h"
#include "game/play/end_scene.h"
#include "game/rules/rules.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kScoresTitle = "High scores";
// Times are written with two decimals, so a reloaded time may differ by up to half a hundredth.
constexpr float kSavedTimeTolerance = 0.006f;

}  // namespace

// Only adds an "s", so it suits regular words; zero takes the plural.
std::string plural(int n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string advice_text(bool won, bool lost_before, bool default_rules) {
    // A loss with the default rules gets the advice each time; with edited rules it is given only
    // if the player had not lost before.
    if (won || (lost_before && !default_rules)) return "";
    const std::string opening =
        default_rules ? "You played with the house default rules, which usually lose." : "Tip:";
    return opening +
           " Press Edit rules and change them: put urgent jobs first, add an idle helper for each "
           "role, check Complainers early, and keep each list short (every rule past " +
           std::to_string(kFreeRules) + " makes that role slower to decide).";
}

ScoreHeader score_header(int position, std::optional<int> previous_best, bool saved) {
    // Tested first, so a failed save is never announced as a new high score.
    if (!saved)
        return {std::string(kScoresTitle) + "  -  this run could not be saved",
                ScoreHeader::Warning};
    // Position 0 is the top row; any other, including a negative one for a run outside the table,
    // gets the plain title.
    if (position != 0) return {kScoresTitle, ScoreHeader::Plain};
    return {std::string(kScoresTitle) +
                (previous_best ? "  -  New high score!" : "  -  first run saved"),
            ScoreHeader::Gold};
}

int row_of_recording(const std::string& file, const std::vector<SaveSystem::HighScore>& scores) {
    // An empty name would otherwise match the first score that has no recording.
    if (file.empty()) return -1;
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (scores[i].replay == file) return static_cast<int>(i);
    return -1;
}

// Compares the run with the table's entry at its expected position, so a write that did not take
// shows up as a missing or different row.
bool run_was_saved(int position, const SaveSystem::HighScore& run,
                   const std::vector<SaveSystem::HighScore>& scores) {
    // Outside the top ten the table does not show the run either way.
    if (position < 0) return true;
    if (static_cast<std::size_t>(position) >= scores.size()) return false;
    const SaveSystem::HighScore& e = scores[static_cast<std::size_t>(position)];
    // Everything but the time must match exactly. A time of 83.456 written as 83.46 is 0.004 off
    // and passes; the tolerance sits just above the 0.005 limit to absorb float error.
    return e.score == run.score && e.date == run.date && e.rush == run.rush &&
           e.served == run.served && e.won == run.won &&
           std::fabs(e.time - run.time) <= kSavedTimeTolerance;
}

std::string score_line(const RunResult& result) {
    const win_targets::Scores& targets = result.restaurant.targets;
    const int target = win_targets::index_of_score(result.win_score, targets);
    std::string goal = win_targets::points_text(result.win_score) + " points";
    if (target >= 0)
        goal += std::string(" (") +
                win_targets::at(static_cast<std::size_t>(target), targets).name + ")";
    return "Score " + win_targets::points_text(result.points.score) + " of " + goal +
           "  .  played " + fmt_time(result.time) + "  .  Rush " + std::to_string(result.rush) +
           "  .  reputation " + std::to_string(result.points.reputation);
}

std::string score_row(int index, const SaveSystem::HighScore& entry) {
    char text[96];
    std::snprintf(text, sizeof text, "%2d. %7s  %-4s %s  rush %d %3d served", index + 1,
                  win_targets::points_text(entry.score).c_str(), entry.won ? "won" : "lost",
                  fmt_time(entry.time).c_str(), entry.rush, entry.served);
    return text;
}

// The service words its win with the bare number, as its log and its recordings keep it; the
// screen writes scores as every other screen does.
std::string shown_reason(const RunResult& result) {
    if (!result.won) return result.reason;
    return "Reached " + win_targets::points_text(result.win_score) + " points";
}
