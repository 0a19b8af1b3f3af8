#pragma once

#include <array>
#include <string>
#include <vector>

// The three win scores a player may choose from, easiest first. In the house restaurant they are
// Relaxed at 2,250, which most rule sets can reach, Standard at 3,250, worth chasing with better
// rules, and the service's own 5,000, Expert; every other restaurant sets its own three scores
// under the same names.
struct WinTarget {
    const char* name;  // on screen, and in lower case in the save files
    int score;
};

namespace win_targets {

// Every win score a service may be played to, the targets' and --win-score's alike; the top
// is far beyond the points of any run.
constexpr int kMinWinScore = 1;
constexpr int kMaxWinScore = 1000000000;

constexpr std::size_t kCount = 3;
constexpr std::size_t kDefault = 1;  // where a new save starts

// One restaurant's three scores, easiest first.
using Scores = std::array<int, kCount>;

// The house restaurant's targets; the functions without a `Scores` argument speak of these.
const std::array<WinTarget, kCount>& all();
const WinTarget& at(std::size_t index);
const Scores& house_scores();
// The target `index` with another restaurant's score (an index out of range gives the default).
WinTarget at(std::size_t index, const Scores& scores);
// The target whose score is `score`, or -1 for any other win score (one from --win-score).
int index_of_score(int score);
int index_of_score(int score, const Scores& scores);
// The target named `id` in any case ("relaxed", "Relaxed"), or -1.
int index_of_name(const std::string& id);
std::string lower_name(std::size_t index);
// "2,250 (Relaxed)", or "4,321" for a score that is no target.
std::string label_of_score(int score);
std::string label_of_score(int score, const Scores& scores);
// The start of service's call: "Standard target: reach 3,250 points to win.", or "Reach 400
// points to win." for a score that is no target.
std::string reach_text(int score);
std::string reach_text(int score, const Scores& scores);
// The editor's "Win at 3,250 points (Standard)." or "Win at 400 points."
std::string win_at_text(int score);
std::string win_at_text(int score, const Scores& scores);
// "2,250": thousands grouped as on every screen.
std::string points_text(int score);

// How many of `peaks` reach each target's score: the services that would have been won there.
std::array<int, kCount> wins_by_target(const std::vector<int>& peaks);
std::array<int, kCount> wins_by_target(const std::vector<int>& peaks, const Scores& scores);
// "Relaxed 31 of 40 . Standard 4 of 40 . Expert 0 of 40". Services played to `win_score` end
// when they reach it, so a target above it is not told: "Expert untold".
std::string wins_line(const std::array<int, kCount>& wins, int services, int win_score);
std::string wins_line(const std::array<int, kCount>& wins, int services, int win_score,
                      const Scores& scores);

}  // namespace win_targets
