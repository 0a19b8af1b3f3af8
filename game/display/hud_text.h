#pragma once

#include <SFML/Graphics/Color.hpp>

#include <map>
#include <string>
#include <vector>

#include "game/common/win_targets.h"
#include "game/rules/actions.h"

// The texts and colours of the service's heads-up display, built from plain values so they can
// be checked without a window.
namespace hud {

// "next in mm:ss" until the last rush, then "peak (steady)"; the time played below.
std::string clock_text(int rush, float rush_time, float played);
// Counts down the warm-up and says what it spares; empty once it is over.
std::string warm_up_text(float played);
std::string counters_text(int served, int walkouts, int waiting, int complaints);
// The last rule each role fired, Host to Manager. Given a limit, the line keeps within that many
// characters: the separators close up first, then the longest staff entries lose their ends
// ("~"); the Manager's entry, the player's own, stays whole.
std::string trace_text(const std::map<Role, std::string>& last_rule, std::size_t limit = 0);

sf::Color score_colour(int score);
// Share of the winning score reached, 0 to 1.
float score_fraction(int score, int win_score);
// The score bar's "/ 3,250 POINTS TO WIN (STANDARD)", or "/ 400 POINTS TO WIN" for a score that
// is no target.
std::string target_text(int win_score);
std::string target_text(int win_score, const win_targets::Scores& targets);
// The score bar's name of the restaurant played, cut to fit beside the score.
std::string restaurant_text(const std::string& name);
sf::Color reputation_colour(int reputation);

// A long debug line keeps its first 73 characters and a "~", so the panel keeps its width.
std::string cut_debug_line(const std::string& line);
// Every line cut, joined with newlines.
std::string join_debug_lines(const std::vector<std::string>& lines);
// A staff member's debug text as panel lines: its first line, then its thinking budget in front
// of the rest.
std::vector<std::string> staff_debug_lines(const std::string& debug_text, int enabled_rules,
                                           float decision_seconds);

// Seconds left on each dish in the kitchen: the four soonest, then how many more.
std::string cooking_text(std::vector<float> kitchen_left);
std::string drink_orders_text(int orders);

// The control line from the keys bound now, so remapped keys show as they are.
std::string controls_text();
// While a recording plays: the label where "RULES LOCKED" stands ("REPLAY 4x", "REPLAY PAUSED")
// and the control line of the replay's own keys.
std::string replay_label_text(int speed, bool held);
std::string replay_controls_text(bool held);
// The banner over the bottom bar of a watched recording.
std::string replay_banner_text(int speed, bool held);
// The pause menu's key hint, also from the keys bound now.
std::string pause_hint_text();
// What the rule editor shows of the run so far when it opens mid-run.
std::string pause_evidence(float time, int score, int served, int walkouts, int reputation);

}  // namespace hud
