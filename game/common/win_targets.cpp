/*
 * Matches win scores with their named targets and words them for the player. Names come from one
 * table for all restaurants, while scores can be passed in; the overloads that take only a score
 * forward the house scores. The text functions look a score up with index_of_score and leave the
 * name out when that gives -1. wins_by_target counts the peaks that reach each score, and
 * wins_line prints such counts.
 */
#include "game/common/win_targets.h"

#include <cctype>

namespace win_targets {

namespace {

const std::array<WinTarget, kCount> s_targets = {{
    {"Relaxed", 2250},
    {"Standard", 3250},
    {"Expert", 5000},
}};

// Copies from s_targets, so it must stay below it: objects in one file are initialised in order.
const Scores s_house_scores = {s_targets[0].score, s_targets[1].score, s_targets[2].score};

}  // namespace

const std::array<WinTarget, kCount>& all() { return s_targets; }

const WinTarget& at(std::size_t index) { return s_targets[index < kCount ? index : kDefault]; }

const Scores& house_scores() { return s_house_scores; }

WinTarget at(std::size_t index, const Scores& scores) {
    const std::size_t i = index < kCount ? index : kDefault;
    return {s_targets[i].name, scores[i]};
}

int index_of_score(int score) { return index_of_score(score, s_house_scores); }

int index_of_score(int score, const Scores& scores) {
    // If two targets share a score, the one earlier in the table is returned.
    for (std::size_t i = 0; i < kCount; ++i)
        if (scores[i] == score) return static_cast<int>(i);
    return -1;
}

int index_of_name(const std::string& id) {
    for (std::size_t i = 0; i < kCount; ++i) {
        const std::string name = s_targets[i].name;
        // Equal sizes are needed before the letters are compared, as the loop indexes `id` by the
        // name's length.
        if (name.size() != id.size()) continue;
        bool same = true;
        // The casts matter: std::tolower is undefined for a negative char, which a byte above 0x7F
        // may be.
        for (std::size_t c = 0; c < name.size() && same; ++c)
            same = std::tolower(static_cast<unsigned char>(name[c])) ==
                   std::tolower(static_cast<unsigned char>(id[c]));
        if (same) return static_cast<int>(i);
    }
    return -1;
}

std::string lower_name(std::size_t index) {
    std::string name = at(index).name;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string points_text(int score) {
    const std::string digits = std::to_string(score < 0 ? -score : score);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: in "12345" before the 3,
        // with 5 - 2 = 3 to go. i > 0 keeps "123" from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (score < 0 ? "-" : "") + out;
}

std::string label_of_score(int score) { return label_of_score(score, s_house_scores); }

std::string label_of_score(int score, const Scores& scores) {
    const int index = index_of_score(score, scores);
    if (index < 0) return points_text(score);
    return points_text(score) + " (" + at(static_cast<std::size_t>(index)).name + ")";
}

std::string reach_text(int score) { return reach_text(score, s_house_scores); }

std::string reach_text(int score, const Scores& scores) {
    const int index = index_of_score(score, scores);
    if (index < 0) return "Reach " + points_text(score) + " points to win.";
    return std::string(at(static_cast<std::size_t>(index)).name) + " target: reach " +
           points_text(score) + " points to win.";
}

std::string win_at_text(int score) { return win_at_text(score, s_house_scores); }

std::string win_at_text(int score, const Scores& scores) {
    const int index = index_of_score(score, scores);
    const std::string name =
        index < 0 ? std::string()
                  : std::string(" (") + at(static_cast<std::size_t>(index)).name + ")";
    return "Win at " + points_text(score) + " points" + name + ".";
}

std::array<int, kCount> wins_by_target(const std::vector<int>& peaks) {
    return wins_by_target(peaks, s_house_scores);
}

std::array<int, kCount> wins_by_target(const std::vector<int>& peaks, const Scores& scores) {
    std::array<int, kCount> wins{};
    // A peak counts for every target it reaches: 3,300 against the house scores is a win for both
    // Relaxed and Standard.
    for (int peak : peaks)
        for (std::size_t i = 0; i < kCount; ++i)
            if (peak >= scores[i]) ++wins[i];
    return wins;
}

std::string wins_line(const std::array<int, kCount>& wins, int services, int win_score) {
    return wins_line(wins, services, win_score, s_house_scores);
}

std::string wins_line(const std::array<int, kCount>& wins, int services, int win_score,
                      const Scores& scores) {
    std::string line;
    for (std::size_t i = 0; i < kCount; ++i) {
        if (i > 0) line += " . ";
        line += s_targets[i].name;
        // A target equal to win_score is still told: at 3,250 with the house scores only Expert is
        // untold.
        if (scores[i] > win_score) {
            line += " untold";
            continue;
        }
        line += " " + std::to_string(wins[i]) + " of " + std::to_string(services);
    }
    return line;
}

}  // namespace win_targets
